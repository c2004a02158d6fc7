#include <gtest/gtest.h>

#include <vector>

#include "files/encoding.h"
#include "frame/numbers.h"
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

TEST(ComputePay, WorkedWeeklyPay) {
  EmployeeRecord e = HourlyEmployee();
  Num(e.PayRate1, "12.50");
  Num(e.Exemptions, "2");
  Num(e.Deduction1, "25.00");
  Num(e.Deduction2, "10.00");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");

  const PayResult r = Pay(e, in).result;
  EXPECT_EQ(r.regular_pay, 500.00);
  EXPECT_EQ(r.gross_pay, 500.00);
  EXPECT_EQ(r.withholding_wages, 500.00);
  // Two exemptions take 2 x 38.46 = 76.92 off the wages, leaving 423.08, which is 45.08 above the
  // 378.00 where the 28% band starts.
  EXPECT_EQ(r.federal_tax, 66.17);  // 53.55 + 28% of 45.08
  EXPECT_EQ(r.state_tax, 17.65);    // 1,021.58 a year over 52, less 2.00 credit
  // FICA is 7.51% of the 500.00 gross and SDI, on the next line, 0.9% of it.
  EXPECT_EQ(r.fica_tax, 37.55);
  EXPECT_EQ(r.sdi_tax, 4.50);
  EXPECT_EQ(r.deduction_1, 25.00);
  EXPECT_EQ(r.deduction_2, 10.00);
  EXPECT_EQ(r.total_deductions, 35.00);
  // 500.00 less taxes of 66.17 + 17.65 + 37.55 + 4.50 = 125.87 and deductions of 35.00.
  EXPECT_EQ(r.net_pay, 339.13);
  EXPECT_EQ(r.futa_wages, 500.00);
  EXPECT_EQ(r.sui_wages, 500.00);
  EXPECT_EQ(r.pay_frequency, Frequency::Weekly);
  EXPECT_EQ(r.cheque_code, "GEN ");
  EXPECT_EQ(r.pay_rate_1, 12.50);
  EXPECT_EQ(r.regular_hours, 40);
  EXPECT_EQ(r.employee_number, "1001");
  EXPECT_FALSE(r.master_changed);
}

// Runs slot 1 alone through the rate types and frequencies. An hourly slot pays rate x hours,
// times 1.5 for overtime and 2 for double time. A salaried slot pays the whole rate as regular pay
// even with no hours entered, and turns the salary into an hourly figure only for the extra hours:
// over 40 hours weekly, 80 bi-weekly and 2,080 annually, so 1600.00 x 4 x 1.5 / 80 = 120.00.
TEST(ComputePay, SlotPayByRateTypeAndFrequency) {
  struct Case {
    const char* type;
    const char* frequency;
    const char* rate;
    const char* regular_hours;
    const char* overtime_hours;
    const char* double_time_hours;
    double regular, overtime, double_time;
  };
  // The semi-monthly and monthly factors, 1.5 and 2 over 86.66 and 173.33
  // hours, as the singles the pay multiplies by.
  const auto single = [](float factor) { return static_cast<double>(factor); };
  // In the 10.333 row the raw amounts are 30.999, 15.4995 and 20.666. Rounding each gives 31.00,
  // 15.50 and 20.67, which add up to 67.17; rounding only their sum of 67.1645 would give 67.16.
  const Case cases[] = {
      {"H", "W", "10.00", "40", "5", "2", 400.00, 75.00, 40.00},
      // Hourly amounts are rounded to cents, each on its own.
      {"H", "W", "10.333", "3", "1", "1", 31.00, 15.50, 20.67},
      {"H", "D", "10.00", "8", "2", "1", 80.00, 30.00, 20.00},
      // Salaried: the rate is the period's salary; overtime not rounded.
      {"S", "B", "1600.00", "", "4", "", 1600.00, 120.00, 0},
      {"S", "W", "800.00", "", "2", "1", 800.00, 60.00, 40.00},
      {"S", "A", "52000", "", "10", "", 52000.00, 375.00, 0},
      // Semi-monthly and monthly: salary x hours x the factor, not rounded.
      {"S", "S", "1733.20", "", "4", "2", 1733.20, 1733.20 * 4 * single(0.017309023f),
       1733.20 * 2 * single(0.0230786974f)},
      {"S", "M", "3466.40", "", "4", "2", 3466.40, 3466.40 * 4 * single(0.0086540125f),
       3466.40 * 2 * single(0.0115386833f)},
      // Daily salary: no overtime or double time whatever the hours.
      {"S", "D", "200.00", "", "5", "5", 200.00, 0, 0},
  };
  for (const Case& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    Txt(e.RateType1, c.type);
    Txt(e.PayFrequency, c.frequency);
    Num(e.PayRate1, c.rate);
    // A fresh entry for each case keeps the hours of one row from leaking into the next.
    PayInputRecord in = Entry();
    Num(in[RegularHours1], c.regular_hours);
    Num(in[OvertimeHours1], c.overtime_hours);
    Num(in[DoubleTimeHours1], c.double_time_hours);
    const PayResult r = Pay(e, in).result;
    const std::string what = std::string(c.type) + " " + c.frequency + " " + c.rate;
    // Some expected values are products of several doubles, so these three checks allow a few
    // units in the last place instead of demanding identical bits.
    EXPECT_DOUBLE_EQ(r.regular_pay, c.regular) << what;
    EXPECT_DOUBLE_EQ(r.overtime_pay, c.overtime) << what;
    EXPECT_DOUBLE_EQ(r.double_time_pay, c.double_time) << what;
    // Gross is rounded once, on the sum, so the unrounded semi-monthly and monthly amounts reach
    // it with their fractions intact.
    EXPECT_EQ(r.gross_pay, RoundCents(c.regular + c.overtime + c.double_time)) << what;
  }
}

