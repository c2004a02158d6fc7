#include "payrun/reports/departmental.h"

#include "frame/numbers.h"

namespace payroll {

namespace {

constexpr std::string_view kAmountPicture =
    "#######.##  #######.##  #######.##  #######.##  #####.##  #######.##  #####.##  #####.##"
    "  #####.##  #####.##  #######.##";

// What goes to the printer, in order: report lines (with the margin) and
// the form feeds between pages.
struct Output {
  bool form_feed = false;
  std::string line;
};

void AddPageHeader(std::vector<Output>& out, const CommonBlock& common) {
  for (std::string_view t : {std::string_view("DEPARTMENTAL REGISTER"), std::string_view("FOR"),
                             std::string_view(common.PayDate)})
    out.push_back({false, std::string(static_cast<std::size_t>(CentredBlanks(t.size())), ' ') +
                              std::string(t)});
  out.push_back({});
  out.push_back({});
  out.push_back({false, std::string(kDepartmentHeading)});
  out.push_back({false, std::string(kDepartmentDashLine)});
  out.push_back({});
}

}  // namespace

DepartmentAmounts& operator+=(DepartmentAmounts& a, const DepartmentAmounts& b) {
  for (auto m : DepartmentAmounts::kAmounts) a.*m += b.*m;
  return a;
}

std::string DepartmentAmountsText(const DepartmentAmounts& amounts) {
  std::array<double, DepartmentAmounts::kAmounts.size()> v{};
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = amounts.*DepartmentAmounts::kAmounts[i];
  return Picture(kAmountPicture, v);
}

void PrintDepartmentalRegister(Printer& printer, Screen& screen, const Colors& colors,
                               const CommonBlock& common, const DepartmentRegister& reg) {
  std::vector<Output> out;
  AddPageHeader(out, common);
  int lines_on_page = 0;
  for (const DepartmentRegisterRow& row : reg.rows) {
    lines_on_page += 3;
    out.push_back({false, "    " + row.code + "     " + DepartmentAmountsText(row.current)});
    out.push_back({false, "YTD-" + row.code + "     " + DepartmentAmountsText(row.year)});
    out.push_back({});
    if (lines_on_page >= kDepartmentLinesPerPage) {
      out.push_back({true, {}});
      lines_on_page = 0;
      AddPageHeader(out, common);
    }
  }
  out.push_back({false, std::string(kDepartmentDashLine)});
  out.push_back({false, "    TOTAL  " + DepartmentAmountsText(reg.total)});
  out.push_back({false, "YTD-TOTAL  " + DepartmentAmountsText(reg.year_total)});
  out.push_back({true, {}});

  screen.Locate(16, 25);
  UseNormal(screen, colors, true);
  screen.Print("Processing DEPARTMENTAL Register...");
  UseNormal(screen, colors);

  printer.Print(common.CompressedPitch);
  for (const Output& o : out) {
    if (o.form_feed)
      printer.FormFeed();
    else
      printer.PrintLine(o.line);
  }
}

}  // namespace payroll
