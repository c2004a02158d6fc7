#include "tools/menu/printouts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/record_file.h"
#include "frame/dates.h"
#include "frame/numbers.h"
#include "frame/printer.h"
#include "frame/replace_file.h"
#include "frame/text.h"
#include "tools/menu/editor.h"

namespace payroll::menu {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHandOverCopy = "HANDOVER.TXT";
constexpr std::string_view kNotProcessed = " NOT PROCESSED";
constexpr std::string_view kPdf = ".pdf";
constexpr std::string_view kPartPdf = ".part.pdf";
constexpr std::string_view kStaging = ".GATHERING/";

bool IsRegularFileWithBytes(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// "1989-06-30" of the pay date; "UNDATED" when it is no date.
std::string DateName(std::string_view pay_date) {
  if (!IsValidDate(pay_date)) return "UNDATED";
  return std::string(pay_date.substr(6, 4)) + "-" + std::string(pay_date.substr(0, 2)) + "-" +
         std::string(pay_date.substr(3, 2));
}

// The pages of a printer file: its name with ".pdf" in place of its
// extension.
std::string PdfOf(const std::string& printer_file) {
  const fs::path p(printer_file);
  return (p.parent_path() / p.stem()).string() + std::string(kPdf);
}

bool IsPrinterFileName(const std::string& name) {
  return name != kHandOverCopy && !name.ends_with(kPdf);
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The name of the next folder for the printouts of `date` and `kind`: the
// next number of that date.
std::string NextFolder(const std::string& base, const std::string& date, const std::string& kind) {
  int number = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base, ec)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(date + " ") || name.size() < date.size() + 3) continue;
    const std::string digits = name.substr(date.size() + 1, 2);
    if (digits.find_first_not_of("0123456789") == std::string::npos)
      number = std::max(number, std::stoi(digits));
  }
  for (;;) {
    ++number;
    const std::string path =
        base + date + " " + (number < 10 ? "0" : "") + std::to_string(number) + " " + kind + "/";
    if (!fs::exists(path, ec)) return path;
  }
}

// Moves a printer file into the folder under its own name; across file
// systems, a copy made whole first.
void MoveInto(const std::string& file, const std::string& target) {
  std::error_code ec;
  fs::rename(file, target, ec);
  if (!ec) return;
  ReplaceFile(target, ReadWholeRegularFile(file));
  RemoveFile(file);
}

// The pages of every printer file kept that has none yet, each made under
// a name of its own and then put in place, so that a page file there is
// always whole.
void MakeMissingPages(const std::string& base, const CommonBlock& block, ProgramRunner& runner) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base, ec)) {
    if (!e.is_directory(ec) || e.path().filename().string().starts_with(".")) continue;
    const std::string folder = e.path().string() + "/";
    const std::vector<std::string> names = FileNamesIn(folder);
    const std::string handover = folder + std::string(kHandOverCopy);
    for (const std::string& name : names) {
      if (name.ends_with(kPartPdf)) RemoveFile(folder + name);
      if (!IsPrinterFileName(name) || Exists(PdfOf(folder + name))) continue;
      const std::string pdf = PdfOf(folder + name);
      const std::string part = pdf.substr(0, pdf.size() - kPdf.size()) + std::string(kPartPdf);
      const std::string paydata = block.ProgramPath + "paydata";
      const int status = runner.Run(paydata, {paydata, "print", "--handover", handover, folder + name, part});
      if (status == 0 && Exists(part)) fs::rename(part, pdf, ec);
    }
  }
}

// The kind the menu noted of the program it started; one it does not know
// (the line edited by hand) is no part of a folder's name.
std::string KindOf(const CommonBlock& block) {
  const std::optional<std::string> noted = MenuLine(block, kPrintoutLine);
  for (MenuChoice c : {MenuChoice::kPayroll, MenuChoice::kQuarterEnd, MenuChoice::kYearEnd,
                       MenuChoice::kEarnings})
    if (noted == PrintoutKind(c)) return *noted;
  return PrintoutKind(MenuChoice::kQuit);
}

}  // namespace