TEST(ComputePay, SemiMonthlyFactorsAreTheSinglePrecisionLiterals) {
  // 2 / 86.66 as a single is one unit above the literal 0.0230786974 as a
  // single; the pay follows the literal.
  EmployeeRecord e = HourlyEmployee();
  Txt(e.RateType1, "S");
  Txt(e.PayFrequency, "S");
  Num(e.PayRate1, "1733.20");
  PayInputRecord in = Entry();
  Num(in[DoubleTimeHours1], "2");
  const double pay = Pay(e, in).result.double_time_pay;
  EXPECT_EQ(pay, 1733.20 * 2 * static_cast<double>(0.0230786974f));
  // The two factors are less than 0.000000002 apart, some 0.0000065 on this pay. Both come to
  // 80.00 in cents, so only the exact, unrounded amount can tell which factor was used.
  EXPECT_NE(pay, 1733.20 * 2 * static_cast<double>(static_cast<float>(2 / 86.66)));
}

TEST(ComputePay, BothSlotsAddUp) {
  EmployeeRecord e = HourlyEmployee();
  Txt(e.RateType2, "S");
  Num(e.PayRate2, "500.00");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  Num(in[OvertimeHours1], "1");
  // Slot 2 is salaried, so its 20 hours do not prorate the 500.00: regular pay is 10.00 x 40 +
  // 500.00 = 900.00. The hours still count in the total of 60.
  Num(in[RegularHours2], "20");
  Num(in[OvertimeHours2], "4");
  const PayResult r = Pay(e, in).result;
  EXPECT_EQ(r.regular_pay, 900.00);
  EXPECT_EQ(r.overtime_pay, 15.00 + 75.00);  // 500 x 4 x 1.5 / 40
  EXPECT_EQ(r.regular_hours, 60);
  EXPECT_EQ(r.overtime_hours, 5);
  EXPECT_EQ(r.gross_pay, 990.00);
  EXPECT_EQ(r.pay_rate_2, 500.00);
}

TEST(ComputePay, ARateTypeOtherThanHOrSEarnsNothing) {
  EmployeeRecord e = HourlyEmployee();
  // The stock rate and the 40 hours stay in place, so the zero can come only from the rate type.
  // The zero net pay also shows that no tax is taken when nothing is earned.
  Txt(e.RateType1, " ");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  const PayResult r = Pay(e, in).result;
  EXPECT_EQ(r.gross_pay, 0);
  EXPECT_EQ(r.net_pay, 0);
}

// Three rates can apply to slot 1, in this order: the one entered for this pay, the new rate, the
// stored rate. Only a new rate marks the employee for an update, because only it is meant to
// outlast the pay.
TEST(ComputePay, RateForThisPayAgainstNewRate) {
  struct Case {
    const char* this_pay;
    const char* new_rate;
    double paid;
    const char* rate_in_memory;
    bool master_changed;
  };
  const Case cases[] = {
      {"", "", 400.00, "  10.00", false},
      {"12.00", "", 480.00, "  12.00", false},  // for this pay only: no write-back
      {"", "11.00", 440.00, "  11.00", true},
      {"12.00", "11.00", 480.00, "  12.00", true},  // this pay's rate wins for the pay
  };
  for (const Case& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    PayInputRecord in = Entry();
    Num(in[RegularHours1], "40");
    Num(in[RateThisPay1], c.this_pay);
    Num(in[NewRate1], c.new_rate);
    const ComputedPay p = Pay(e, in);
    const std::string what = std::string("'") + c.this_pay + "' '" + c.new_rate + "'";
    EXPECT_EQ(p.result.regular_pay, c.paid) << what;
    // All rows have 40 regular hours, so dividing the pay by 40 gives back the rate used, as in
    // 480.00 / 40 = 12.00.
    EXPECT_EQ(p.result.pay_rate_1, c.paid / 40) << what;
    EXPECT_EQ(p.employee.PayRate1, c.rate_in_memory) << what;
    EXPECT_EQ(p.result.master_changed, c.master_changed) << what;
    // The change date follows the new rate, not the rate paid. The last row pays 12.00 for this
    // cheque but still gets the date, since 11.00 was entered as the new rate.
    EXPECT_EQ(p.employee.RateChangeDate, IsBlank(c.new_rate) ? "        " : "03311989") << what;
  }
}

