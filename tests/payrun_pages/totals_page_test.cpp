#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "payrun/reports/totals.h"
#include "totals_printer_fixture.h"
#include "tests/support/lines.h"

namespace payroll {
namespace {

using testing::LinesOf;

using testing::kMargin;
using testing::PagesCommon;
using testing::PrinterFixture;
using testing::SampleTotals;

// Adds the left margin and CR LF that the printer puts around a line with text. Empty lines and
// the footer are written out without it, since they carry no margin.
std::string Line(const std::string& text) { return kMargin + text + "\r\n"; }

TEST(TotalsPage, WholePageLineByLine) {
  PrinterFixture f;
  const CommonBlock common = PagesCommon();
  const RunTotals totals = SampleTotals();
  TotalsPageCounts counts;
  counts.employee_count = 40;
  counts.inactive_count = 3;
  counts.prepaid_count = 0;
  counts.payroll_count = 12;

  bool deposits_called = false;
  PrintTotalsPage(f.printer, common, totals, counts, EmployerFica(totals), "01-20-1989", [&] {
    deposits_called = true;
    f.printer.PrintLine("DEPOSIT SECTIONS");
  });
  EXPECT_TRUE(deposits_called);

  const std::string g(19, ' ');
  const std::string f45(45, ' ');
  const std::vector<std::string> expected = {
      "\x12\r\n",
      Line(" +------ CURRENT ONLY ------+" + g + "      PAY DATE:  01/13/1989"),
      Line(" | REGULAR EARN     1234.50 |" + g + " PERIOD ENDING:  01/07/1989"),
      Line(" | OVER TIME         100.25 |" + g + "      RUN DATE:  01-20-1989"),
      Line(" | BONUS/COMM         50.00 |" + g + "ACCOUNT NUMBER:  001234"),
      Line(" +--------------------------+"),
      "\r\n",
      Line("                  CURRENT      QUARTER       Y.T.D.       CURRENT LIABILITY"),
      Line(" --------------------------------------------------------------------------"),
      Line(" GROSS-EARN       1384.75      5000.00     12345.67     F/W-TAX      150.10"),
      Line(" FEDERAL-TAX       150.10       600.00      1500.00     FICA---      104.00"),
      Line(" FICA-TAX          104.00       375.50       928.30     EMP-SHR      104.00"),
      Line(" STATE-TAX          20.33        80.00       200.20     TOT-FED      358.10"),
      Line(" CA-SDI             12.46        45.00       111.11     SDI----       12.46"),
      Line(" TOT-DED            35.00       140.00       350.50     S/W-TAX       20.33"),
      Line(" NET CHECK        1062.86                               TOT-STE       32.79"),
      "\r\n",
      "\r\n",
      Line(" TOTAL TIPS         30.00       120.00       300.00       Q1-FUTA      9.88"),
      Line(" TOTAL MEALS        15.50        62.00       150.00       Q2-FUTA      0.00"),
      Line(" UNION DUES         10.00        40.00       100.00       Q3-FUTA      0.00"),
      Line(" CREDIT UNION       20.00        80.00       200.00       Q4-FUTA      0.00"),
      Line("                     0.00         0.00         0.50      YTD-FUTA      9.88"),
      Line(" 401K                5.00        20.00        50.00"),
      "\r\n",
      Line("  EMPLOYEES ON FILE:   40          FEDERAL ID # 95-1234567"),
      Line("   ACTIVE EMPLOYEES:   37            STATE ID # 123-4567-8"),
      Line(" INACTIVE EMPLOYEES:    3            SUI RATE  3.400% +  0.100% TRAINING"),
      Line("    PRE-PAID CHECKS: NONE           TELEPHONE # (209) 555-1212"),
      Line("     PAYROLL CHECKS:   12           PAY CYCLE   WEEKLY"),
      Line("DEPOSIT SECTIONS"),
      f45 + "ACME TOOL & DIE\r\n",
      f45 + "100 MAIN STREET\r\n",
      f45 + "FRESNO, CA 93721\r\n",
      f45 + "\r\n",
      "\r\n",
      "\r\n",
      "\x0F   PAYROLL SYSTEM 1989 - PROGRAM LICENSED FOR USE BY THE REGISTERED COMPANY ONLY"
      "\x12\x12\f",
  };
  const std::vector<std::string> printed = f.Pieces();
  ASSERT_EQ(printed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "piece " << i;
  // The page ends with its one form feed.
  EXPECT_EQ(std::count(f.Printed().begin(), f.Printed().end(), '\f'), 1);
  EXPECT_EQ(f.Printed().back(), '\f');
}

TEST(TotalsPage, FirstLineHasNoMarginWhateverThePitchStringHolds) {
  // ESC "P" holds a printable byte; the line is still control only.
  for (const std::string& pitch : {std::string("\x12"), std::string("\x1bP"), std::string()}) {
    PrinterFixture f;
    CommonBlock common = PagesCommon();
    common.NormalPitch = pitch;
    // The callback is left empty here, and the page must still print without deposit sections.
    PrintTotalsPage(f.printer, common, RunTotals{}, {}, 0, "01-20-1989", {});
    const std::vector<std::string> printed = f.Pieces();
    ASSERT_GT(printed.size(), 2u);
    EXPECT_EQ(printed[0], pitch + "\r\n");
    // The margin is missing from the pitch line alone; the line after it has the margin again
    // before its box border.
    EXPECT_EQ(printed[1].substr(0, kMargin.size() + 2), kMargin + " +");
  }
}

TEST(TotalsPage, ChequeCountsAndPayCycle) {
  struct Case {
    long prepaid, payroll;
    std::string cycle;
    std::string line29, line30;
  };
  const std::vector<Case> cases = {
      {0, 0, "B", "    PRE-PAID CHECKS: NONE", "     PAYROLL CHECKS: NONE           PAY CYCLE   BI-WEEKLY"},
      {3, 12, "S", "    PRE-PAID CHECKS:    3", "     PAYROLL CHECKS:   12           PAY CYCLE   SEMI-MONTHLY"},
      {1, 250, "M", "    PRE-PAID CHECKS:    1", "     PAYROLL CHECKS:  250           PAY CYCLE   MONTHLY"},
      {0, 1, "A", "    PRE-PAID CHECKS: NONE", "     PAYROLL CHECKS:    1           PAY CYCLE   ANNUALLY"},
      {0, 1, "D", "    PRE-PAID CHECKS: NONE", "     PAYROLL CHECKS:    1           PAY CYCLE   "},
      {0, 1, " ", "    PRE-PAID CHECKS: NONE", "     PAYROLL CHECKS:    1           PAY CYCLE   "},
  };
  for (const Case& c : cases) {
    CommonBlock common = PagesCommon();
    common.PayCycle = c.cycle;
    TotalsPageCounts counts{40, 3, c.prepaid, c.payroll};
    const auto lines = LinesOf(AddTotalsBlockLines, common, RunTotals{}, counts, 0, "01-20-1989");
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[28], c.line29 + "           TELEPHONE # (209) 555-1212");
    EXPECT_EQ(lines[29], c.line30);
  }
}

TEST(TotalsPage, SuiRatesPrintAsPercentages) {
  struct Case {
    double sui, training;
    const char* line28;
  };
  // The block holds the rates as fractions: 0.029 is 2.9 %.
  const std::vector<Case> cases = {
      {0.029, 0.001, " INACTIVE EMPLOYEES:    3            SUI RATE  2.900% +  0.100% TRAINING"},
      {0.034, 0.001, " INACTIVE EMPLOYEES:    3            SUI RATE  3.400% +  0.100% TRAINING"},
      {0.054, 0, " INACTIVE EMPLOYEES:    3            SUI RATE  5.400% +  0.000% TRAINING"},
      {0.00325, 0.0005, " INACTIVE EMPLOYEES:    3            SUI RATE  0.325% +  0.050% TRAINING"},
      {0.12345, 0.1, " INACTIVE EMPLOYEES:    3            SUI RATE 12.345% + 10.000% TRAINING"},
      {0, 0, " INACTIVE EMPLOYEES:    3            SUI RATE  0.000% +  0.000% TRAINING"},
  };
  for (const Case& c : cases) {
    CommonBlock common = PagesCommon();
    common.SuiRate = c.sui;
    common.TrainingTaxRate = c.training;
    const auto lines = LinesOf(AddTotalsBlockLines, common, RunTotals{},
                               TotalsPageCounts{40, 3, 0, 1}, 0, "01-20-1989");
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[27], c.line28) << c.sui << " " << c.training;
  }
}

TEST(TotalsPage, DeductionLabels) {
  // A label is one blank, then the name without its leading blanks, padded to 15 characters. "
  // UNION DUES  " becomes a blank, ten letters and spaces, and five blanks: 16 characters in all.
  // A name longer than 15 makes the label longer instead of being cut.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"   UNION DUES  ", " UNION DUES     "},
      {"               ", "                "},
      {"MEDICAL        ", " MEDICAL        "},
      {" X             ", " X              "},
      {"ABCDEFGHIJKLMNO", " ABCDEFGHIJKLMNO"},
      {"401K", " 401K           "},                 // short names are padded to 15
      {"", "                "},
      {"  LONG DEDUCTION NAME", " LONG DEDUCTION NAME"},  // longer: nothing cut but blanks
  };
  for (const auto& [name, label] : cases) EXPECT_EQ(DeductionLabel(name), label) << name;
}

TEST(TotalsPage, VoidsAndNegativeTotalsPrintWithTheirSign) {
  // A run of voids only: the current column goes negative, the liabilities too.
  RunTotals t;
  t.current.gross_pay = -500;
  t.current.federal_tax = -50;
  t.current.fica_tax = -37.55;
  const auto lines = LinesOf(AddTotalsBlockLines, PagesCommon(), t, TotalsPageCounts{}, EmployerFica(t),
                             "01-20-1989");
  EXPECT_EQ(lines[9], " GROSS-EARN       -500.00         0.00         0.00     F/W-TAX      -50.00");
  EXPECT_EQ(lines[12], " STATE-TAX           0.00         0.00         0.00     TOT-FED     -125.10");
}

}  // namespace
}  // namespace payroll
