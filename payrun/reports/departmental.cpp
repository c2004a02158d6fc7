/*
 * Lays the run's department sums out as pages and prints them on the report printer.
 * DepartmentalRegisterPages builds all the pages in memory, and PrintDepartmentalRegister puts up
 * the screen message and sends them, each closed by a form feed. Amounts reach the lines through
 * DepartmentAmountsText.
 */
#include "payrun/reports/departmental.h"

#include "frame/numbers.h"

namespace payroll {

namespace {

constexpr std::string_view kAmountPicture =
    "#######.##  #######.##  #######.##  #######.##  #####.##  #######.##  #####.##  #####.##"
    "  #####.##  #####.##  #######.##";

void AddPageHeader(LineBlock& lines, const CommonBlock& common) {
  for (std::string_view t : {std::string_view("DEPARTMENTAL REGISTER"), std::string_view("FOR"),
                             std::string_view(common.PayDate)}) {
    // Each title is centred by its own length: the blanks go into the block's open text first, and
    // Add(t) then completes that line.
    lines.text().append(static_cast<std::size_t>(CentredBlanks(t.size())), ' ');
    lines.Add(t);
  }
  lines.AddEmpty(2);
  lines.Add(kDepartmentHeading);
  lines.Add(kDepartmentDashLine);
  lines.AddEmpty();
}

}  // namespace

DepartmentAmounts& operator+=(DepartmentAmounts& a, const DepartmentAmounts& b) {
  for (auto m : DepartmentAmounts::kAmounts) a.*m += b.*m;
  return a;
}

std::string DepartmentAmountsText(const DepartmentAmounts& amounts) {
  std::array<double, DepartmentAmounts::kAmounts.size()> v{};
  // The order of kAmounts decides which column of kAmountPicture, and of the heading, an amount
  // lands in.
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = amounts.*DepartmentAmounts::kAmounts[i];
  return Picture(kAmountPicture, v);
}

std::vector<LineBlock> DepartmentalRegisterPages(const CommonBlock& common,
                                                 const DepartmentRegister& reg) {
  std::vector<LineBlock> pages(1);
  AddPageHeader(pages.back(), common);
  int lines_on_page = 0;
  for (const DepartmentRegisterRow& row : reg.rows) {
    LineBlock& lines = pages.back();
    // Header lines are not counted. The 16th department brings the count to 48, the 17th to 51,
    // which closes the page.
    lines_on_page += 3;
    lines.Add("    " + row.code + "     " + DepartmentAmountsText(row.current));
    lines.Add("YTD-" + row.code + "     " + DepartmentAmountsText(row.year));
    lines.AddEmpty();
    if (lines_on_page >= kDepartmentLinesPerPage) {
      lines_on_page = 0;
      // emplace_back can move the pages, so `lines` must not be used after it. If the last
      // department fills a page, the totals stand alone under a new header.
      AddPageHeader(pages.emplace_back(), common);
    }
  }
  LineBlock& last = pages.back();
  last.Add(kDepartmentDashLine);
  last.Add("    TOTAL  " + DepartmentAmountsText(reg.total));
  last.Add("YTD-TOTAL  " + DepartmentAmountsText(reg.year_total));
  return pages;
}

void PrintDepartmentalRegister(Printer& printer, Screen& screen, const Colors& colors,
                               const CommonBlock& common, const DepartmentRegister& reg) {
  const std::vector<LineBlock> pages = DepartmentalRegisterPages(common, reg);

  screen.Locate(16, 25);
  UseNormal(screen, colors, true);
  screen.Print("Processing DEPARTMENTAL Register...");
  UseNormal(screen, colors);

  printer.Print(common.CompressedPitch);
  for (const LineBlock& page : pages) {
    printer.PrintLines(page);
    printer.FormFeed();
  }
}

}  // namespace payroll