// With rate type U in slot 2, its rate becomes an amount per hour worked in slot 1. That amount is
// added to gross, so it is taxed, and is taken off again as deduction 4.
TEST(ComputePay, UnionAmountIsPaidAndDeductedAgain) {
  EmployeeRecord plain = HourlyEmployee();
  EmployeeRecord member = plain;
  Txt(member.RateType2, "U");
  Num(member.PayRate2, "1.25");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  Num(in[RegularHours2], "8");  // slot 2 is not paid from rates for a union member

  const PayResult u = Pay(member, in).result;
  // 1.25 x 40 hours from slot 1. The 8 hours in slot 2 add nothing; counting them would give
  // 60.00.
  EXPECT_EQ(u.union_amount, 50.00);
  EXPECT_EQ(u.regular_pay, 400.00);
  EXPECT_EQ(u.gross_pay, 450.00);
  EXPECT_EQ(u.deduction_4, 50.00);
  EXPECT_EQ(u.pay_rate_2, 1.25);

  // Against the same hours without union: net pay moves only by the taxes.
  PayInputRecord slot1_only = Entry();
  Num(slot1_only[RegularHours1], "40");
  const PayResult p = Pay(plain, slot1_only).result;
  const double tax_u = u.federal_tax + u.fica_tax + u.state_tax + u.sdi_tax;
  const double tax_p = p.federal_tax + p.fica_tax + p.state_tax + p.sdi_tax;
  EXPECT_GT(tax_u, tax_p);
  // The union amount goes in and out again, so it cancels in net pay. A small tolerance is needed
  // because both sides are differences of doubles.
  EXPECT_NEAR(u.net_pay - p.net_pay, -(tax_u - tax_p), 1e-9);

  // Hours of all three kinds count; an entered amount replaces the hours.
  Num(in[OvertimeHours1], "2");
  Num(in[DoubleTimeHours1], "2");
  // 40 + 2 + 2 = 44 hours x 1.25.
  EXPECT_EQ(Pay(member, in).result.union_amount, 55.00);
  Num(in[Deduction4Override], "60.00");
  const PayResult entered = Pay(member, in).result;
  EXPECT_EQ(entered.union_amount, 60.00);
  EXPECT_EQ(entered.deduction_4, 60.00);

  // The union amount is deduction 4 before its balance counts it down.
  Num(member.Balance4, "30.00");
  const PayResult owed = Pay(member, in).result;
  EXPECT_EQ(owed.union_amount, 60.00);
  EXPECT_EQ(owed.deduction_4, 30.00);
  EXPECT_EQ(owed.new_balance_4, 0);
}

// A new union rate waits for the next pay, unlike a new rate in slot 1, which pays at once. This
// pay still uses 1.25 x 40 = 50.00, and master_changed is what tells the caller that 1.50 has to
// be stored.
TEST(ComputePay, UnionNewRateIsForLaterPays) {
  EmployeeRecord e = HourlyEmployee();
  Txt(e.RateType2, "U");
  Num(e.PayRate2, "1.25");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  Num(in[NewRate2], "1.50");
  Num(in[RateThisPay2], "9.99");  // not a union rate: ignored
  const ComputedPay p = Pay(e, in);
  EXPECT_EQ(p.result.union_amount, 50.00);
  EXPECT_EQ(p.result.pay_rate_2, 1.25);
  EXPECT_TRUE(p.result.master_changed);

  // The update works from the employee as it was before the pay, and the new rate reaches it
  // through the entry. The result cannot supply it, as its pay_rate_2 is still 1.25.
  const EmployeeRecord stored =
      UpdateEmployeeAfterPay(e, LoadEntry(in), p.result, Company());
  EXPECT_EQ(stored.PayRate2, "   1.50");
  EXPECT_EQ(stored.RateChangeDate, "03311989");
}

// An entered gross replaces the sum of the slots but does not change the slot amounts. When no
// regular pay was worked out, regular pay shows the gross instead.
TEST(ComputePay, GrossEnteredForThePay) {
  struct Case {
    const char* regular_hours;
    const char* overtime_hours;
    const char* gross;
    double regular, overtime, gross_pay;
  };
  // Regular and overtime need not add up to gross. With 5 overtime hours alone, both show 75.00
  // and the gross is 75.00, not 150.00; with 40 hours and an entered 500.00, regular stays at
  // 400.00.
  const Case cases[] = {
      {"40", "", "500.00", 400.00, 0, 500.00},  // the slot amounts are still worked out
      {"", "5", "", 75.00, 75.00, 75.00},       // only overtime: regular shows gross
      {"", "5", "500.00", 500.00, 75.00, 500.00},
      {"", "", "250", 250.00, 0, 250.00},
  };
  for (const Case& c : cases) {
    PayInputRecord in = Entry();
    Num(in[RegularHours1], c.regular_hours);
    Num(in[OvertimeHours1], c.overtime_hours);
    Num(in[GrossOverride], c.gross);
    const PayResult r = Pay(HourlyEmployee(), in).result;
    EXPECT_EQ(r.regular_pay, c.regular) << c.gross;
    EXPECT_EQ(r.overtime_pay, c.overtime) << c.gross;
    EXPECT_EQ(r.gross_pay, c.gross_pay) << c.gross;
  }
}

TEST(ComputePay, BonusIsNotRounded) {
  PayInputRecord in = Entry();
  Num(in[BonusBase], "2000.00");
  Num(in[BonusPercent], "5");
  EXPECT_EQ(Pay(HourlyEmployee(), in).result.bonus_pay, 100.00);

  Num(in[BonusBase], "333.33");
  Num(in[BonusPercent], "3.3");
  const PayResult r = Pay(HourlyEmployee(), in).result;
  // The expected value repeats the order base x percent / 100, because another order could differ
  // in the last bit and fail the exact comparison.
  EXPECT_EQ(r.bonus_pay, 333.33 * 3.3 / 100);  // 10.99989
  EXPECT_EQ(r.gross_pay, 11.00);
  EXPECT_EQ(r.regular_pay, 333.33 * 3.3 / 100);  // regular shows the unrounded gross
}

