/*
 * Checks that one set of ledger amounts comes out the same way in print and in the general ledger
 * file. LedgerAmountsOf turns run totals and the employer's FICA into amounts, which
 * AddLedgerSummaryLines lays out for the page and LedgerFileContents for the file. PrintLedgerStep
 * joins the two: it must have the file text ready before it prints, then closes the printer and
 * returns the text without touching the disk. The last test places the summary after a deposit
 * instruction page, where it depends on that page having a fixed length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/company.h"
#include "files/tax.h"
#include "frame/errors.h"
#include "payrun/reports/deposits.h"
#include "payrun/reports/ledger.h"
#include "payrun/reports/totals.h"
#include "tests/support/expect_error.h"
#include "totals_printer_fixture.h"
#include "tests/support/lines.h"

namespace payroll {
namespace {

using testing::LinesOf;

using testing::kCompressed;
using testing::kNormal;
using testing::PagesCommon;
using testing::ScratchDir;
using testing::PrinterFixture;
using testing::SampleTotals;
using testing::ThrowsPayrollError;
using testing::ReadBytes;
using testing::WriteBytes;

std::string B(std::size_t n) { return std::string(n, ' '); }

// Rates come from the fixture's common block and the employer's FICA from the same totals, so a
// test changes just the totals to change the amounts.
LedgerAmounts Amounts(const RunTotals& t) {
  return LedgerAmountsOf(PagesCommon(), t, EmployerFica(t));
}

// Thirteen lines, each an amount right-aligned in 11 characters and ended by CR LF. The order is
// fixed and carries the meaning, because the lines have no labels; amounts that are zero keep
// their line.
const std::string kFileOfTotals =
    "    1384.75\r\n"  // gross pay, tips and meals included
    "     150.10\r\n"
    "     104.00\r\n"
    "     104.00\r\n"
    "       9.88\r\n"  // 0.008 x 1234.56
    "      20.33\r\n"
    "      12.46\r\n"
    "      48.47\r\n"  // 0.035 x 1384.75
    "      10.00\r\n"
    "      20.00\r\n"
    "       0.00\r\n"
    "       5.00\r\n"
    "    1062.86\r\n";

TEST(LedgerSummary, LinesOfARun) {
  const LedgerAmounts a = Amounts(SampleTotals());
  // The page shows wages without tips and meals, 1384.75 - 30 - 15.50 = 1339.25, while the first
  // line of the file keeps the full 1384.75.
  EXPECT_DOUBLE_EQ(a.gross_wages, 1384.75 - 30 - 15.5);
  EXPECT_EQ(LinesOf(AddLedgerSummaryLines, PagesCommon(), a),
            (std::vector<std::string>{
                "                    * * * GENERAL LEDGER POSTING SUMMARY * * *",
                "",
                "",
                "             GROSS WAGES    1339.25     FEDERAL WITHHOLDING TAX     150.10",
                "         EMPLOYER'S FICA     104.00             EMPLOYEE'S FICA     104.00",
                "         EMPLOYER'S FUTA       9.88       STATE WITHHOLDING TAX      20.33",
                "      STATE UNEMPLOYMENT      48.47            STATE DISABILITY      12.46",
                B(9) + "   UNION DUES  " + "      10.00" + B(13) + B(15) + "       0.00",
                B(9) + "CREDIT UNION   " + "      20.00" + B(13) + "401K" + "       5.00",
                "                                                      NET CHECK    1062.86",
                "",
                "",
                "",
            }));
}

TEST(LedgerFile, ThirteenLines) {
  EXPECT_EQ(LedgerFileContents(Amounts(SampleTotals())), kFileOfTotals);

  // A run of contractors only posts nothing.
  std::string zeros;
  for (int i = 0; i < 13; ++i) zeros += "       0.00\r\n";
  EXPECT_EQ(LedgerFileContents(Amounts(RunTotals())), zeros);

  // A negative amount keeps its sign inside the 11 characters.
  RunTotals voids = SampleTotals();
  voids.current.net_pay = -123.45;
  const std::string with_voids = LedgerFileContents(Amounts(voids));
  // A line is 11 characters plus CR LF, 13 bytes, so the thirteenth line starts at byte 12 x 13.
  EXPECT_EQ(with_voids.substr(12 * 13), "    -123.45\r\n");

  RunTotals huge = SampleTotals();
  // 123456789.00 takes 12 characters, one more than the line holds. It must be refused, because a
  // wider line would shift what follows it.
  huge.current.gross_pay = 123456789;
  EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, "123456789.00",
                                 [&] { LedgerFileContents(Amounts(huge)); }))
      << "an amount wider than its line accepted";
}

// The ledger step prints the summary and the page footer, closes the report
// printer and gives the content of "000001.GL", which the run's commit
// writes; it writes no file itself.
TEST(LedgerFile, StepGivesTheFileAfterThePage) {
  ScratchDir dir;
  CommonBlock common = PagesCommon();
  common.DataPath = dir.prefix();
  const std::string gl = dir.prefix() + "000001.GL";
  // The old content differs from the new and is longer, so either overwriting or truncating the
  // file would show in the comparison after the step.
  const std::string older = "an older file, longer than the new one\r\n" + kFileOfTotals;
  WriteBytes(gl, older);

  PrinterFixture f;
  EXPECT_EQ(PrintLedgerStep(f.printer, common, Amounts(SampleTotals())), kFileOfTotals);
  EXPECT_FALSE(f.printer.is_open());
  EXPECT_EQ(ReadBytes(gl), older);
  const std::vector<std::string> p = f.Pieces();
  // Thirteen summary lines, six footer lines, and one last piece with the product notice and the
  // form feed.
  ASSERT_EQ(p.size(), 13u + 6u + 1u);
  EXPECT_EQ(p[0], "                    * * * GENERAL LEDGER POSTING SUMMARY * * *\r\n");
  EXPECT_EQ(p[13], B(45) + "ACME TOOL & DIE\r\n");
  EXPECT_EQ(p[19], kCompressed + "   " + std::string(kProductNotice) + kNormal + kNormal + "\f");

  CommonBlock other = common;
  other.AccountNumber = "000777";
  other.SuiRate = 0.05;
  other.TrainingTaxRate = 0;
  RunTotals t;
  t.current.gross_pay = 500;
  t.current.net_pay = 450;
  t.current.sui_wages = 500;
  PrinterFixture f2;
  std::string expected = "     500.00\r\n";
  for (int i = 0; i < 6; ++i) expected += "       0.00\r\n";
  expected += "      25.00\r\n";
  for (int i = 0; i < 4; ++i) expected += "       0.00\r\n";
  expected += "     450.00\r\n";
  EXPECT_EQ(PrintLedgerStep(f2.printer, other, LedgerAmountsOf(other, t, EmployerFica(t))),
            expected);
}

TEST(LedgerFile, AmountThatCannotBeWrittenStopsBeforeAnythingIsPrinted) {
  ScratchDir dir;
  CommonBlock common = PagesCommon();
  common.DataPath = dir.prefix();
  const std::string gl = dir.prefix() + "000001.GL";
  WriteBytes(gl, kFileOfTotals);
  RunTotals huge = SampleTotals();
  huge.current.net_pay = 123456789;
  PrinterFixture f;
  // The file text is made before the first line is printed. In the other order the summary would
  // already be on paper when the amount is refused.
  EXPECT_THROW(PrintLedgerStep(f.printer, common, Amounts(huge)), PayrollError);
  EXPECT_EQ(f.Printed(), "");
  EXPECT_EQ(ReadBytes(gl), kFileOfTotals);
}

// Whatever paragraphs the instruction page holds, the ledger summary starts
// on its line 44 and the page ends with the footer's one form feed.
TEST(LedgerSummary, StartsOnLine44OfTheInstructionPage) {
  using T = TaxAccumulatorRecord;
  struct Case {
    const char* name;
    T stored;
    DepositFigures run;
    std::size_t paragraph_lines;
  };
  // Fills just the federal and state amounts for quarter 1; the figures not set here keep the
  // defaults of DepositFigures.
  const auto figures = [](const char* date, double federal, double swt) {
    DepositFigures d;
    d.pay_date = date;
    d.quarter = 1;
    d.federal_liability = federal;
    d.state_tax = swt;
    return d;
  };
  T large = NewTaxAccumulatorRecord("001234");
  large.FederalMonthly[T::Month(1, 1)] = 3500;
  large.FutaStarted() = 1;
  large.FutaLastQuarter() = 1;
  large.FutaUndepositedWages() = 14000;
  // The counts include the blank after each paragraph: 5 for the monthly one, 5 + 8 for three-day
  // federal with state, and 6 + 8 + 5 for the last case. In the third case the state tax is just
  // 10, but the federal 3200 brings the state paragraph with it.
  const Case cases[] = {
      {"no paragraph", NewTaxAccumulatorRecord("001234"), figures("01/13/1989", 100, 10), 0},
      {"monthly", NewTaxAccumulatorRecord("001234"), figures("01/13/1989", 800, 10), 5},
      {"three-day federal and state", NewTaxAccumulatorRecord("001234"),
       figures("01/13/1989", 3200, 10), 13},
      {"large month, state and FUTA", large, figures("02/17/1989", 900, 400), 19},
  };
  for (const Case& c : cases) {
    CommonBlock common = PagesCommon();
    common.PayDate = c.run.pay_date;
    const DepositUpdate u = UpdateTaxAccumulator(c.stored, c.run);
    PrinterFixture f;
    PrintDepositInstructionPage(f.printer, u, common);
    PrintLedgerSummary(f.printer, common, Amounts(SampleTotals()));
    const std::vector<std::string> p = f.Pieces();
    // The page takes 43 lines in every case, since its fillers shrink as the paragraphs grow; then
    // come 13 summary lines, six footer lines and the closing piece.
    ASSERT_EQ(p.size(), 43u + 13u + 6u + 1u) << c.name;
    EXPECT_EQ(p[6 + c.paragraph_lines],
              " SUI PAYMENTS ARE NOT REQUIRED UNTIL QUARTER END AND ARE PAID WITH YOUR DE-3.\r\n")
        << c.name;
    EXPECT_EQ(p[kLedgerSummaryLine - 1],
              "                    * * * GENERAL LEDGER POSTING SUMMARY * * *\r\n")
        << c.name;
    // The first form feed found is also the last character printed, which proves there is exactly
    // one. Another one between page and summary would put the summary on a new sheet.
    EXPECT_EQ(f.Printed().find('\f'), f.Printed().size() - 1) << c.name;
  }
}

}  // namespace
}  // namespace payroll
