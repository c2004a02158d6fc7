// paydata demo: a company whose files agree with each other and with the
// pay rules, ready for a run on 06/30/1989.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/cheque.h"
#include "files/company.h"
#include "files/control.h"
#include "files/department.h"
#include "files/emp.h"
#include "files/pre.h"
#include "files/tax.h"
#include "files/ytd.h"
#include "frame/chain.h"
#include "frame/common.h"
#include "frame/dates.h"
#include "frame/numbers.h"
#include "payrun/later_pages.h"
#include "payrun/pay/gross_to_net.h"
#include "payrun/run.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_printer.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/tools/tools_fixture.h"
#include "tools/paydata_demo.h"
#include "tools/paydata_records.h"

namespace payroll {
namespace {

using testing::ReadBytes;
using testing::RunPaydata;
using testing::ScratchDir;

// Cuts a file into records of a fixed length and decodes them in file order. A length that does
// not divide evenly is reported as a failure, but the loop still stops at the last whole record,
// so decode never gets a short piece.
template <class R, class Decode>
std::vector<R> Records(const std::string& name, std::size_t length, Decode decode) {
  const std::string bytes = ReadBytes(name);
  EXPECT_EQ(bytes.size() % length, 0u) << name;
  std::vector<R> out;
  for (std::size_t at = 0; at + length <= bytes.size(); at += length)
    out.push_back(decode(std::string_view(bytes).substr(at, length)));
  return out;
}

// Adding up many amounts in binary leaves tiny remainders. Rounding the sum to the cent makes it
// comparable with an amount stored as text.
double Cents(double v) { return RoundCents(v); }

class DemoCompany : public ::testing::Test {
 protected:
  // Runs before each test, so every test works on a fresh company in its own directory. If the
  // demo command fails, the fatal check ends SetUp and googletest skips the test body, which would
  // otherwise index empty vectors.
  void SetUp() override {
    const auto r = RunPaydata({"demo", dir.dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(dir.prefix() + "HANDOVER.TXT"), std::string::npos) << r.out;
    common = ReadHandOver(dir.file("HANDOVER.TXT"));
    emp = Records<EmployeeRecord>(file("EMP"), 281, DecodeEmployee);
    ytd = Records<YtdRecord>(file("YTD"), 458, DecodeYtd);
    // PAY and PRE share one record layout, so the same length and decoder serve both: PAY holds
    // the payroll entries and PRE the pre-paid cheques.
    pay = Records<PayInputRecord>(file("PAY"), 217, DecodePayInput);
    pre = Records<PayInputRecord>(file("PRE"), 217, DecodePayInput);
    chk = Records<ChequeRecord>(file("CHK"), 94, DecodeCheque);
    key = Records<ControlRecord>(file("KEY"), 12, DecodeControl);
  }
  std::string file(const std::string& ext) const { return dir.file("1234." + ext); }
  // Compares numbers by value, so a difference in padding between two files does not matter. Gives
  // null when nobody has the number. The pointer goes into emp and holds as long as that vector is
  // not changed.
  const EmployeeRecord* Employee(std::string_view number) const {
    for (const auto& e : emp)
      if (ReadNumber(e.EmployeeNumber) == ReadNumber(number)) return &e;
    return nullptr;
  }

  // The vectors below are decoded copies taken in SetUp. A test that changes the files has to read
  // them again to see the change.
  ScratchDir dir;
  CommonBlock common;
  std::vector<EmployeeRecord> emp;
  std::vector<YtdRecord> ytd;
  std::vector<PayInputRecord> pay, pre;
  std::vector<ChequeRecord> chk;
  std::vector<ControlRecord> key;
};

TEST_F(DemoCompany, HandOverFileHoldsEveryMember) {
  EXPECT_EQ(common.AccountNumber, "1234");
  EXPECT_DOUBLE_EQ(common.SuiRate, 0.034);
  EXPECT_DOUBLE_EQ(common.TrainingTaxRate, 0.001);
  EXPECT_EQ(common.DataPath, dir.prefix());
  EXPECT_EQ(common.ProgramPath, "/opt/payroll/");
  EXPECT_EQ(common.CompressedPitch, "\x0F");
  EXPECT_EQ(common.NormalPitch, "\x12");
  EXPECT_EQ(common.ReportMargin, "    ");
  EXPECT_EQ(common.ColourFlag, "COL");
  EXPECT_EQ(common.ReportPrinterDevice, dir.prefix() + "REPORT.PRN");
  EXPECT_EQ(common.ChequePrinterDevice, dir.prefix() + "CHEQUES.PRN");
  EXPECT_EQ(common.ChequeStock, "C");
  EXPECT_EQ(common.ChequeNumber, "01000");  // the last one used, as the menu holds it
  EXPECT_DOUBLE_EQ(common.ReportSelector, 1);
  EXPECT_EQ(common.PayDate, "06/30/1989");
  EXPECT_EQ(common.PeriodEndingDate, "06/24/1989");
  // The "401" in the name is what makes the W-2 and W-3 treat a deduction as a plan, so the demo
  // has one for those forms to show.
  EXPECT_NE(common.DeductionName3.find("401"), std::string::npos);
  // The wording of these texts is free; they just may not be empty.
  for (const auto* t : {&common.CompanyName, &common.CompanyAddress1, &common.CompanyPhone,
                        &common.FederalId, &common.StateId, &common.PayCycle,
                        &common.DeductionName1, &common.DeductionName2, &common.DeductionName4})
    EXPECT_FALSE(t->empty());
  EXPECT_GT(common.MinimumFee, 0);
  EXPECT_GT(common.FeePerCheque, 0);
}

// The four control records are, in order, the number of employees, of pay entries, of pre-paid
// entries, and the last voucher together with the last cheque number. Adding or dropping a record
// in one of the files without its count breaks this test.
TEST_F(DemoCompany, CountsAgreeWithTheFiles) {
  ASSERT_EQ(key.size(), 4u);
  EXPECT_EQ(ReadNumber(key[0].First), static_cast<double>(emp.size()));
  EXPECT_EQ(ytd.size(), emp.size());
  // The second copies of the employee and year-to-date files start out byte for byte equal to the
  // originals.
  EXPECT_EQ(ReadBytes(file("WRK")), ReadBytes(file("EMP")));
  EXPECT_EQ(ReadBytes(file("BAK")), ReadBytes(file("YTD")));
  EXPECT_EQ(ReadNumber(key[1].First), static_cast<double>(pay.size()));
  EXPECT_EQ(ReadNumber(key[2].First), static_cast<double>(pre.size()));
  // The stored voucher number counts the vouchers of the waiting pre-paid
  // cheques; the cheque history holds one record per earlier voucher.
  long non_void = 0;
  // A void entry uses no voucher number, so it adds 0. With two pre-paid entries of which one is a
  // void, the stored number is one above the count of the cheque history.
  for (const auto& p : pre) non_void += p.VoidFlag == "1" ? 0 : 1;
  EXPECT_EQ(ReadNumber(key[3].First), static_cast<double>(chk.size() + non_void));
  EXPECT_EQ(key[3].Second, " 01000");
  EXPECT_EQ(chk.back().ChequeNumber, "01000");
  // Cheque numbers in the history run without gaps and end at 01000, the number that the control
  // record and the hand-over file hold as the last one used.
  for (std::size_t k = 1; k < chk.size(); ++k)
    EXPECT_EQ(ReadNumber(chk[k].ChequeNumber), ReadNumber(chk[k - 1].ChequeNumber) + 1);

  // The department file opens with a header record of the same 46 bytes as the departments. A file
  // of 138 bytes is thus 138 / 46 - 1 = 2 departments.
  const auto header = DecodeDepartmentHeader(ReadBytes(file("DPT")).substr(0, 46));
  EXPECT_EQ(header.Count, static_cast<float>(ReadBytes(file("DPT")).size() / 46 - 1));
  EXPECT_EQ(DecodeTaxAccumulator(ReadBytes(file("TAX"))).AccountNumber, "1234  ");
}

TEST_F(DemoCompany, EveryFileShowsAsOneJsonLineARecord) {
  for (const char* ext : {"KEY", "EMP", "WRK", "YTD", "BAK", "PAY", "PRE", "TAX", "CHK", "NET", "DPT"}) {
    const auto r = RunPaydata({"show", file(ext)});
    ASSERT_EQ(r.status, 0) << ext << ": " << r.err;
    const auto lines = testing::Lines(r.out);
    // The record length comes from the tool's own table, so the expected number of lines follows
    // from the file size. The department header counts as a record here.
    const std::size_t length = paydata::FindKind(ext)->record_length;
    ASSERT_EQ(lines.size(), ReadBytes(file(ext)).size() / length) << ext;
    // rfind with position 0 can match just at the start of the line, so this is a prefix test.
    // Records are numbered from 1.
    for (std::size_t k = 0; k < lines.size(); ++k)
      EXPECT_EQ(lines[k].rfind("{\"record\":" + std::to_string(k + 1) + ",", 0), 0u) << lines[k];
  }
  // The void entry with the pay of the cheque it voids.
  const auto r = RunPaydata({"show", file("PRE")});
  EXPECT_NE(r.out.find("\"VoidFlag\":\"1\",\"VoidRegularPay\":"), std::string::npos) << r.out;
}

TEST_F(DemoCompany, EmployeesCoverEveryKindOfPay) {
  std::set<std::string> frequencies, types, departments;
  int contractors = 0, fica_n = 0, sdi_n = 0, balances = 0;
  for (const auto& e : emp) {
    // A blank frequency means the employee follows the company's pay cycle, so the cycle is
    // counted in its place.
    frequencies.insert(IsBlank(e.PayFrequency) ? common.PayCycle : e.PayFrequency);
    types.insert(e.RateType1);
    types.insert(e.RateType2);
    if (!IsBlank(e.Department)) departments.insert(e.Department);
    contractors += e.ContractorFlag == "1";
    fica_n += e.FicaFlag == "N";
    sdi_n += e.SdiFlag == "N";
    balances += ReadNumber(e.Balance3) != 0 || ReadNumber(e.Balance4) != 0;
  }
  // The set must match exactly: a missing frequency fails, and so does an unknown code. Rate types
  // are merely looked up below, because a second rate left blank puts a blank in that set too.
  EXPECT_EQ(frequencies, (std::set<std::string>{"A", "B", "D", "M", "S", "W"}));
  EXPECT_TRUE(types.count("H") && types.count("S") && types.count("U"));
  EXPECT_GE(departments.size(), 2u);
  EXPECT_GE(contractors, 1);
  EXPECT_GE(fica_n, 1);
  EXPECT_GE(sdi_n, 1);
  EXPECT_GE(balances, 1);
  EXPECT_GE(emp.size(), 12u);
  EXPECT_LE(emp.size(), 30u);
}

TEST_F(DemoCompany, PayInputHasOrderedEntriesOverridesAndAVoid) {
  // One employee with two entries, stored out of SortNumber order.
  std::map<double, std::vector<double>> sort_numbers;
  bool override = false, rate_this_pay = false, new_rate = false;
  for (const auto& p : pay) {
    // Keyed by employee number, with the sort numbers kept in file order. An employee whose
    // entries carry 2 and then 1 therefore shows as a pair with the larger first, which is the
    // case looked for below.
    sort_numbers[ReadNumber(p.EmployeeNumber)].push_back(ReadNumber(p[SortNumber]));
    // Any one of the three overrides is enough for this flag; the demo need not use them all in
    // one entry.
    override = override || !IsBlank(p[GrossOverride]) || !IsBlank(p[FederalOverride]) ||
               !IsBlank(p[Deduction2Override]);
    rate_this_pay = rate_this_pay || !IsBlank(p[RateThisPay1]);
    new_rate = new_rate || !IsBlank(p[NewRate1]);
  }
  bool two_entries = false;
  for (const auto& [n, sorts] : sort_numbers)
    if (sorts.size() == 2 && sorts[0] > sorts[1]) two_entries = true;
  EXPECT_TRUE(two_entries);
  EXPECT_TRUE(override && rate_this_pay && new_rate);

  // Points into pre at the void entry, the last one should there be several. It stays null if
  // there is none, so the check after the loop has to be fatal.
  const PayInputRecord* v = nullptr;
  for (const auto& p : pre)
    if (p.VoidFlag == "1") v = &p;
  ASSERT_NE(v, nullptr);
  // Loading turns the stored entry into figures for the pay calculation. The gross override
  // changes sign, so a stored 500 becomes -500 and takes back what was paid, while the regular pay
  // of the voided cheque stays positive.
  const LoadedEntry loaded = LoadEntry(*v);
  EXPECT_TRUE(loaded.is_void);
  EXPECT_GT(loaded.void_regular_pay, 0);
  EXPECT_FALSE(IsBlank(v->VoidDepartment));
  EXPECT_LT(ReadNumber(loaded[GrossOverride]), 0);  // negated on loading

  // The voided cheque is one of the history, amounts and department alike.
  bool found = false;
  // Compares with the stored override and not the loaded one, whose sign is turned. The cast
  // brings the text amount to the single the cheque record holds; without it, equal cents could
  // compare as different.
  for (const auto& c : chk)
    found = found || (c.EmployeeNumber == v->EmployeeNumber && c.RegularPay == loaded.void_regular_pay &&
                      c.GrossPay == static_cast<float>(ReadNumber((*v)[GrossOverride])) &&
                      c.Department == v->VoidDepartment);
  EXPECT_TRUE(found);
}

TEST_F(DemoCompany, EveryEntryOfTheRunComputes) {
  // Pre-paid entries and payroll entries both go through the calculation. Year-to-date figures are
  // not carried forward between entries: each entry is computed against the record as stored, and
  // what is checked is that none throws.
  for (const auto* input : {&pre, &pay}) {
    for (const auto& p : *input) {
      std::size_t i = 0;
      while (i < emp.size() && ReadNumber(emp[i].EmployeeNumber) != ReadNumber(p.EmployeeNumber)) ++i;
      // Has to be fatal, since the index found is used for emp and ytd alike. The two files hold
      // the same person at the same position.
      ASSERT_LT(i, emp.size()) << "no employee " << p.EmployeeNumber;
      EXPECT_NO_THROW(ComputePay(emp[i], ytd[i], LoadEntry(p), common)) << p.EmployeeNumber;
    }
  }
}

// Rebuilds every total from the cheque history and compares it with what the other files store: by
// employee, by department and by quarter. Changing the demo's cheques without carrying the change
// into those files fails here.
TEST_F(DemoCompany, YearToDateIsTheSumOfTheEarlierCheques) {
  std::map<double, double> gross, fica;
  std::map<std::string, double> department_gross;
  // Quarters count from 1 to 4, so element 0 stays unused.
  std::array<double, 5> liability{};  // by quarter
  for (const auto& c : chk) {
    EXPECT_EQ(c.PayDate.substr(6, 2), "89");
    // Comparing month and day as text gives date order because both have two digits and the year
    // was just checked to be the same.
    EXPECT_LT(c.PayDate.substr(0, 5), "06/30");
    gross[ReadNumber(c.EmployeeNumber)] += c.GrossPay;
    fica[ReadNumber(c.EmployeeNumber)] += c.FicaTax;
    if (!IsBlank(c.Department)) department_gross[c.Department] += c.GrossPay;
    const EmployeeRecord* e = Employee(c.EmployeeNumber);
    ASSERT_NE(e, nullptr);
    // Integer division puts three months in a quarter: March gives (3 - 1) / 3 + 1 = 1, April (4 -
    // 1) / 3 + 1 = 2.
    const int q = (std::stoi(c.PayDate.substr(0, 2)) - 1) / 3 + 1;
    // The deposit owed is the employee's FICA, the same again from the employer, and the federal
    // tax withheld. With FICA 75 and federal tax 120 that is 270. Contractors add nothing.
    if (e->ContractorFlag != "1") liability[q] += 2.0 * c.FicaTax + c.FederalTax;
  }
  for (std::size_t i = 0; i < emp.size(); ++i) {
    const double n = ReadNumber(emp[i].EmployeeNumber);
    // An employee without a cheque gets 0 from the map, so the stored year to date must read as
    // zero for that person.
    EXPECT_DOUBLE_EQ(ReadNumber(ytd[i].GrossYtd), Cents(gross[n])) << n;
    EXPECT_DOUBLE_EQ(ReadNumber(ytd[i].FicaYtd), Cents(fica[n])) << n;
    EXPECT_DOUBLE_EQ(Cents(ReadNumber(ytd[i].GrossQ[0]) + ReadNumber(ytd[i].GrossQ[1])),
                     ReadNumber(ytd[i].GrossYtd)) << n;
    // Quarters not yet reached are left blank in the record, not written as zero.
    EXPECT_TRUE(IsBlank(ytd[i].GrossQ[2]) && IsBlank(ytd[i].GrossQ[3])) << n;
  }

  const std::string dpt = ReadBytes(file("DPT"));
  // Starts at 46 to pass over the header record.
  for (std::size_t at = 46; at < dpt.size(); at += 46) {
    const auto d = DecodeDepartment(dpt.substr(at, 46));
    // The lookup yields 0 for a department no cheque names. The tolerance of half a cent allows
    // for amounts stored in single precision.
    EXPECT_NEAR(d.GrossPay, department_gross[d.Code], 0.005) << d.Code;
  }

  const auto tax = DecodeTaxAccumulator(ReadBytes(file("TAX")));
  // The same liability is kept twice, by 13 weeks and by 3 months of the quarter, and both must
  // add up to the figure rebuilt from the cheques. The wider tolerance covers the rounding of
  // several stored amounts.
  for (int q = 1; q <= 2; ++q) {
    double weeks = 0, months = 0;
    for (int w = 1; w <= 13; ++w) weeks += tax.WeeklyLiability[TaxAccumulatorRecord::Week(w, q)];
    for (int m = 1; m <= 3; ++m) months += tax.FederalMonthly[TaxAccumulatorRecord::Month(m, q)];
    EXPECT_NEAR(weeks, liability[static_cast<std::size_t>(q)], 0.05) << q;
    EXPECT_NEAR(months, liability[static_cast<std::size_t>(q)], 0.05) << q;
  }
  // No earlier cheque is dated after June, so the third quarter must still be empty.
  EXPECT_EQ(tax.WeeklyLiability[TaxAccumulatorRecord::Week(1, 3)], 0);
}

// The demo's year to date is what payrun writes. The demo paid up to its
// last earlier pay date but one, with the last one's pay input waiting, is
// run through payrun (keys y and P, the net-pay list's run date the day
// before the pay date, as the demo dates it); then every company file is
// byte for byte that of the demo paid through the last earlier pay date.
TEST(DemoHistory, IsWhatPayrunWritesForTheSamePayDates) {
  const std::vector<std::string> dates = paydata::DemoEarlierPayDates();
  // The run starts from the last date but one, which needs at least two dates to exist.
  ASSERT_GE(dates.size(), 2u);
  const std::string& last = dates.back();
  ScratchDir dir;
  // The company stands paid through the last date but one, and its common block already names the
  // last date as the next to pay.
  const paydata::DemoCompany before =
      paydata::MakeDemoCompany(dir.prefix(), dir.prefix(), dates[dates.size() - 2]);
  ASSERT_EQ(before.common.PayDate, last);
  for (const auto& [name, bytes] : before.files) testing::WriteBytes(dir.file(name), bytes);
  CommonBlock block = before.common;
  // The block holds the last cheque number used, and the run is handed the next one, padded back
  // to five digits: 01000 would become 01001.
  block.ChequeNumber = ZeroPad(static_cast<long>(ReadNumber(block.ChequeNumber)) + 1, 5);
  const std::string handover = dir.file("HANDOVER.TXT");
  WriteHandOver(handover, block);

  // Stands in for the program starter, so that the run can hand control on at its end without a
  // real program being launched.
  class NoMenu : public ProgramStarter {
   public:
    int Exec(const std::string&, const std::vector<std::string>&) override { return 0; }
  } menu;
  MemoryScreen screen;
  ScriptedKeyboard keys("yP");
  // The clock is set one day before the pay date, as the demo dates its net-pay list. A different
  // day would change that list's bytes and fail the comparison below.
  FixedClock clock(DateText(*DayNumber(last) - 1, '-'));
  MemoryPrinterOpener printers;
  std::ostringstream err;
  StandardLaterPages pages;
  testing::WriteBytes(MenuProgramPath(block), "menu");
  RunPlatform platform{screen, keys, clock, printers, menu, err, handover};
  // The block goes through the file and back instead of being passed on directly, so a member that
  // does not survive writing and reading would show up.
  std::optional<CommonBlock> read = ReadRunBlock(handover, err);  // as payrun's main
  ASSERT_TRUE(read) << err.str();
  ASSERT_EQ(RunPayrollProgram(std::move(*read), handover, platform, pages), kExitOk) << err.str();
  // Shows that cheques really were printed, so an exit status of success from a run that did
  // nothing would not pass.
  ASSERT_NE(printers.Output(block.ChequePrinterDevice).find("CHECK NUMBER"), std::string::npos);

  auto run = testing::Snapshot(dir.dir());
  // The hand-over file and the menu file were put there by the test and are not company files, so
  // they leave the snapshot before the comparison.
  run.erase("HANDOVER.TXT");
  run.erase(std::filesystem::path(MenuProgramPath(block)).filename().string());
  // With waiting false the demo leaves no pay input for a next date, which matches a company whose
  // entries have just been paid.
  const paydata::DemoCompany after =
      paydata::MakeDemoCompany(dir.prefix(), dir.prefix(), last, /*waiting=*/false);
  const std::map<std::string, std::string> paid(after.files.begin(), after.files.end());
  // Equal counts, with each expected name found below, mean the two sets of files are the same and
  // the run left no extra one behind.
  EXPECT_EQ(run.size(), paid.size());
  for (const auto& [name, bytes] : paid) {
    ASSERT_TRUE(run.contains(name)) << name;
    // Compared as a plain truth value, so a difference reports the file's name and does not dump
    // binary records into the log.
    EXPECT_TRUE(run.at(name) == bytes) << name << " differs";
  }
}

TEST_F(DemoCompany, RefusesToOverwriteACompanyUnlessForced) {
  const auto before = testing::Snapshot(dir.dir());
  const auto r = RunPaydata({"demo", dir.dir()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("would overwrite"), std::string::npos) << r.err;
  EXPECT_EQ(testing::Snapshot(dir.dir()), before);
  EXPECT_EQ(RunPaydata({"demo", "--force", dir.dir()}).status, 0);
  // Unchanged after a forced rewrite too, which holds as long as the demo's content does not
  // depend on the clock or on chance.
  EXPECT_EQ(testing::Snapshot(dir.dir()), before);  // the same company again
}

}  // namespace
}  // namespace payroll

namespace payroll {
namespace {

TEST(PaydataPreview, PrintsOneLineAnEntryInRegisterOrderAndChangesNothing) {
  testing::ScratchDir dir;
  ASSERT_EQ(testing::RunPaydata({"demo", dir.dir()}).status, 0);
  const std::string pay_before = testing::ReadBytes(dir.file("1234.PAY"));
  const std::string ytd_before = testing::ReadBytes(dir.file("1234.YTD"));

  const auto r = testing::RunPaydata({"preview", dir.file("HANDOVER.TXT")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  // Splits the output at line ends. Text after the last one would not be counted, so each entry
  // has to end its line.
  for (std::size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(r.out.substr(at, nl - at));
  ASSERT_EQ(lines.size(), 19u);  // 2 pre-paid, then 17 payroll entries
  // Pre-paid entries come first and carry pass 2, the void among them; the payroll entries with
  // pass 1 start at the third line.
  EXPECT_NE(lines[0].find("\"pass\":2"), std::string::npos);
  EXPECT_NE(lines[0].find("\"is_void\":true"), std::string::npos);
  EXPECT_NE(lines[2].find("\"pass\":1"), std::string::npos);
  EXPECT_NE(lines[2].find("\"net_pay\":"), std::string::npos);

  EXPECT_EQ(testing::ReadBytes(dir.file("1234.PAY")), pay_before);
  EXPECT_EQ(testing::ReadBytes(dir.file("1234.YTD")), ytd_before);
  // The hand-over file names this path as the report printer, so its absence shows that the
  // preview opened no printer there.
  EXPECT_FALSE(std::filesystem::exists(dir.file("REPORT.PRN")));
}

TEST(PaydataPreview, AnEntryThatCannotBePaidIsMarkedAndTheStatusIsOne) {
  testing::ScratchDir dir;
  ASSERT_EQ(testing::RunPaydata({"demo", dir.dir()}).status, 0);
  const auto csv = testing::RunPaydata({"export", dir.dir(), "PAY"});
  ASSERT_EQ(csv.status, 0);
  // The first entry's employee number becomes one no employee has.
  std::string rows = csv.out;
  // Skips the heading line. The employee number is the first column, so the text up to the first
  // comma is what gets replaced.
  const std::size_t first = rows.find('\n') + 1;
  rows.replace(first, rows.find(',', first) - first, "999");
  // The "-" makes the import read from standard input, where the changed rows are passed in.
  ASSERT_EQ(testing::RunPaydata({"import", dir.dir(), "PAY", "-"}, rows).status, 0);

  const auto r = testing::RunPaydata({"preview", dir.file("HANDOVER.TXT")});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = testing::Lines(r.out);
  ASSERT_EQ(lines.size(), 19u) << r.out;  // every entry, no line for the run
  // One bad entry marks its own line and does not stop the others, so 18 of the 19 lines carry no
  // problems while the status still becomes 1.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("\"problems\":[") != l.npos; }),
            1)
      << r.out;
  // The message sits inside a JSON string, so the quote after the file name appears with a
  // backslash before it.
  EXPECT_NE(r.out.find("1234.PAY\\\", record 1: employee number 999 matches no employee"),
            std::string::npos)
      << r.out;
}

TEST(PaydataPreview, AMissingHandOverFileIsADataError) {
  testing::ScratchDir dir;
  const auto r = testing::RunPaydata({"preview", dir.file("NONE.TXT")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("NONE.TXT"), std::string::npos) << r.err;
}

// The wrong file, or a hand-over file whose period does not fit its pay
// date: refused in one short line that names what is wrong.
TEST(PaydataPreview, AHandOverFileARunCouldNotUseIsRefused) {
  testing::ScratchDir dir;
  ASSERT_EQ(testing::RunPaydata({"demo", dir.dir()}).status, 0);
  std::string handover = testing::ReadBytes(dir.file("HANDOVER.TXT"));
  const std::string period = "PeriodEndingDate=\"06/24/1989\"";
  // Fatal because replace would throw if the text were not found. The new date moves the period
  // end past the pay date of 06/30/1989.
  ASSERT_NE(handover.find(period), std::string::npos);
  handover.replace(handover.find(period), period.size(), "PeriodEndingDate=\"07/24/1989\"");
  testing::WriteBytes(dir.file("LATE.TXT"), handover);

  struct Case {
    std::string file;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{
           {"1234.EMP", ", line 1: malformed line \""},
           {"LATE.TXT", "member PeriodEndingDate: the period ending 07/24/1989 is after the pay "
                        "date 06/30/1989"}}) {
    const auto r = testing::RunPaydata({"preview", dir.file(c.file)});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_LT(r.err.size(), 200u) << r.err;  // not the whole record
    // The closing line end is left out of the check. Reading the bytes as unsigned keeps values
    // above 127 from turning negative, so they are reported with their true number.
    for (unsigned char ch : r.err.substr(0, r.err.size() - 1))
      EXPECT_TRUE(ch >= 32 && ch < 127) << "byte " << static_cast<int>(ch) << " in " << r.err;
  }
}

}  // namespace
}  // namespace payroll