TEST(ComputePay, TipsAndMealsAreInGrossButNotPaidOut) {
  EmployeeRecord e = HourlyEmployee();
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  const PayResult base = Pay(e, in).result;
  Num(in[Tips], "100.00");
  const PayResult tipped = Pay(e, in).result;
  // The whole 100.00 raises gross and withholding wages, and FICA is worked on 500.00 instead of
  // 400.00.
  EXPECT_EQ(tipped.gross_pay, base.gross_pay + 100);
  EXPECT_EQ(tipped.withholding_wages, base.withholding_wages + 100);
  EXPECT_EQ(tipped.fica_tax, RoundCents(500 * 0.0751));
  EXPECT_EQ(tipped.tips, 100.00);
  const double dtax = (tipped.federal_tax + tipped.fica_tax + tipped.state_tax + tipped.sdi_tax) -
                      (base.federal_tax + base.fica_tax + base.state_tax + base.sdi_tax);
  // Tips are taken out again before net pay, so having them lowers net pay by exactly the extra
  // taxes.
  EXPECT_NEAR(tipped.net_pay - base.net_pay, -dtax, 1e-9);

  // An empty text blanks the tips from the step before, so that the gross of 450.00 is 400.00 in
  // wages and 50.00 in meals.
  Num(in[Tips], "");
  Num(in[Meals], "50.00");
  const PayResult fed = Pay(e, in).result;
  EXPECT_EQ(fed.gross_pay, 450.00);
  EXPECT_EQ(fed.fica_tax, RoundCents(400 * 0.0751));  // meals are out of FICA
  EXPECT_EQ(fed.sdi_tax, RoundCents(450 * 0.009));
  EXPECT_EQ(fed.futa_wages, 400.00);
  EXPECT_EQ(fed.sui_wages, 450.00);
  // Net pay starts from 400.00, the gross without the meals, although income tax and SDI were
  // worked on more than that.
  EXPECT_EQ(fed.net_pay,
            RoundCents(400 - fed.federal_tax - fed.fica_tax - fed.state_tax - fed.sdi_tax));
}

// A blank override leaves the standing deduction in force, and an entered one replaces it for this
// pay. Fractions of a cent are kept in the deductions and disappear only when net pay is rounded.
TEST(ComputePay, DeductionsStandingOrEnteredAndNotRounded) {
  EmployeeRecord e = HourlyEmployee();
  Num(e.Deduction1, "10.00");
  Num(e.Deduction2, "20.00");
  Num(e.Deduction3, "30.00");
  Num(e.Deduction4, "40.00");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  Num(in[Deduction2Override], "2.505");
  // An entered zero is not a blank: it stops the standing 30.00 for this pay.
  Num(in[Deduction3Override], "0");
  const PayResult r = Pay(e, in).result;
  EXPECT_EQ(r.deduction_1, 10.00);
  EXPECT_EQ(r.deduction_2, 2.505);
  EXPECT_EQ(r.deduction_3, 0);
  EXPECT_EQ(r.deduction_4, 40.00);
  EXPECT_EQ(r.total_deductions, 10.00 + 2.505 + 0 + 40.00);
  EXPECT_EQ(r.net_pay, RoundCents(400 - r.federal_tax - r.fica_tax - r.state_tax - r.sdi_tax -
                                  52.505));
}

TEST(ComputePay, BalancesCountDownTowardsZero) {
  struct Case {
    const char* what;
    const char* deduction;  // Deduction3, standing
    const char* balance;    // Balance3
    const char* entered;    // Deduction3Override
    double taken, new_balance;
    const char* balance_text;  // Balance3 as the register shows it
    // The standing deduction is cleared only when its balance ends at zero. An amount entered for
    // one pay does not overwrite it: with 20 entered, 50.00 stays stored for the next pay.
    const char* stored_deduction;
    const char* stored_balance;
  };
  const Case cases[] = {
      {"cut to the balance", "50.00", "30.00", "", 30.00, 0, "       0", "   0.00", "       0"},
      {"negative, cut", "-50.00", "-30.00", "", -30.00, 0, "       0", "   0.00", "       0"},
      {"stays above", "50.00", "100.00", "", 50.00, 50.00, "      50", "  50.00", "      50"},
      {"lands on zero", "50.00", "50.00", "", 50.00, 0, "       0", "   0.00", "       0"},
      {"moves away from zero", "50.00", "-30.00", "", 50.00, -80.00, "     -80", "  50.00",
       "     -80"},
      {"entered amount", "50.00", "100.00", "20", 20.00, 80.00, "      80", "  50.00",
       "      80"},
      {"entered amount crossing", "50.00", "100.00", "120", 100.00, 0, "       0", "   0.00",
       "       0"},
  };
  for (const Case& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    Num(e.Deduction3, c.deduction);
    Num(e.Balance3, c.balance);
    PayInputRecord in = Entry();
    Num(in[RegularHours1], "40");
    Num(in[Deduction3Override], c.entered);
    const ComputedPay p = Pay(e, in);
    EXPECT_EQ(p.result.deduction_3, c.taken) << c.what;
    EXPECT_EQ(p.result.new_balance_3, c.new_balance) << c.what;
    EXPECT_EQ(p.employee.Balance3, c.balance_text) << c.what;
    // A balance that plays no part in the pay is left as it was in the record in force. The
    // update, checked below, writes it out as the number 0.
    EXPECT_EQ(p.employee.Balance4, e.Balance4) << c.what;
    EXPECT_TRUE(p.result.master_changed) << c.what;

    const EmployeeRecord stored = UpdateEmployeeAfterPay(e, LoadEntry(in), p.result, Company());
    // A zero balance means that no balance is kept, and a deduction without one goes on at every
    // pay. Clearing the deduction together with its balance is therefore what ends a loan that has
    // been paid off.
    EXPECT_EQ(stored.Deduction3, c.stored_deduction) << c.what;
    EXPECT_EQ(stored.Balance3, c.stored_balance) << c.what;
    EXPECT_EQ(stored.Balance4, "       0") << c.what;
    EXPECT_EQ(stored.Deduction4, e.Deduction4) << c.what;
  }
}