std::string PrintoutKind(MenuChoice choice) {
  switch (choice) {
    case MenuChoice::kPayroll:
      return "PAYROLL";
    case MenuChoice::kQuarterEnd:
      return "QUARTER-END";
    case MenuChoice::kYearEnd:
      return "YEAR-END";
    case MenuChoice::kEarnings:
      return "EARNINGS";
    default:
      return "PRINTOUT";
  }
}

std::vector<std::string> PrinterFilesToKeep(const CommonBlock& block) {
  std::vector<std::string> out;
  for (const auto& [device, width] : {std::pair{&block.ReportPrinterDevice, kReportPrinterWidth},
                                      std::pair{&block.ChequePrinterDevice, kChequePrinterWidth}}) {
    if (Trim(*device).empty()) continue;
    const PrinterTarget target = ResolvePrinter(*device, width);
    if (target.kind != PrinterKind::kFile || !IsRegularFileWithBytes(target.path)) continue;
    bool same = false;
    for (const std::string& kept : out) {
      std::error_code ec;
      same = same || fs::equivalent(kept, target.path, ec);
    }
    if (!same) out.push_back(target.path);
  }
  return out;
}

bool PrintoutsWaiting(const CommonBlock& block) {
  if (MenuLine(block, kPrintoutLine).has_value() || !PrinterFilesToKeep(block).empty()) return true;
  // A kill left a printout half gathered, or pages unmade.
  std::error_code ec;
  const std::string base = CompanyFiles(block).PrintoutsFolder();
  for (const auto& e : fs::directory_iterator(base, ec)) {
    if (!e.is_directory(ec)) continue;
    if (e.path().filename().string().starts_with(".")) return true;
    const std::string folder = e.path().string() + "/";
    for (const std::string& name : FileNamesIn(folder))
      if (name.ends_with(kPartPdf) || (IsPrinterFileName(name) && !Exists(PdfOf(folder + name))))
        return true;
  }
  return false;
}

std::string KeepPrintouts(CompanyWrite& write, ProgramRunner& runner) {
  const CommonBlock block = write.block();
  const CompanyFiles& files = write.files();
  const std::string base = files.PrintoutsFolder();
  // The printouts are gathered in a folder of their own and given their
  // name last, so that a folder that has its name is whole; one a kill left
  // half gathered is gathered on by the next start.
  const std::string staging = base + std::string(kStaging);
  std::error_code ec;
  const std::vector<std::string> printed = PrinterFilesToKeep(block);
  std::string folder;
  if (!printed.empty() || fs::is_directory(staging, ec)) {
    fs::create_directories(staging, ec);
    if (ec) throw PayrollError(err::kBadInput, "cannot make the folder " + staging + ": " + ec.message());
    for (const std::string& file : printed) {
      const std::string target = staging + fs::path(file).filename().string();
      if (!Exists(target)) MoveInto(file, target);
    }
    std::string kind = KindOf(block);
    // A payroll run that stored its period deleted the pay input it paid.
    bool waiting = false;
    try {
      for (int n : {2, 3}) waiting = waiting || ReadNumber(files.ReadControlRecord(n).First) != 0;
    } catch (const PayrollError&) {
    }
    if (kind == "PAYROLL" && waiting) kind += kNotProcessed;
    folder = NextFolder(base, DateName(block.PayDate), kind);
    // The hand-over file they were printed with, its printers naming them.
    CommonBlock copy = block;
    SetMenuLine(copy, kPrintoutLine, std::nullopt);
    for (auto [device, width] : {std::pair{&copy.ReportPrinterDevice, kReportPrinterWidth},
                                 std::pair{&copy.ChequePrinterDevice, kChequePrinterWidth}}) {
      const PrinterTarget target = ResolvePrinter(*device, width);
      const std::string name = fs::path(target.path).filename().string();
      if (target.kind == PrinterKind::kFile && !name.empty() && Exists(staging + name))
        *device = folder + name;
    }
    WriteHandOver(staging + std::string(kHandOverCopy), copy);
    // What a replace killed half way left there goes before the folder is named.
    for (const std::string& name : FileNamesIn(staging))
      for (const std::string& of : FileNamesIn(staging))
        if (IsTemporaryFileOf(name, of)) RemoveFile(staging + name);
    fs::rename(fs::path(staging).parent_path(), fs::path(folder).parent_path(), ec);
    if (ec) throw PayrollError(err::kBadInput, "cannot name the folder " + folder + ": " + ec.message());
  }
  if (MenuLine(block, kPrintoutLine))
    write.UpdateHandOver([](CommonBlock& b) { SetMenuLine(b, kPrintoutLine, std::nullopt); });
  if (fs::is_directory(base, ec)) MakeMissingPages(base, block, runner);
  return folder;
}

