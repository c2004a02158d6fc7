/*
 * Checks the path a pay takes from gross to the stored year: FICA and SDI on the gross, then the
 * yearly caps and the FUTA and SUI wages, then the update of the quarter and year totals. The
 * steps are tested apart, with inputs written into the tables, so a failure points at one step.
 * Stored totals are mostly fixed-width text, so their expected values include the leading blanks,
 * while deductions are stored as floats and compared exactly. Negative amounts stand for voids and
 * must pass through the later steps with their sign.
 */
#include <gtest/gtest.h>

#include "frame/numbers.h"
#include "payrun/pay/limits89.h"
#include "pay_fixture.h"
#include "tests/support/expect_error.h"

namespace payroll {
namespace {

using testing::HourlyEmployee;
using testing::Num;
using testing::ThrowsPayrollError;
using testing::Txt;

// The computed rates show in the first row: 7.51% of 1000.00 is 75.10 and 0.9% is 9.00. An entered
// amount replaces the computed one even when the flag is N.
TEST(FicaAndSdiOfPay, FlagsOverridesAndMeals) {
  struct Case {
    const char* fica_flag;
    const char* sdi_flag;
    const char* fica_entered;
    const char* sdi_entered;
    double gross;
    double meals;
    double fica;
    double sdi;
  };
  const Case cases[] = {
      {"Y", "Y", "", "", 1000.00, 0, 75.10, 9.00},
      {"Y", "Y", "", "", 1000.00, 50.00, 950.00 * 0.0751, 9.00},  // meals out of FICA only
      {"N", "N", "", "", 1000.00, 0, 0, 0},
      {" ", " ", "", "", 1000.00, 0, 0, 0},  // only "Y" withholds
      {"N", "N", "12.34", "-5", 1000.00, 0, 12.34, -5.00},
      {"Y", "Y", "0", "0", 1000.00, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    Txt(e.FicaFlag, c.fica_flag);
    Txt(e.SdiFlag, c.sdi_flag);
    // An empty entry expects the computed tax but an entry of "0" expects no tax, so blank and
    // zero must stay distinct.
    std::string fica(7, ' '), sdi(6, ' ');
    Num(fica, c.fica_entered);
    Num(sdi, c.sdi_entered);
    const FicaSdi got = FicaAndSdiOfPay(c.gross, c.meals, e, fica, sdi);
    // The tolerance is far below a cent because the result is not yet rounded: 950.00 * 0.0751 is
    // expected as 71.345.
    EXPECT_NEAR(got.fica_tax, c.fica, 1e-9) << c.fica_flag << c.fica_entered;
    EXPECT_NEAR(got.sdi_tax, c.sdi, 1e-9) << c.sdi_flag << c.sdi_entered;
  }
}

// Rows fill this by position, so a field added or moved here shifts the values in all of them. The
// amounts of the pay come first, then the totals stored before it, the flags, and the expected
// results.
struct LimitCase {
  const char* what;
  double gross, meals, fica, sdi;
  const char* fica_ytd;
  const char* sdi_ytd;
  const char* futa_ytd;
  const char* sui_ytd;
  const char* gross_ytd;
  const char* fica_flag;
  const char* sdi_flag;
  const char* contractor;
  double want_fica, want_sdi, want_futa, want_sui;
};

// The rows imply yearly caps of 3604.80 for FICA and 197.10 for SDI, and a base of 7000 for FUTA
// and SUI wages. With 3600 stored, a tax of 10.00 is cut to the 4.80 left; with 6500 stored, 500
// of a 1000 gross still counts for FUTA.
TEST(ApplyWageLimits, CapsAndUnemploymentWages) {
  // The flags act differently on the two wages: FUTA stops at N but counts a blank, while SUI
  // needs Y. For a void at the base, 7500 less 1000 leaves 6500, which is 500 under 7000, so -500
  // is taken back; from 9000 the year stays above the base and nothing is.
  const LimitCase cases[] = {
      {"caps not reached", 1000, 0, 75.10, 9.00, "", "", "", "", "", "Y", "Y", " ",
       75.10, 9.00, 1000, 1000},
      {"FICA cap reached in the pay", 133.16, 0, 10.00, 0, "3600", "", "", "", "", "Y", "Y", " ",
       4.80, 0, 133.16, 133.16},
      {"FICA cap already reached", 133.16, 0, 10.00, 0, "3604.8", "", "", "", "", "Y", "Y", " ",
       0, 0, 133.16, 133.16},
      {"FICA over the cap stays 0", 133.16, 0, 10.00, 0, "3610", "", "", "", "", "Y", "Y", " ",
       0, 0, 133.16, 133.16},
      {"entered FICA is capped too", 100, 0, 50.00, 0, "3600", "", "", "", "", "Y", "Y", " ",
       4.80, 0, 100, 100},
      {"SDI cap reached in the pay", 1000, 0, 0, 9.00, "", "190", "", "", "", "Y", "Y", " ",
       0, 7.10, 1000, 1000},
      {"SDI cap already reached", 1000, 0, 0, 9.00, "", "197.1", "", "", "", "Y", "Y", " ",
       0, 0, 1000, 1000},
      {"wage bases reached in the pay", 1000, 0, 0, 0, "", "", "6500", "6800", "", "Y", "Y", " ",
       0, 0, 500, 200},
      {"wage bases already reached", 1000, 0, 0, 0, "", "", "7000", "7000", "", "Y", "Y", " ",
       0, 0, 0, 0},
      {"meals: out of FUTA, in SUI", 1000, 50, 0, 0, "", "", "", "", "", "Y", "Y", " ",
       0, 0, 950, 1000},
      {"FICA N: no FUTA wages", 1000, 0, 0, 0, "", "", "", "", "", "N", "Y", " ",
       0, 0, 0, 1000},
      {"FICA blank: FUTA wages", 1000, 0, 0, 0, "", "", "", "", "", " ", "Y", " ",
       0, 0, 1000, 1000},
      {"SDI N: no SUI wages", 1000, 0, 0, 0, "", "", "", "", "", "Y", "N", " ",
       0, 0, 1000, 0},
      {"SDI blank: no SUI wages", 1000, 0, 0, 0, "", "", "", "", "", "Y", " ", " ",
       0, 0, 1000, 0},
      {"contractor", 1000, 0, 0, 0, "", "", "", "", "", "Y", "Y", "1", 0, 0, 0, 0},
      // Voids: at the base, only what the void takes the year's gross below it.
      {"void at the base, gross falls below", -1000, 0, 0, 0, "", "", "7000", "7000", "7500",
       "Y", "Y", " ", 0, 0, -500, -500},
      {"void at the base, gross stays above", -1000, 0, 0, 0, "", "", "7000", "7000", "9000",
       "Y", "Y", " ", 0, 0, 0, 0},
      {"void below the base", -1000, 0, 0, 0, "", "", "4000", "4000", "4000", "Y", "Y", " ",
       0, 0, -1000, -1000},
      {"void with different FUTA and SUI bases", -1000, 0, 0, 0, "", "", "7000", "5000", "7500",
       "Y", "Y", " ", 0, 0, -500, -1000},
      {"void FICA and SDI are not capped below", -1000, 0, -75.10, -9.00, "3604.8", "197.1",
       "", "", "", "Y", "Y", " ", -75.10, -9.00, -1000, -1000},
  };
  for (const LimitCase& c : cases) {
    EmployeeRecord e = HourlyEmployee();
    Txt(e.FicaFlag, c.fica_flag);
    Txt(e.SdiFlag, c.sdi_flag);
    Txt(e.ContractorFlag, c.contractor);
    YtdRecord y = BlankYtdRecord();
    Num(y.FicaYtd, c.fica_ytd);
    Num(y.SdiYtd, c.sdi_ytd);
    Num(y.FutaWagesYtd, c.futa_ytd);
    Num(y.SuiWagesYtd, c.sui_ytd);
    Num(y.GrossYtd, c.gross_ytd);
    const WageLimits got = ApplyWageLimits(c.gross, c.meals, c.fica, c.sdi, e, y);
    // Rounded before the exact comparison, since a remainder such as 3604.8 - 3600 is not exactly
    // 4.80 in binary.
    EXPECT_EQ(RoundCents(got.fica_tax), c.want_fica) << c.what;
    EXPECT_EQ(RoundCents(got.sdi_tax), c.want_sdi) << c.what;
    EXPECT_NEAR(got.futa_wages, c.want_futa, 1e-9) << c.what;
    EXPECT_NEAR(got.sui_wages, c.want_sui, 1e-9) << c.what;
  }
}

// A pay result with the amounts the year-to-date update reads.
PayResult SamplePay() {
  PayResult p;
  p.employee_number = "1001";
  p.gross_pay = 1234.50;
  p.federal_tax = 150.25;
  p.state_tax = 30.10;
  p.sdi_tax = 11.11;
  p.fica_tax = 92.71;
  p.tips = 10.005;  // unrounded: the total is rounded when stored
  p.meals = 5.00;
  p.deduction_1 = 0.2;
  p.deduction_2 = 20.00;
  p.deduction_3 = 33.333;
  p.deduction_4 = 0;
  // The gross less the 5.00 of meals, whereas the SUI wages below keep the meals in.
  p.futa_wages = 1229.50;
  p.sui_wages = 1234.50;
  p.pay_frequency = Frequency::Weekly;
  return p;
}

// Quarters are passed as 1 to 4 but index the arrays from 0, so quarter 2 lands in element 1.
TEST(UpdateYearToDate, AddsThePayIntoItsQuarterAndTheYear) {
  YtdRecord y = BlankYtdRecord();
  Num(y.GrossQ[1], "100.1");
  Num(y.GrossYtd, "5000");
  Num(y.WeeksQ[1], "5");
  y.Deduction1Q[1] = 0.1f;
  y.Deduction1Ytd = 0.1f;
  const YtdRecord before = y;

  const YtdRecord got = UpdateYearToDate(y, SamplePay(), 2);
  // 100.1 + 1234.50, right-aligned in nine characters with the trailing zero dropped.
  EXPECT_EQ(got.GrossQ[1], "   1334.6");
  EXPECT_EQ(got.GrossYtd, "   6234.5");
  EXPECT_EQ(got.FederalTaxQ[1], "   150.25");
  EXPECT_EQ(got.FederalTaxYtd, "   150.25");
  EXPECT_EQ(got.StateTaxQ[1], "     30.1");
  EXPECT_EQ(got.SdiQ[1], "  11.11");
  EXPECT_EQ(got.SdiYtd, "  11.11");
  EXPECT_EQ(got.FicaQ[1], "   92.71");
  EXPECT_EQ(got.TipsQ[1], "   10.01");
  EXPECT_EQ(got.TipsYtd, "   10.01");
  EXPECT_EQ(got.MealsQ[1], "       5");
  EXPECT_EQ(got.FutaWagesQ[1], "  1229.5");
  EXPECT_EQ(got.SuiWagesYtd, "  1234.5");
  EXPECT_EQ(got.WeeksQ[1], " 6");
  // Singles: the rounded sum, 0.3 and not 0.1 + 0.2 unrounded.
  EXPECT_EQ(got.Deduction1Q[1], 0.3f);
  EXPECT_EQ(got.Deduction1Ytd, 0.3f);
  EXPECT_EQ(got.Deduction2Q[1], 20.0f);
  // The sum is rounded to cents before it is narrowed, so the expected value must be narrowed too:
  // 33.33 as a double is not equal to its float.
  EXPECT_EQ(got.Deduction3Q[1], static_cast<float>(33.33));
  EXPECT_EQ(got.Deduction4Q[1], 0.0f);  // a blank single rounds to 0
  // Other quarters untouched.
  for (int q : {0, 2, 3}) {
    EXPECT_EQ(got.GrossQ[q], before.GrossQ[q]);
    EXPECT_EQ(got.WeeksQ[q], before.WeeksQ[q]);
    EXPECT_EQ(got.Deduction1Q[q], before.Deduction1Q[q]);
  }
  EXPECT_EQ(y, before);  // the record given is left alone
}

// A blank total counts as zero, so the year becomes -250.75 while the quarter goes from 100 to
// -150.75. The minus sign takes one character of the field.
TEST(UpdateYearToDate, NegativeTotalsOfAVoid) {
  YtdRecord y = BlankYtdRecord();
  Num(y.GrossQ[0], "100");
  PayResult p = SamplePay();
  p.gross_pay = -250.75;
  p.deduction_1 = -20.00;
  const YtdRecord got = UpdateYearToDate(y, p, 1);
  EXPECT_EQ(got.GrossQ[0], "  -150.75");
  EXPECT_EQ(got.GrossYtd, "  -250.75");
  EXPECT_EQ(got.Deduction1Q[0], -20.0f);
}

// A daily pay adds no weeks, and a semi-monthly one adds 2, the same as a bi-weekly one. The
// counter has two characters, which is why it has to stop at 99.
TEST(UpdateYearToDate, WeeksWorkedByFrequency) {
  struct Case {
    Frequency f;
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {
      {Frequency::Weekly, "", " 1"},      {Frequency::BiWeekly, "", " 2"},
      {Frequency::SemiMonthly, "", " 2"}, {Frequency::Monthly, "", " 4"},
      {Frequency::Annual, "", "52"},      {Frequency::Daily, " 3", " 3"},
      {Frequency::Weekly, " 9", "10"},    {Frequency::Monthly, "12", "16"},
      // Two annual pays in a quarter: the counter stops at 99 instead of
      // keeping the last two digits of 104.
      {Frequency::Annual, "52", "99"},    {Frequency::Weekly, "99", "99"},
  };
  for (const Case& c : cases) {
    YtdRecord y = BlankYtdRecord();
    Num(y.WeeksQ[2], c.stored);
    PayResult p = SamplePay();
    p.pay_frequency = c.f;
    EXPECT_EQ(UpdateYearToDate(y, p, 3).WeeksQ[2], c.expected)
        << FrequencyCode(c.f) << " '" << c.stored << "'";
  }
}

TEST(UpdateYearToDate, ATotalThatDoesNotFitStopsTheUpdate) {
  struct Case {
    const char* what;
    // Pointers to members let one loop set a different stored total and pay amount for each row;
    // the other amounts stay as in SamplePay and fit their fields.
    std::string YtdRecord::*year;      // set to `stored` before the pay
    const char* stored;
    double PayResult::*amount;
    double value;
    const char* field;  // named in the message
  };
  // Each total is one character too long or more. For SDI, 9999.99 + 0.02 gives 10000.01, eight
  // characters for a field of seven; in the negative row the sign makes -100000.01 ten characters
  // for a field of nine.
  const Case cases[] = {
      // 1,123,456.78 would be stored as "1123456.7" if it were cut to the field.
      {"gross year", &YtdRecord::GrossYtd, "1100000", &PayResult::gross_pay, 23456.78,
       "GrossYtd of 1123456.78"},
      {"fica year", &YtdRecord::FicaYtd, "99999.99", &PayResult::fica_tax, 0.02, "FicaYtd"},
      {"sdi year", &YtdRecord::SdiYtd, "9999.99", &PayResult::sdi_tax, 0.02, "SdiYtd"},
      {"sui year", &YtdRecord::SuiWagesYtd, "99990", &PayResult::sui_wages, 10.01,
       "SuiWagesYtd"},
      {"negative", &YtdRecord::GrossYtd, "-99999.99", &PayResult::gross_pay, -0.02,
       "GrossYtd"},
  };
  for (const Case& c : cases) {
    YtdRecord y = BlankYtdRecord();
    Num(y.*c.year, c.stored);
    PayResult p = SamplePay();
    p.*c.amount = c.value;
    EXPECT_TRUE(ThrowsPayrollError(err::kOverflow, {"Employee 1001", c.field},
                                   [&] { UpdateYearToDate(y, p, 1); }))
        << c.what;
  }
  // A quarter field is named with its quarter.
  YtdRecord y = BlankYtdRecord();
  // Element 3 is reported as quarter 4. The year total starts blank and fits, so the quarter alone
  // causes the error.
  Num(y.GrossQ[3], "999999.99");
  PayResult p = SamplePay();
  EXPECT_TRUE(ThrowsPayrollError(err::kOverflow, "GrossQ[4] of 1001234.49",
                                 [&] { UpdateYearToDate(y, p, 4); }));
  // Totals that fit are stored in full, up to the last character; one that
  // fits only without its leading blank is stored without it.
  y = BlankYtdRecord();
  // The updates below return new records and leave y as it is, so the three gross amounts are each
  // added to 99999.98, not to one another.
  Num(y.GrossYtd, "99999.98");
  p.gross_pay = 0.01;
  EXPECT_EQ(UpdateYearToDate(y, p, 1).GrossYtd, " 99999.99");
  p.gross_pay = 0.02;
  EXPECT_EQ(UpdateYearToDate(y, p, 1).GrossYtd, "   100000");
  p.gross_pay = 192.46;
  EXPECT_EQ(UpdateYearToDate(y, p, 1).GrossYtd, "100192.44");
  Num(y.FicaYtd, "9999.99");
  p.fica_tax = 0.02;
  EXPECT_EQ(UpdateYearToDate(y, p, 1).FicaYtd, "10000.01");
}

TEST(UpdateYearToDate, ADeductionSingleTooLargeForTheCentStops) {
  YtdRecord y = BlankYtdRecord();
  // Below 131072 (2 to the 17th) neighbouring floats of this size are 0.0078125 apart, finer than
  // a cent; from there on they are 0.015625 apart and cents can be lost. So 131071.99 is stored,
  // and a total of exactly 131072 is refused.
  y.Deduction2Ytd = 131071.0f;
  PayResult p = SamplePay();
  p.deduction_2 = 0.99;
  EXPECT_EQ(UpdateYearToDate(y, p, 1).Deduction2Ytd, 131071.99f);
  p.deduction_2 = 1.00;
  EXPECT_TRUE(
      ThrowsPayrollError(err::kOverflow, "Deduction2Ytd", [&] { UpdateYearToDate(y, p, 1); }));
}

TEST(UpdateYearToDate, QuarterOutsideOneToFourIsRefused) {
  // The nearest values on either side of the valid range. The type of the exception is checked
  // here, not its code or message.
  for (int q : {0, 5}) EXPECT_THROW(UpdateYearToDate(BlankYtdRecord(), SamplePay(), q), PayrollError);
}

}  // namespace
}  // namespace payroll