// The two balances work independently. Deduction 4 is cut from 25.00 to the 10.00 left on its
// balance, while deduction 3, which has none, is taken in full.
TEST(ComputePay, Balance4AloneAndNoBalance) {
  EmployeeRecord e = HourlyEmployee();
  Num(e.Deduction3, "5.00");
  Num(e.Deduction4, "25.00");
  Num(e.Balance4, "10.00");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  ComputedPay p = Pay(e, in);
  EXPECT_EQ(p.result.deduction_3, 5.00);
  EXPECT_EQ(p.result.deduction_4, 10.00);
  EXPECT_EQ(p.result.new_balance_4, 0);
  EXPECT_EQ(p.employee.Balance3, e.Balance3);  // no balance kept for deduction 3
  EXPECT_EQ(p.employee.Balance4, "       0");
  EXPECT_TRUE(p.result.master_changed);
  const EmployeeRecord stored = UpdateEmployeeAfterPay(e, LoadEntry(in), p.result, Company());
  EXPECT_EQ(stored.Deduction3, e.Deduction3);  // Balance3 was 0: deduction 3 goes on
  EXPECT_EQ(stored.Deduction4, "   0.00");

  // With the balance blank, the same deduction is open-ended: all 25.00 is taken and there is
  // nothing to write back.
  Num(e.Balance4, "");
  p = Pay(e, in);
  EXPECT_EQ(p.result.deduction_4, 25.00);
  EXPECT_FALSE(p.result.master_changed);
}

TEST(ComputePay, ABalanceTooWideForItsFieldStopsThePay) {
  EmployeeRecord e = HourlyEmployee();
  Num(e.Deduction3, "100.00");
  Num(e.Balance3, "12000.55");  // 11,900.55 fits its 8 characters without the blank
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  EXPECT_EQ(Pay(e, in).employee.Balance3, "11900.55");
  // This balance fills its 8 characters exactly and is valid as entered. Taking 100.00 moves it
  // further from zero and adds a digit, so the pay stops instead of storing a shortened number.
  Num(e.Balance3, "-9999.99");  // -10,099.99 does not fit
  EXPECT_TRUE(ThrowsPayrollErrorSaying(
      err::kOverflow, "Employee 1001: Balance3 of -10099.99 does not fit its 8-character field",
      [&] { Pay(e, in); }));
}

// The withholding follows the lowered wages. Weekly, single, no exemptions,
// so the federal A is the wages and the state's annual wages are 52 x W less
// the 1,966 standard deduction:
//   wages   federal                            state (annual tax / 52)
//   500.00  53.55 + 28% x (500 - 378) = 87.71  Y 26,000, A 24,034:
//                                              684.62 + 8% x 4,212 = 1,021.58; 19.65
//   400.00  53.55 + 28% x 22 = 59.71           Y 20,800, A 18,834:
//                                              351.98 + 6% x 4,556 = 625.34; 12.03
//   450.00  53.55 + 28% x 72 = 73.71           Y 23,400, A 21,434:
//                                              684.62 + 8% x 1,612 = 813.58; 15.65
//   350.00  15% x (350 - 21) = 49.35           Y 18,200, A 16,234:
//                                              351.98 + 6% x 1,956 = 469.34; 9.03
//     0.00  0                                  0
//   470.00  53.55 + 28% x 92 = 79.31           Y 24,440, A 22,474:
//                                              684.62 + 8% x 2,652 = 896.78; 17.25
TEST(ComputePay, Deduction401LowersWithholdingWagesOnly) {
  // Each row gives the names and amounts of deductions 3 and 4 and the wages they leave for
  // federal and state tax. The digits 401 count wherever they stand in the name, as in PLAN 401.
  struct Case {
    const char* name3;
    const char* name4;
    const char* d3;
    const char* d4;
    double wages, federal, state;
    // The default lets rows without a balance leave out this last value.
    const char* balance3 = "";
  };
  const Case cases[] = {
      {"LOAN", "ADVANCE", "100.00", "50.00", 500.00, 87.71, 19.65},
      {"401K", "ADVANCE", "100.00", "50.00", 400.00, 59.71, 12.03},
      {"LOAN", "PLAN 401", "100.00", "50.00", 450.00, 73.71, 15.65},
      {"401K", "401(B)", "100.00", "50.00", 350.00, 49.35, 9.03},
      {"401K", "ADVANCE", "600.00", "", 0.0, 0, 0},  // larger than gross: 0, not negative
      // The plan takes what the balance left of the deduction, not the standing amount.
      {"401K", "ADVANCE", "100.00", "", 470.00, 79.31, 17.25, "30.00"},
  };
  for (const Case& c : cases) {
    CommonBlock common = Company();
    // Both names contain 401 and both deductions are 10.00. If they counted as plans, the first
    // row would show wages of 480.00 instead of 500.00.
    common.DeductionName1 = "401 NOT HERE";  // deductions 1 and 2 are never 401 plans
    common.DeductionName2 = "401 NOR HERE";
    common.DeductionName3 = c.name3;
    common.DeductionName4 = c.name4;
    EmployeeRecord e = HourlyEmployee();
    Num(e.Deduction1, "10.00");
    Num(e.Deduction2, "10.00");
    Num(e.Deduction3, c.d3);
    Num(e.Deduction4, c.d4);
    Num(e.Balance3, c.balance3);
    PayInputRecord in = Entry();
    // 50 regular hours at 10.00 make the 500.00 gross that the rows start from.
    Num(in[RegularHours1], "50");
    const PayResult r = Pay(e, in, BlankYtdRecord(), common).result;
    EXPECT_EQ(r.withholding_wages, c.wages) << c.name3 << " " << c.name4;
    EXPECT_EQ(r.federal_tax, c.federal) << c.wages;
    EXPECT_EQ(r.state_tax, c.state) << c.wages;
    EXPECT_EQ(r.fica_tax, RoundCents(500 * 0.0751));  // FICA and SDI on the full gross
    EXPECT_EQ(r.sdi_tax, 4.50);
  }
}

