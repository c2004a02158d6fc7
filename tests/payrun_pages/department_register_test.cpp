/*
 * Checks the printed departmental register piece by piece, and its page breaks by shape. Each test
 * of the printout fills a DepartmentTable, hands its Register() to PrintDepartmentalRegister with
 * a PrinterFixture, then reads back what was sent through Pieces(). The first test compares every
 * piece and the screen message; the second reduces the output to a string of letters, so that long
 * registers can be compared at a glance. The last one formats a single set of amounts without a
 * printer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/department.h"
#include "payrun/department_table.h"
#include "payrun/reports/departmental.h"
#include "totals_printer_fixture.h"

namespace payroll {
namespace {

using testing::kMargin;
using testing::PagesCommon;
using testing::PrinterFixture;

std::string Line(const std::string& text) { return kMargin + text + "\r\n"; }

const std::string kHeading =
    "DEPARTMENT    REGULAR    OVERTIME       GROSS     FEDERAL      FICA       STATE       SDI"
    "      TIPS     MEALS  DED #1-4     NET PAY";
const std::string kDash =
    "---------- ----------  ----------  ----------  ----------  --------  ----------  --------"
    "  --------  --------  --------  ----------";

// The page header after its first line.
std::vector<std::string> HeaderAfterTitle() {
  // Seven pieces; with the title they make the 8 that Shape steps over for an 'H'.
  return {Line(std::string(65, ' ') + "FOR"), Line(std::string(62, ' ') + "01/13/1989"), "\r\n",
          "\r\n", Line(kHeading), Line(kDash), "\r\n"};
}

TEST(DepartmentalRegister, PageLineByLine) {
  DepartmentRecord b1;
  b1.Code = "B1";
  b1.RegularPay = 1000;
  b1.OvertimePay = 100;
  b1.GrossPay = 1100;
  b1.FederalTax = 110;
  // Singles such as this one are not exact decimals, so the year figures match only once rounded
  // to cents: 82.61 + 43.22 prints as 125.83.
  b1.FicaTax = 82.61f;
  b1.StateTax = 22;
  b1.SdiTax = 9.9f;
  b1.Deductions = 40;
  b1.NetPay = 835.49f;
  // B1 starts with a history, so its YTD row is history plus run: 1000 + 500 = 1500.00 regular
  // pay.
  DepartmentTable t({b1});

  PayResult p;
  p.regular_pay = 500;
  p.overtime_pay = 50.5;
  // Printed together with overtime: 50.5 + 25 = 75.50.
  p.double_time_pay = 25;
  p.gross_pay = 575.5;
  p.federal_tax = 60.25;
  p.fica_tax = 43.22;
  p.state_tax = 10.1;
  p.sdi_tax = 5.18;
  p.deduction_1 = 12.5;
  p.total_deductions = 12.5;
  p.net_pay = 444.25;
  t.Add("B1", p);

  PayResult a;  // a contractor's pay counts in its department too
  a.contractor = true;
  a.regular_pay = 100;
  a.gross_pay = 100;
  a.federal_tax = 10;
  a.fica_tax = 7.51;
  a.state_tax = 2;
  a.sdi_tax = 0.9;
  a.tips = 15;
  a.meals = 3.25;
  a.net_pay = 79.59;
  // Added after B1 but printed before it, as the register is sorted by code. A1 has no history, so
  // its two rows are equal.
  t.Add("A1", a);

  PrinterFixture f;
  PrintDepartmentalRegister(f.printer, f.screen, f.colors, PagesCommon(), t.Register());

  std::vector<std::string> expected = {"\x0F" + Line(std::string(56, ' ') + "DEPARTMENTAL REGISTER")};
  for (const auto& l : HeaderAfterTitle()) expected.push_back(l);
  const std::vector<std::string> body = {
      Line("    A1     "
           "    100.00        0.00      100.00       10.00      7.51        2.00      0.90"
           "     15.00      3.25      0.00       79.59"),
      Line("YTD-A1     "
           "    100.00        0.00      100.00       10.00      7.51        2.00      0.90"
           "     15.00      3.25      0.00       79.59"),
      "\r\n",
      Line("    B1     "
           "    500.00       75.50      575.50       60.25     43.22       10.10      5.18"
           "      0.00      0.00     12.50      444.25"),
      Line("YTD-B1     "
           "   1500.00      175.50     1675.50      170.25    125.83       32.10     15.08"
           "      0.00      0.00     52.50     1279.74"),
      "\r\n",
      Line(kDash),
      Line("    TOTAL  "
           "    600.00       75.50      675.50       70.25     50.73       12.10      6.08"
           "     15.00      3.25     12.50      523.84"),
      Line("YTD-TOTAL  "
           "   1600.00      175.50     1775.50      180.25    133.34       34.10     15.98"
           "     15.00      3.25     52.50     1359.33"),
      "\f",
  };
  expected.insert(expected.end(), body.begin(), body.end());
  const auto printed = f.Pieces();
  // Must stop the test on a mismatch, as the loop below indexes both lists by the same i.
  ASSERT_EQ(printed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "piece " << i;

  const std::string shown = "Processing DEPARTMENTAL Register...";
  // Offset 24 in the row text is screen column 25, the cell checked next. The message blinks, but
  // the normal colour must be back once printing ends.
  EXPECT_EQ(f.screen.RowText(16).substr(24, shown.size()), shown);
  EXPECT_EQ(f.screen.Cell(16, 25).fg, f.colors.normal_fg + kBlink);
  EXPECT_EQ(f.screen.foreground(), f.colors.normal_fg);
}

// Where the form feeds fall and what follows each, for a register of n
// departments: 'H' a page header (its 8 lines), 'D' a department (3 lines),
// 'F' a form feed, 'T' the totals (3 lines).
std::string Shape(const std::vector<std::string>& pieces, const std::string& title) {
  std::string shape;
  for (std::size_t i = 0; i < pieces.size();) {
    const std::string& p = pieces[i];
    if (p == "\f") {
      shape += 'F';
      i += 1;
    } else if (p.find("DEPARTMENTAL REGISTER") != std::string::npos) {
      EXPECT_EQ(p, title);
      shape += 'H';
      i += 8;
    } else if (p.find(kDash) != std::string::npos) {
      // The heading contains the same dashes, but those are skipped with the 'H', so dashes met
      // here open the totals.
      shape += 'T';
      i += 3;
    } else {
      // Blanks here show that the run's row comes first; a YTD row in this place would mean the
      // steps of 3 had slipped.
      EXPECT_EQ(p.substr(0, 6), kMargin + "    ") << "piece " << i;
      EXPECT_EQ(pieces[i + 2], "\r\n");
      shape += 'D';
      i += 3;
    }
  }
  return shape;
}

TEST(DepartmentalRegister, PageBreaksAtFiftyLines) {
  const std::string title = Line(std::string(56, ' ') + "DEPARTMENTAL REGISTER");
  struct Case {
    int departments;
    std::string shape;
  };
  // Only the department lines count towards the fifty: 16 x 3 = 48 stays on the page, 17 x 3 = 51
  // breaks it. With 34 both pages fill up and the totals go to a third; a 35th department shares
  // that page with them.
  const std::vector<Case> cases = {
      {1, "HDTF"},
      {16, "H" + std::string(16, 'D') + "TF"},
      // The 17th brings the page to 51 lines: a new page holds the totals alone.
      {17, "H" + std::string(17, 'D') + "FHTF"},
      {34, "H" + std::string(17, 'D') + "FH" + std::string(17, 'D') + "FHTF"},
      {35, "H" + std::string(17, 'D') + "FH" + std::string(17, 'D') + "FHDTF"},
  };
  for (const Case& c : cases) {
    DepartmentTable t;
    for (int k = 0; k < c.departments; ++k) {
      PayResult p;
      p.gross_pay = k;
      // Gives distinct codes in rising order, such as "B2" for k = 12.
      t.Add(std::string{char('A' + k / 10), char('0' + k % 10)}, p);
    }
    PrinterFixture f;
    PrintDepartmentalRegister(f.printer, f.screen, f.colors, PagesCommon(), t.Register());
    auto pieces = f.Pieces();
    ASSERT_FALSE(pieces.empty());
    ASSERT_EQ(pieces[0].substr(0, 1), "\x0F");
    // Only the first title carries this byte; without it, all titles compare equal to the same
    // string.
    pieces[0].erase(0, 1);
    EXPECT_EQ(Shape(pieces, title), c.shape) << c.departments << " departments";
    // Each header repeats in full.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pieces[i] != title) continue;
      const auto rest = HeaderAfterTitle();
      for (std::size_t j = 0; j < rest.size(); ++j) EXPECT_EQ(pieces[i + 1 + j], rest[j]);
    }
  }
}

TEST(DepartmentalRegister, AmountPictureOverflowShowsInFull) {
  DepartmentAmounts a;
  a.RegularPay = 12345678.9;  // too wide for "#######.##"
  a.FicaTax = -1234.5;
  const std::string text = DepartmentAmountsText(a);
  // Eight digits before the point where the picture holds seven: the amount gets a leading '%' and
  // keeps all its digits.
  EXPECT_EQ(text.substr(0, 14), "%12345678.90  ");
  // Searched for anywhere, since the overlong first amount pushes the later columns to the right.
  EXPECT_NE(text.find("-1234.50"), std::string::npos) << text;
}

}  // namespace
}  // namespace payroll
