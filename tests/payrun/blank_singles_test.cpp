// A year-to-date record never written holds blanks where its deduction
// singles stand; the run takes them as 0 and its commit stores them so. No
// printed figure may depend on whether an entry was worked out over the
// blanks or over the zeros: the run works every entry out once, over the
// zeros, and prints the register from the same pay as the cheques.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frame/dates.h"
#include "payrun/opening.h"
#include "payrun/reports/cheques.h"
#include "payrun/reports/register.h"
#include "run_fixture.h"
#include "tests/support/lines.h"

namespace payroll::testing {
namespace {

// A company of hourly, salaried, union and contractor employees with
// standing deductions, balances and overrides, some year-to-date records
// never written (every one of them in a new tax year, which has no .TAX),
// and entries in both files, voids among them, on a pay date of the
// seed's quarter.
void SeededCompany(Company& c, unsigned seed) {
  std::mt19937 rng(seed);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const auto cents = [&](int most) {
    const int c = pick(most * 100);
    return std::to_string(c / 100) + "." + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
  };
  const bool new_year = seed % 4 == 0;
  static const char* const kDates[4][2] = {{"03/24/1989", "03/17/1989"},
                                           {"06/30/1989", "06/23/1989"},
                                           {"09/15/1989", "09/08/1989"},
                                           {"12/22/1989", "12/15/1989"}};
  c.common.PayDate = kDates[seed % 4][0];
  c.common.PeriodEndingDate = kDates[seed % 4][1];

  const int count = 10 + pick(15);
  std::vector<EmployeeRecord> employees;
  std::vector<YtdRecord> ytd;
  std::vector<bool> blank;
  for (int n = 1; n <= count; ++n) {
    EmployeeRecord e = Hourly(std::to_string(n), "WORKER", cents(30), "0" + std::to_string(n % 4));
    switch (pick(5)) {
      case 0:
        Txt(e.RateType1, "S");
        Num(e.PayRate1, cents(2000));
        break;
      case 1:
        Txt(e.RateType2, "U");
        Num(e.PayRate2, cents(3));
        break;
      case 2:
        Txt(e.ContractorFlag, "1");
        break;
      default:
        break;
    }
    if (pick(2)) Num(e.Deduction1, cents(40));
    if (pick(2)) Num(e.Deduction2, cents(20));
    if (pick(2)) Num(e.Deduction3, cents(60));
    if (pick(3) == 0) Num(e.Balance3, cents(200));
    if (pick(2)) Num(e.Deduction4, cents(30));
    if (pick(3) == 0) Num(e.Balance4, cents(100));
    if (pick(5) == 0) Txt(e.SdiFlag, "N");
    employees.push_back(e);
    YtdRecord y = EarlierYtd(cents(9000));
    y.Deduction1Q[0] = y.Deduction1Ytd = static_cast<float>(pick(5000)) / 100;
    y.Deduction3Q[0] = y.Deduction3Ytd = static_cast<float>(pick(5000)) / 100;
    y.Deduction4Ytd = static_cast<float>(pick(5000)) / 100;
    ytd.push_back(y);
    blank.push_back(new_year || pick(3) == 0);
  }
  c.SetEmployees(employees, ytd);
  const CompanyFiles f = c.files();
  for (std::size_t i = 0; i < blank.size(); ++i) {
    if (!blank[i]) continue;
    for (CompanyFile file : {CompanyFile::kYtd, CompanyFile::kYtdWork})
      f.Open(file).Write(static_cast<long>(i + 1), std::string(YtdRecord::kLength, ' '));
  }

  std::vector<PayInputRecord> payroll, prepaid;
  for (int n = 1; n <= count; ++n) {
    const std::string number = std::to_string(n);
    for (int k = pick(3); k > 0; --k) {
      PayInputRecord r = Hours(number, std::to_string(pick(50)), std::to_string(k));
      if (pick(4) == 0) Num(r[Deduction3Override], cents(50));
      if (pick(4) == 0) Num(r[Deduction4Override], cents(20));
      if (pick(5) == 0) Num(r[Deduction1Override], "0");
      if (pick(5) == 0) Num(r[Tips], cents(80));
      if (pick(6) == 0) Num(r[Meals], cents(20));
      if (pick(6) == 0) {
        Num(r[BonusBase], cents(500));
        Num(r[BonusPercent], "10");
      }
      payroll.push_back(r);
    }
    if (pick(4) == 0) prepaid.push_back(Hours(number, std::to_string(pick(40))));
    if (pick(8) == 0) prepaid.push_back(Void(number, cents(400), "0" + std::to_string(n % 4)));
  }
  c.SetInput(CompanyFile::kPayroll, payroll);
  c.SetInput(CompanyFile::kPrepaid, prepaid);
  c.SetUp(10, !new_year);
}

// Every entry of the plan's inputs in register order, worked out over the
// records given as the run works them out, each over what the entries
// before it left in `store`.
std::vector<EntryPay> WorkedOut(const CommonBlock& common, const RunPlan& plan,
                                RecordStore& store) {
  const EmployeeIndex index(EmployeeNumbers(store));
  std::vector<EntryPay> out;
  for (const PassInput& input : plan.inputs)
    for (long record : input.order)
      out.push_back(WorkOutEntry(common, index, store, input, record, QuarterOf(common.PayDate)));
  return out;
}

// The records of the store whose year-to-date records differ from the
// other's.
int DifferingYtd(const RecordStore& a, const RecordStore& b) {
  int n = 0;
  for (long r = 1; r <= a.size(); ++r) n += a.Ytd(r) != b.Ytd(r);
  return n;
}

// What the register and, for a payroll entry, the stub and the cheque print
// of an entry.
std::vector<std::string> PrintedLines(const CommonBlock& common, const EntryPay& e) {
  LineBlock lines;
  AddRegisterEntryLines(lines, {e.employee, e.entry, e.pay, e.ytd_after},
                        TextOf(AppendVoucherText, 11));
  if (e.pass == Pass::kPayroll) {
    const ChequeEntry cheque{e.entry, e.employee, e.ytd_after, e.pay};
    AddStubLines(lines, common, cheque, "01001");
    AddChequeLines(lines, common, cheque);
  }
  return lines.Strings();
}

TEST(BlankSingles, NoPrintedFigureTellsABlankDeductionSingleFromAZeroOne) {
  int zeroed = 0, stored_differently = 0, compared = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Company company;
    SeededCompany(company, seed);
    const RunPlan plan = PlanRun(company.common, company.files(), "03-23-1989");
    ASSERT_TRUE(plan.ok()) << plan.AllProblems().front();
    // The records as stored, and as the run starts from them: the
    // deductions of the records never written set to 0.
    const long count = plan.counts.employee_count;
    const CompanyFiles files = company.files();
    RecordStore blanks = StartingRecords(
        files.Open(CompanyFile::kEmployee, RecordFile::Access::kReadOnly).ReadRecords(1, count),
        plan.new_tax_year
            ? std::string()
            : files.Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly).ReadRecords(1, count),
        count, plan.new_tax_year);
    RecordStore zeros = blanks;
    OpenRunTotals(zeros, QuarterOf(company.common.PayDate));
    zeroed += DifferingYtd(blanks, zeros);
    const std::vector<EntryPay> over_blanks = WorkedOut(company.common, plan, blanks);
    const std::vector<EntryPay> over_zeros = WorkedOut(company.common, plan, zeros);
    ASSERT_EQ(over_blanks.size(), over_zeros.size());
    for (std::size_t k = 0; k < over_zeros.size(); ++k) {
      const EntryPay& b = over_blanks[k];
      const EntryPay& z = over_zeros[k];
      ASSERT_TRUE(z.paid()) << "entry " << k;
      EXPECT_EQ(b.pay, z.pay) << "entry " << k;
      EXPECT_EQ(b.ytd_after, z.ytd_after) << "entry " << k;
      EXPECT_EQ(b.entry, z.entry) << "entry " << k;
      EXPECT_EQ(PrintedLines(company.common, b), PrintedLines(company.common, z)) << "entry " << k;
      ++compared;
    }
    // The run works out and stores the records over the zeros.
    EXPECT_EQ(zeros.ytd(), plan.records.ytd());
    EXPECT_EQ(zeros.employees(), plan.records.employees());
    stored_differently += DifferingYtd(blanks, zeros);
  }
  // The companies have what the test is for: blank records taken as 0, and
  // records the entries leave that tell the two apart.
  EXPECT_GT(zeroed, 100);
  EXPECT_GT(stored_differently, 100);
  EXPECT_GT(compared, 500);
}

}  // namespace
}  // namespace payroll::testing