// The contractor flag outranks every other source of tax. Fixed, additional and entered amounts
// are all filled in here, and none of them is withheld.
TEST(ComputePay, ContractorHasNoWithholdingAtAll) {
  EmployeeRecord e = HourlyEmployee();
  Txt(e.ContractorFlag, "1");
  Num(e.FixedFederalTax, "20.00");
  Num(e.ExtraStateTax, "5.00");
  Num(e.Deduction1, "15.00");
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  Num(in[FederalOverride], "30.00");
  Num(in[FicaOverride], "10.00");
  Num(in[StateOverride], "8.00");
  Num(in[SdiOverride], "2.00");
  const PayResult r = Pay(e, in).result;
  EXPECT_TRUE(r.contractor);
  EXPECT_EQ(r.gross_pay, 400.00);
  EXPECT_EQ(r.federal_tax, 0);
  EXPECT_EQ(r.fica_tax, 0);
  EXPECT_EQ(r.state_tax, 0);
  EXPECT_EQ(r.sdi_tax, 0);
  EXPECT_EQ(r.futa_wages, 0);
  EXPECT_EQ(r.sui_wages, 0);
  // Ordinary deductions still apply to a contractor: 400.00 - 15.00.
  EXPECT_EQ(r.net_pay, 385.00);
}

TEST(ComputePay, EnteredTaxesReplaceTheTables) {
  EmployeeRecord e = HourlyEmployee();
  PayInputRecord in = Entry();
  Num(in[RegularHours1], "40");
  Num(in[FederalOverride], "1.11");
  Num(in[FicaOverride], "2.22");
  Num(in[StateOverride], "3.33");
  // A zero counts as entered, so no SDI is taken; a blank would have given 400.00 x 0.9% = 3.60.
  Num(in[SdiOverride], "0");
  const PayResult r = Pay(e, in).result;
  EXPECT_EQ(r.federal_tax, 1.11);
  EXPECT_EQ(r.fica_tax, 2.22);
  EXPECT_EQ(r.state_tax, 3.33);
  EXPECT_EQ(r.sdi_tax, 0);
  // 400.00 less 1.11 + 2.22 + 3.33 = 6.66.
  EXPECT_EQ(r.net_pay, 393.34);
}

// Each year-to-date figure sits just under its yearly limit, so this pay may add only the
// remainder. FICA stops at 3,604.80 in tax and SDI at 197.10, where 1,000.00 would otherwise bring
// 75.10 and 9.00. The FUTA and SUI figures are wages, and both stop at 7,000.00.
TEST(ComputePay, CapsReachedWithinThePay) {
  YtdRecord y = BlankYtdRecord();
  Num(y.FicaYtd, "3600");
  Num(y.SdiYtd, "190");
  Num(y.FutaWagesYtd, "6500");
  Num(y.SuiWagesYtd, "6900");
  PayInputRecord in = Entry();
  Num(in[GrossOverride], "1000.00");
  const PayResult r = Pay(HourlyEmployee(), in, y).result;
  EXPECT_EQ(r.fica_tax, 4.80);
  EXPECT_EQ(r.sdi_tax, 7.10);
  EXPECT_EQ(r.futa_wages, 500.00);
  EXPECT_EQ(r.sui_wages, 100.00);
  EXPECT_EQ(r.net_pay, RoundCents(1000 - r.federal_tax - 4.80 - r.state_tax - 7.10));
}

// The frequency entered for the pay comes first, then the employee's own, then the company's pay
// cycle. A trailing blank in the cycle does no harm.
TEST(ComputePay, PayFrequencyResolution) {
  struct Case {
    const char* employee;
    const char* cycle;
    const char* entered;  // FrequencyOverride
    Frequency expected;
  };
  const Case cases[] = {
      {"W", "M", "", Frequency::Weekly},
      {" ", "M", "", Frequency::Monthly},  // blank: the company's pay cycle
      {" ", "B ", "", Frequency::BiWeekly},
      {"W", "M", "A", Frequency::Annual},  // entered for the pay wins
      {" ", "", "S", Frequency::SemiMonthly},
      {"D", "W", "", Frequency::Daily},
  };
  for (const Case& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    Txt(e.PayFrequency, c.employee);
    CommonBlock common = Company();
    common.PayCycle = c.cycle;
    PayInputRecord in = Entry();
    Txt(in[FrequencyOverride], c.entered);
    const ComputedPay p = Pay(e, in, BlankYtdRecord(), common);
    EXPECT_EQ(p.result.pay_frequency, c.expected) << c.employee << c.cycle << c.entered;
    // The record in force carries the frequency that was resolved, so code reading it after the
    // pay need not repeat the choice.
    EXPECT_EQ(p.employee.PayFrequency, std::string(1, FrequencyCode(c.expected)));
  }
}

