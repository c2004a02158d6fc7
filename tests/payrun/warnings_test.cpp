// The warnings before a run: what the run pays without a word but a clerk
// most likely did not mean.
#include <gtest/gtest.h>

#include <sstream>

#include "files/cheque.h"
#include "payrun/preview.h"
#include "payrun/warnings.h"
#include "run_fixture.h"

namespace payroll::testing {
namespace {

// Builds a pay input record for employee 1 from pairs of field and text. The kind in the PRE table
// decides how a value is put in: kind 0 goes in as text, any other as a number. Fields not listed
// keep what a new record holds.
PayInputRecord Entry(std::initializer_list<std::pair<InputField, std::string_view>> fields) {
  PayInputRecord r;
  Num(r.EmployeeNumber, "1");
  for (const auto& [f, v] : fields) {
    if (PRE[f].kind == 0) {
      Txt(r[f], v);
    } else {
      Num(r[f], v);
    }
  }
  return r;
}

// EntryWarnings adds up the hour fields and compares the sum with the limit of the frequency; a
// sum equal to the limit passes. For a week that is 7 x 24 = 168: 100 + 68 gives no warning, 100 +
// 68.5 = 168.5 does. A half-month counts 16 days, so 384 hours still pass.
TEST(Warnings, OfAnEntry) {
  // The negative gross and the 900 hours would each bring a warning in an ordinary weekly entry.
  // The void flag alone has to silence both, since a void takes amounts back.
  const PayInputRecord a_void = [] {
    PayInputRecord v = Entry({{GrossOverride, "-500"}, {RegularHours1, "900"}});
    v.VoidFlag = "1";
    return v;
  }();
  struct Case {
    PayInputRecord entry;
    std::string frequency;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {Entry({{RegularHours1, "40"}, {OvertimeHours1, "8"}}), "W", {}},
      {Entry({{RegularHours1, "-8"}}), "W",
       {"RegularHours1 is -8: hours and amounts are not negative but in a void"}},
      {Entry({{Tips, "-12.5"}, {Deduction4Override, "-3"}}), "W",
       {"Tips is -12.5: hours and amounts are not negative but in a void",
        "Deduction4Override is -3: hours and amounts are not negative but in a void"}},
      // 24 hours a day of the longest period of each frequency.
      {Entry({{RegularHours1, "100"}, {OvertimeHours2, "68"}}), "W", {}},
      {Entry({{RegularHours1, "100"}, {OvertimeHours2, "68.5"}}), "W",
       {"168.5 hours, more than the 168 a weekly pay period has"}},
      {Entry({{RegularHours1, "25"}}), "D", {"25 hours, more than the 24 a daily pay period has"}},
      {Entry({{DoubleTimeHours1, "300"}, {RegularHours2, "37"}}), "B",
       {"337 hours, more than the 336 a bi-weekly pay period has"}},
      {Entry({{RegularHours1, "384"}}), "S", {}},
      {Entry({{RegularHours1, "745"}}), "M", {"745 hours, more than the 744 a monthly pay period has"}},
      {Entry({{RegularHours1, "900"}}), "A", {}},
      // A frequency the run refuses says nothing here.
      {Entry({{RegularHours1, "900"}}), "Q", {}},
      // A void carries the amounts of the cheque it takes back.
      {a_void, "W", {}},
  };
  // The whole list is compared, so the order counts as well: with two negative fields, Tips is
  // named before Deduction4Override.
  for (const Case& c : cases) {
    SCOPED_TRACE(Encode(c.entry).substr(0, 60) + " " + c.frequency);
    EXPECT_EQ(EntryWarnings(c.entry, c.frequency), c.warnings);
  }
}

// The order of choice is the override in the entry, then the employee's own frequency, then the
// one passed last. The monthly employee is paid "D" with an override and "M" without; an employee
// without a frequency, or a null employee, falls back to the last argument.
TEST(Warnings, TheFrequencyOfAnEntry) {
  EmployeeRecord monthly = Hourly("1", "ALDER", "10");
  Txt(monthly.PayFrequency, "M");
  const EmployeeRecord cycle = Hourly("1", "ALDER", "10");
  EXPECT_EQ(EntryFrequency(Entry({{FrequencyOverride, "D"}}), &monthly, "W"), "D");
  EXPECT_EQ(EntryFrequency(Entry({}), &monthly, "W"), "M");
  EXPECT_EQ(EntryFrequency(Entry({}), &cycle, "W"), "W");
  EXPECT_EQ(EntryFrequency(Entry({}), nullptr, "B"), "B");
}

// Two rules meet here: a pay date must be later than the last one paid, so the same day already
// warns, and it may be at most 31 days later. From 03/24, 7 days remain in March, so 04/24 is day
// 31 and passes, while 04/25 is day 32 and warns.
TEST(Warnings, OfThePayDate) {
  struct Case {
    std::string pay_date;
    std::optional<std::string> last_paid;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"03/31/1989", "03/24/1989", {}},
      {"04/24/1989", "03/24/1989", {}},  // 31 days
      {"04/25/1989", "03/24/1989",
       {"pay date 04/25/1989 is 32 days after the last pay date paid, 03/24/1989"}},
      {"03/24/1989", "03/24/1989",
       {"pay date 03/24/1989 is not after the last pay date paid, 03/24/1989"}},
      {"03/17/1989", "03/24/1989",
       {"pay date 03/17/1989 is not after the last pay date paid, 03/24/1989"}},
      {"03/31/1989", std::nullopt, {}},  // nothing paid yet
      {"3/31/89", "03/24/1989", {}},     // no date: the run's check names it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pay_date);
    EXPECT_EQ(PayDateWarnings(c.pay_date, c.last_paid), c.warnings);
  }
}

// A cheque record with just a pay date and a number. The tests pass the date with a two-digit
// year, the form the cheque history holds.
ChequeRecord PaidOn(std::string_view date) {
  ChequeRecord c;
  c.PayDate = std::string(date);
  c.ChequeNumber = "00999";
  return c;
}

// Goes through the sources one at a time: nothing paid gives no date, then the tax record alone,
// then tax record and cheque history together, where the later date wins.
TEST(Warnings, TheLastPayDatePaidIsTheLatestOfTheTaxRecordAndTheChequeHistory) {
  Company company;
  company.SetUp(0);
  EXPECT_EQ(LastPayDatePaid(company.files()), std::nullopt);

  // The weekly dates hold month and day only, so the year in the answer has to be added. Of the
  // two weeks filled, the later one, 03/17, must be returned, whatever the order of writing.
  TaxAccumulatorRecord tax = company.files().NewTaxAccumulatorRecord();
  tax.WeeklyPayDate[TaxAccumulatorRecord::Week(12, 1)] = "03/17";
  tax.WeeklyPayDate[TaxAccumulatorRecord::Week(1, 1)] = "01/06";
  company.files().Open(CompanyFile::kTaxAccumulator).Write(1, Encode(tax));
  EXPECT_EQ(LastPayDatePaid(company.files()), "03/17/1989");

  // A run of pre-paid entries alone leaves no cheque; one with cheques both.
  // A run stopped before its update left its cheques beyond the vouchers used.
  RecordFile chk = company.files().Open(CompanyFile::kChequeHistory);
  chk.Write(1, Encode(PaidOn("03/10/89")));
  chk.Write(2, Encode(PaidOn("03/24/89")));
  chk.Write(3, Encode(PaidOn("03/31/89")));
  chk.Close();
  // With 2 vouchers used, the third cheque does not count although its date, 03/31/89, is the
  // latest in the file. That leaves 03/24, which is later than the 03/17 of the tax record.
  company.files().WriteControlRecord(4, 2, " 1000");
  EXPECT_EQ(LastPayDatePaid(company.files()), "03/24/1989");
}

// Employee 1 has records 1, 3 and 4, but record 3 carries sort number 2, so only 1 and 4 are left
// without an order. Employee 2 has just one record without a sort number, record 2, and gets no
// such warning. The daily frequency of employee 2 makes 30 hours too many, where a week would
// allow them.
TEST(Warnings, OfAPeriodNameEachEntryAndTheEntriesNoSortNumberOrders) {
  Company company;
  EmployeeRecord daily = Hourly("2", "BIRCH", "12.00");
  Txt(daily.PayFrequency, "D");
  company.SetEmployees({Hourly("1", "ALDER", "10.00"), daily});
  PayInputRecord sorted = Hours("1", "8", "2");
  company.SetInput(CompanyFile::kPayroll,
                   {Hours("1", "40"), Hours("2", "30"), sorted, Hours("1", "2"), Hours("2", "-1", "3")});
  company.SetInput(CompanyFile::kPrepaid, {Hours("1", "200")});
  company.SetUp(2);  // the cheque of voucher 1, and the voucher of the pre-paid entry
  // The same day as the cheque written below, which brings the warning that belongs to no single
  // entry.
  company.common.PayDate = "03/24/1989";
  RecordFile(company.files().FileName(CompanyFile::kChequeHistory), ChequeRecord::kLength)
      .Write(1, Encode(PaidOn("03/24/89")));

  const std::string pay = "payroll file \"" + company.dir.prefix() + "1234.PAY\", ";
  const std::string pre = "pre-paid file \"" + company.dir.prefix() + "1234.PRE\", ";
  const std::vector<std::string> expected = {
      "pay date 03/24/1989 is not after the last pay date paid, 03/24/1989",
      pre + "record 1, employee 1: 200 hours, more than the 168 a weekly pay period has",
      pay + "record 1, employee 1: records 1 and 4 are entries of one employee with no sort "
            "numbers to order them; the run pays them in the order of the file",
      pay + "record 2, employee 2: 30 hours, more than the 24 a daily pay period has",
      pay + "record 5, employee 2: RegularHours1 is -1: hours and amounts are not negative but in "
            "a void",
  };
  EXPECT_EQ(PeriodWarnings(company.common), expected);

  // paydata preview lists them where they belong; they stop nothing.
  const Preview preview = PreviewPayroll(company.common);
  // Warnings are not errors: the preview still counts as good with five of them.
  EXPECT_TRUE(preview.ok());
  std::ostringstream out;
  WritePreviewJsonLines(out, preview);
  std::vector<std::string> lines;
  // Each pass adds an empty string and reads into it, so the read that fails at the end leaves one
  // string too many; the pop_back below removes it.
  for (std::istringstream s(out.str()); std::getline(s, lines.emplace_back());) {}
  lines.pop_back();
  // Six entries, one pre-paid and five from the payroll file, and a last line for the pay date
  // warning.
  ASSERT_EQ(lines.size(), 7u) << out.str();
  // Register order: the pre-paid entry, then records 1, 4, 3, 2 and 5.
  EXPECT_NE(lines[0].find(",\"warnings\":[\"pre-paid file"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"record_number\":1,"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("records 1 and 4 are entries"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[3].find("warnings"), std::string::npos) << lines[3];
  EXPECT_NE(lines[4].find("a daily pay period"), std::string::npos) << lines[4];
  EXPECT_EQ(lines[6], "{\"warnings\":[\"" + expected[0] + "\"]}");
}

}  // namespace
}  // namespace payroll::testing