std::vector<KeptPrintouts> ListPrintouts(const CompanyFiles& files) {
  std::vector<KeptPrintouts> out;
  const std::string base = files.PrintoutsFolder();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base, ec)) {
    if (!e.is_directory(ec) || e.path().filename().string().starts_with(".")) continue;
    KeptPrintouts k;
    k.name = e.path().filename().string();
    k.path = base + k.name + "/";
    k.files = FileNamesIn(k.path);
    out.push_back(std::move(k));
  }
  std::sort(out.begin(), out.end(),
            [](const KeptPrintouts& a, const KeptPrintouts& b) { return a.name > b.name; });
  return out;
}

std::string PrintoutsScreen(const std::string& handover_file, MenuPlatform& platform) {
  Screen& screen = platform.screen;
  std::vector<KeptPrintouts> kept;
  CommonBlock block;
  try {
    const CompanyRead read(handover_file);
    block = read.block();
    kept = ListPrintouts(read.files());
  } catch (const PayrollError& e) {
    return e.what();
  }
  const Colors colors = ColorsFor(block.ColourFlag);
  constexpr int kFirstRow = 5;
  constexpr int kRows = 9;  // two rows each: rows 5 to 22
  ListBar bar;
  long& at = bar.at;
  const long& top = bar.top;
  for (;;) {
    const auto count = static_cast<long>(kept.size());
    bar.Clamp(count, kRows);
    UseNormal(screen, colors);
    screen.Clear();
    UseHighlight(screen, colors);
    ShowTitleBox(screen, "PRINTOUTS KEPT, THE NEWEST FIRST");
    UseNormal(screen, colors);
    screen.Locate(4, 1);
    screen.Print(count == 0 ? std::string("NO PRINTOUT KEPT YET: EACH RUN AND FORM PRINTED TO A FILE IS KEPT HERE")
                            : std::to_string(count) + (count == 1 ? " PRINTOUT" : " PRINTOUTS") +
                                  " IN " + CompanyFiles(block).PrintoutsFolder());
    for (long k = top; k < std::min(count, top + kRows); ++k) {
      const KeptPrintouts& p = kept[static_cast<std::size_t>(k)];
      std::string files;
      for (const std::string& f : p.files) files += (files.empty() ? "" : ", ") + f;
      const int row = kFirstRow + 2 * static_cast<int>(k - top);
      if (k == at) UseSelection(screen, colors);
      ShowOnRow(screen, row, " " + p.name);
      UseNormal(screen, colors);
      ShowOnRow(screen, row + 1, "   " + files);
    }
    ShowOnRow(screen, 25, "UP/DOWN  PGUP/PGDN  ENTER THE FILES WITH THEIR PATHS  ESC MAIN MENU");
    screen.ShowCursor(false);
    const std::string key = platform.keys.ReadKey();
    if (key == keys::kEscape) {
      screen.ShowCursor(true);
      return {};
    } else if (bar.Move(key, count, kRows)) {
    } else if ((key == keys::kEnter || key == "\n") && count > 0) {
      const KeptPrintouts& p = kept[static_cast<std::size_t>(at)];
      std::vector<std::string> lines = {p.path, ""};
      for (const std::string& f : p.files) lines.push_back(p.path + f);
      ShowLines(screen, platform.keys, colors, p.name, lines, "PRESS ANY KEY TO GO BACK TO THE LIST");
    } else {
      screen.Beep();
    }
  }
}

}  // namespace payroll::menu