// The first source that is not blank decides, even when its value is wrong: X on the employee is
// refused although the company cycle W would do. Lower case is refused too. The message names the
// source, so that the right field can be corrected.
TEST(ComputePay, AFrequencyOutsideTheSixStopsThePay) {
  struct Case {
    const char* employee;
    const char* cycle;
    const char* entered;
    const char* message;
  };
  const Case cases[] = {
      {"X", "W", "",
       "Employee 1001: pay frequency \"X\" (the employee's pay frequency) is not D, W, B, S, M "
       "or A"},
      {" ", "", "",
       "Employee 1001: pay frequency \"\" (the company's pay cycle) is not D, W, B, S, M or A"},
      {"W", "W", "w",
       "Employee 1001: pay frequency \"w\" (the frequency entered for this pay) is not D, W, B, "
       "S, M or A"},
  };
  for (const Case& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    Txt(e.PayFrequency, c.employee);
    Num(e.FixedFederalTax, "10.00");  // even with nothing to look up in a table
    Num(e.FixedStateTax, "5.00");
    CommonBlock common = Company();
    common.PayCycle = c.cycle;
    PayInputRecord in = Entry();
    Txt(in[FrequencyOverride], c.entered);
    EXPECT_TRUE(ThrowsPayrollErrorSaying(err::kBadInput, c.message,
                                         [&] { Pay(e, in, BlankYtdRecord(), common); }));
  }
}

TEST(ComputePay, ChequeCodeEnteredForThePay) {
  PayInputRecord in = Entry();
  EXPECT_EQ(Pay(HourlyEmployee(), in).result.cheque_code, "GEN ");
  Txt(in[ChequeCodeOverride], "BON");
  const ComputedPay p = Pay(HourlyEmployee(), in);
  // The code is padded to four characters. It applies to this cheque only, so the employee record
  // in force shows it but no update is asked for.
  EXPECT_EQ(p.result.cheque_code, "BON ");
  EXPECT_EQ(p.employee.ChequeCode, "BON ");
  EXPECT_FALSE(p.result.master_changed);
}

TEST(ComputePay, StatusCodeMakesTheUpdateRun) {
  // Nothing else is entered, so the status code alone must be what asks for the update.
  for (const char* code : {"T", "X"}) {
    PayInputRecord in = Entry();
    Txt(in[StatusCode], code);
    EXPECT_TRUE(Pay(HourlyEmployee(), in).result.master_changed) << code;
  }
}

// An entry that voids a pre-paid cheque of 500.00: regular 400.10 and
// overtime 75.00 as singles in the rate fields, federal 40.00, FICA 37.55.
PayInputRecord VoidEntry() {
  PayInputRecord in = Entry();
  in.VoidFlag = "1";
  in.VoidDepartment = "07";
  // In a void these rate fields carry amounts of pay in binary form: regular, overtime and, in
  // RateThisPay2, double time. Here 400.10 + 75.00 + 24.90 = 500.00, the entered gross. Code that
  // reads rates must therefore look at the void flag first.
  in[RateThisPay1] = "   " + EncodeSingle(400.10f);
  in[NewRate1] = "   " + EncodeSingle(75.00f);
  in[RateThisPay2] = "   " + EncodeSingle(24.90f);
  Num(in[GrossOverride], "500.00");
  Num(in[FederalOverride], "40.00");
  Num(in[FicaOverride], "37.55");
  return in;
}

// A void takes positive entered amounts and returns them with the sign turned, so that adding the
// result to running totals cancels the cheque. Nothing is looked up in the tables: a tax left
// blank in the entry is zero.
TEST(ComputePay, VoidTakesTheChequeBack) {
  EmployeeRecord e = HourlyEmployee();
  Num(e.Deduction1, "25.00");  // standing amounts do not apply: every override is in force
  Num(e.ExtraFederalTax, "5.00");
  Txt(e.Department, "03");
  const ComputedPay p = Pay(e, VoidEntry());
  const PayResult& r = p.result;
  EXPECT_TRUE(r.is_void);
  // As a single, 400.10 is really about 400.100006. The exact match shows that the amounts are
  // brought back to cents after decoding.
  EXPECT_EQ(r.regular_pay, -400.10);
  EXPECT_EQ(r.overtime_pay, -75.00);
  EXPECT_EQ(r.double_time_pay, -24.90);
  EXPECT_EQ(r.gross_pay, -500.00);
  EXPECT_EQ(r.federal_tax, -40.00);
  EXPECT_EQ(r.fica_tax, -37.55);
  EXPECT_EQ(r.state_tax, 0);
  EXPECT_EQ(r.sdi_tax, 0);
  EXPECT_EQ(r.deduction_1, 0);
  EXPECT_EQ(r.withholding_wages, 0);
  // FUTA and SUI wages are given back as well, although withholding wages stay at zero.
  EXPECT_EQ(r.futa_wages, -500.00);
  EXPECT_EQ(r.sui_wages, -500.00);
  // -500.00 + 40.00 + 37.55: the taxes withheld on the cheque are returned against the gross.
  EXPECT_EQ(r.net_pay, -422.45);
  // The rate fields hold pay, not rates: the rates in force stay the stored ones.
  EXPECT_EQ(r.pay_rate_1, 10.00);
  EXPECT_EQ(p.employee.PayRate1, e.PayRate1);
  // NewRate1 is filled in, but in a void it holds overtime pay and must not be taken for a raise.
  EXPECT_FALSE(r.master_changed);
  // The void is charged to the department given in the entry, not to the employee's current 03.
  EXPECT_EQ(p.employee.Department, "07");
}

