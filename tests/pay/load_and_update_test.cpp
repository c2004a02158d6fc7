/*
 * Checks the two ends of an entry's way through pay: LoadEntry, which turns a stored pay input
 * record into the values pay is worked out from, and UpdateEmployeeAfterPay, which carries lasting
 * changes back to the employee record. The update tests load an entry, compute its pay, then hand
 * the untouched employee, the entry, the pay result and the common block to the update. They
 * compare its return value with that original employee, so changes made only for this pay must not
 * show up in it.
 */
#include <gtest/gtest.h>

#include "files/encoding.h"
#include "payrun/pay/gross_to_net.h"
#include "pay_fixture.h"
#include "tests/support/expect_error.h"

namespace payroll {
namespace {

using testing::Company;
using testing::Entry;
using testing::HourlyEmployee;
using testing::Num;
using testing::Pay;
using testing::ThrowsPayrollErrorSaying;
using testing::Txt;

TEST(LoadEntry, AnOrdinaryEntryIsTakenAsStored) {
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  Num(in[GrossOverride], "500.00");
  // A department alone does not make a void: the flag stays blank here, so is_void must be false
  // and the void pay 0.
  in.VoidDepartment = "07";
  const LoadedEntry e = LoadEntry(in);
  EXPECT_FALSE(e.is_void);
  EXPECT_EQ(e.fields, in.InputFields);
  EXPECT_EQ(e.employee_number, "1001");
  EXPECT_EQ(e.void_regular_pay, 0.0f);
}

TEST(LoadEntry, AVoidNegatesItsAmountsAndCarriesItsPayAsSingles) {
  PayInputRecord in = Entry();
  in.VoidFlag = "1";
  in.VoidDepartment = "12";
  Num(in[RegularHours1], "40");
  // In a void the rate fields hold binary pay amounts: three blanks, then the four bytes of a
  // single, filling the seven characters. The same float literals are expected back exactly, since
  // they are only encoded and decoded.
  in[RateThisPay1] = "   " + EncodeSingle(400.10f);
  in[NewRate1] = "   " + EncodeSingle(75.00f);
  in[RateThisPay2] = "   " + EncodeSingle(0.0f);
  Num(in[BonusPercent], "5");
  Num(in[BonusBase], "2000.00");
  Num(in[Tips], "12.5");
  Num(in[GrossOverride], "500.00");
  Num(in[FederalOverride], "-3.10");
  Txt(in[FrequencyOverride], "W");
  Txt(in[ChequeCodeOverride], "VD");
  Num(in[SortNumber], "3");

  const LoadedEntry e = LoadEntry(in);
  EXPECT_TRUE(e.is_void);
  EXPECT_EQ(e.void_department, "12");
  EXPECT_EQ(e.void_regular_pay, 400.10f);
  EXPECT_EQ(e.void_overtime_pay, 75.00f);
  EXPECT_EQ(e.void_double_time_pay, 0.0f);

  struct Want {
    InputField field;
    const char* text;
  };
  // Negated amounts lose trailing zeros and field padding, and a blank stands where a minus would:
  // "2000.00" gives "-2000" and "-3.10" gives " 3.1".
  const Want want[] = {
      // Negated, as decimal text; a blank amount becomes " 0", in force.
      {BonusBase, "-2000"}, {Tips, "-12.5"}, {Meals, " 0"},
      {GrossOverride, "-500"}, {FederalOverride, " 3.1"}, {FicaOverride, " 0"},
      {StateOverride, " 0"}, {SdiOverride, " 0"}, {Deduction1Override, " 0"},
      {Deduction2Override, " 0"}, {Deduction3Override, " 0"}, {Deduction4Override, " 0"},
      // Everything else as stored.
      {RegularHours1, "    40"}, {BonusPercent, "     5"}, {FrequencyOverride, "W"},
      {ChequeCodeOverride, "VD  "}, {SortNumber, "    3"}, {RegularHours2, "      "},
      {NewRate2, "       "},
  };
  for (const Want& w : want) EXPECT_EQ(e[w.field], w.text) << PRE[w.field].name;
  EXPECT_EQ(e[RateThisPay1], in[RateThisPay1]);
}

TEST(LoadEntry, AFieldOfTheWrongWidthIsRefused) {
  PayInputRecord in = Entry();
  // Assigned directly because Num would pad the number to the field's width.
  in[Tips] = "12.50";
  EXPECT_TRUE(ThrowsPayrollErrorSaying(
      err::kBadFileData, "Employee 1001: pay input field Tips holds 5 characters instead of 8",
      [&] { LoadEntry(in); }));
}

TEST(UpdateEmployeeAfterPay, NothingChangesWithoutMasterChanged) {
  EmployeeRecord e = HourlyEmployee();
  Txt(e.PayFrequency, " ");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  // Differs from the employee's 10.00, so a rate for this pay leaking into the record would fail
  // the comparison.
  Num(in[RateThisPay1], "12.00");
  Txt(in[ChequeCodeOverride], "BON");
  Txt(in[FrequencyOverride], "B");
  const ComputedPay p = Pay(e, in);
  ASSERT_FALSE(p.result.master_changed);
  EXPECT_EQ(UpdateEmployeeAfterPay(e, LoadEntry(in), p.result, Company()), e);
}

TEST(UpdateEmployeeAfterPay, KeepsThePermanentChangesOnly) {
  EmployeeRecord e = HourlyEmployee();
  Txt(e.PayFrequency, " ");
  Num(e.PayRate2, "15.00");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  Num(in[RateThisPay1], "12.00");
  in[NewRate1] = "11.0   ";  // stored as entered, not re-formatted
  Num(in[NewRate2], "16.5");
  Txt(in[ChequeCodeOverride], "BON");
  Txt(in[FrequencyOverride], "B");
  Txt(in[StatusCode], "T");
  // Loaded once and kept, so that the pay and the update work from the same entry.
  const LoadedEntry entry = LoadEntry(in);
  const ComputedPay p = ComputePay(e, BlankYtdRecord(), entry, Company());
  ASSERT_TRUE(p.result.master_changed);
  EXPECT_EQ(p.employee.PayRate2, "   16.5");  // slot 2 paid at its new rate

  const EmployeeRecord stored = UpdateEmployeeAfterPay(e, entry, p.result, Company());
  EmployeeRecord want = e;
  want.PayRate1 = "11.0   ";
  want.PayRate2 = "   16.5";
  // The period-ending date without its slashes, not the pay date 04/07/1989.
  want.RateChangeDate = "03311989";
  want.TerminationDate = "03311989";
  want.Balance3 = "       0";
  want.Balance4 = "       0";
  EXPECT_EQ(stored, want);  // frequency, cheque code and this pay's rate are dropped
}

TEST(UpdateEmployeeAfterPay, OnlyTTerminates) {
  EmployeeRecord e = HourlyEmployee();
  PayInputRecord in = Entry();
  Txt(in[StatusCode], "X");
  const ComputedPay p = Pay(e, in);
  const EmployeeRecord stored = UpdateEmployeeAfterPay(e, LoadEntry(in), p.result, Company());
  EXPECT_EQ(stored.TerminationDate, e.TerminationDate);
}

TEST(UpdateEmployeeAfterPay, ADateThatIsNotMmDdYyyyIsRefused) {
  EmployeeRecord e = HourlyEmployee();
  PayInputRecord in = Entry();
  // A termination needs a date to store, so the update has to read the period-ending date.
  Txt(in[StatusCode], "T");
  const ComputedPay p = Pay(e, in);
  // An unpadded month, a two-digit year, nothing at all, and a text of the right length with wrong
  // separators and a letter.
  for (const char* date : {"3/31/1989", "03/31/89", "", "03-3X-1989"}) {
    CommonBlock common = Company();
    common.PeriodEndingDate = date;
    EXPECT_TRUE(ThrowsPayrollErrorSaying(
        err::kBadInput,
        std::string("Employee 1001: the period-ending date \"") + date + "\" is not MM/DD/YYYY",
        [&] { UpdateEmployeeAfterPay(e, LoadEntry(in), p.result, common); }));
  }
  // The same entry and pay with a well-formed date go through, which pins the refusals above on
  // the date alone.
  CommonBlock common = Company();
  common.PeriodEndingDate = "12/15/1989";
  EXPECT_EQ(UpdateEmployeeAfterPay(e, LoadEntry(in), p.result, common).TerminationDate,
            "12151989");
}

}  // namespace
}  // namespace payroll