TEST(ComputePay, VoidWithOverridesAndAnUpdate) {
  EmployeeRecord e = HourlyEmployee();
  Num(e.PayRate2, "8.00");
  Num(e.Deduction3, "20.00");
  Num(e.Balance3, "80.00");
  PayInputRecord in = VoidEntry();
  Num(in[StateOverride], "12.00");
  Num(in[SdiOverride], "4.50");
  Num(in[Deduction3Override], "20.00");
  // A new rate is ignored in a void, even in a field that holds no pay here. The checks on the
  // stored record below expect both rates and the change date unchanged.
  Num(in[NewRate2], "9.00");
  Txt(in[StatusCode], "X");
  // The entry is loaded once and shared, so that the pay and the update work from the same values.
  const LoadedEntry entry = LoadEntry(in);
  const ComputedPay p = ComputePay(e, BlankYtdRecord(), entry, Company());
  EXPECT_EQ(p.result.state_tax, -12.00);
  EXPECT_EQ(p.result.sdi_tax, -4.50);
  EXPECT_EQ(p.result.deduction_3, -20.00);
  // The deduction of 20.00 is turned to -20.00, and 80.00 - (-20.00) = 100.00.
  EXPECT_EQ(p.result.new_balance_3, 100.00);  // the void gives the balance back
  EXPECT_EQ(p.result.net_pay, RoundCents(-500 + 40 + 37.55 + 12 + 4.50 + 20));
  EXPECT_TRUE(p.result.master_changed);
  EXPECT_EQ(p.result.pay_rate_2, 8.00);

  const EmployeeRecord stored = UpdateEmployeeAfterPay(e, entry, p.result, Company());
  EXPECT_EQ(stored.PayRate1, e.PayRate1);
  EXPECT_EQ(stored.PayRate2, e.PayRate2);
  EXPECT_EQ(stored.RateChangeDate, e.RateChangeDate);
  EXPECT_EQ(stored.Balance3, "     100");
  EXPECT_EQ(stored.Deduction3, e.Deduction3);
}

// Computes a mixed set of pays forwards, backwards and once more, and expects identical results.
// This fails if a computation leaves anything behind that the next one picks up, or alters its
// inputs.
TEST(ComputePay, SameInputsSameResultInAnyOrder) {
  std::vector<EmployeeRecord> employees;
  std::vector<PayInputRecord> entries;
  std::vector<YtdRecord> ytds;
  // The records are taken by value, so e and in can be changed further after each call without
  // touching the cases already added. The cases build on each other: first plain hours, then a
  // balance and a new rate, then a union rate.
  auto add = [&](EmployeeRecord e, PayInputRecord in, YtdRecord y = BlankYtdRecord()) {
    employees.push_back(e);
    entries.push_back(in);
    ytds.push_back(y);
  };
  {
    EmployeeRecord e = HourlyEmployee();
    PayInputRecord in = Entry();
    Num(in[RegularHours1], "40");
    Num(in[OvertimeHours1], "3.5");
    add(e, in);
    Num(e.Balance3, "75.00");
    Num(e.Deduction3, "50.00");
    Num(in[NewRate1], "11.00");
    add(e, in);
    Txt(e.RateType2, "U");
    Num(e.PayRate2, "1.25");
    add(e, in);
    YtdRecord y = BlankYtdRecord();
    Num(y.FicaYtd, "3600");
    Num(y.FutaWagesYtd, "6999");
    add(HourlyEmployee(), in, y);
    add(HourlyEmployee(), VoidEntry());
    EmployeeRecord s = HourlyEmployee();
    Txt(s.RateType1, "S");
    Txt(s.PayFrequency, "S");
    Num(s.PayRate1, "1733.20");
    Txt(s.MaritalStatus, "M");
    Num(s.Exemptions, "3");
    PayInputRecord o = Entry();
    Num(o[OvertimeHours1], "4");
    add(s, o);
  }
  const CommonBlock common = Company();
  // The backward list gets its full size at once because it is filled from the last place; the
  // forward list grows as it goes.
  std::vector<ComputedPay> forward, backward(employees.size());
  for (std::size_t i = 0; i < employees.size(); ++i)
    forward.push_back(ComputePay(employees[i], ytds[i], LoadEntry(entries[i]), common));
  // The index is unsigned, so it is tested before being lowered. The body sees the last index down
  // to 0, and the loop ends without relying on a negative value.
  for (std::size_t i = employees.size(); i-- > 0;)
    backward[i] = ComputePay(employees[i], ytds[i], LoadEntry(entries[i]), common);
  for (std::size_t i = 0; i < employees.size(); ++i) {
    EXPECT_EQ(forward[i].result, backward[i].result) << i;
    EXPECT_EQ(forward[i].employee, backward[i].employee) << i;
    // Computing again from the record as in force for the pay would count a
    // balance down twice; the computation never hands that record back in.
    const ComputedPay again = ComputePay(employees[i], ytds[i], LoadEntry(entries[i]), common);
    EXPECT_EQ(again.result, forward[i].result) << i;
  }
}

}  // namespace
}  // namespace payroll
