#include "taxforms/driver.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/company_lock.h"
#include "files/printer_check.h"
#include "files/record_file.h"
#include "files/tax.h"
#include "frame/colors.h"
#include "frame/errors.h"
#include "frame/interrupt.h"
#include "frame/refusal.h"
#include "taxforms/de3.h"
#include "taxforms/form941.h"

namespace payroll {

namespace {

void ShowTitleBox(ReportIo& io, std::string_view title) {
  io.screen.Clear();
  UseHighlight(io.screen, io.colors);
  ShowTitleBox(io.screen, title);
}

// A missing tax deposit accumulator file is created with record 1 holding
// zero amounts, blank dates and the company's account number, as the
// payroll run creates it.
void CreateTaxFileIfMissing(const CompanyFiles& files) {
  if (files.Exists(CompanyFile::kTaxAccumulator)) return;
  RecordFile tax = files.Open(CompanyFile::kTaxAccumulator);
  tax.Write(1, Encode(files.NewTaxAccumulatorRecord()));
  tax.Sync();
  tax.Close();
}

// The quarter menu: the quarter chosen, or 0 to go back to the menu
// program.
int QuarterMenu(ReportIo& io) {
  ShowTitleBox(io, " PRINT QUARTER END REPORTS ");
  ShowCentred(io.screen, 25, "Enter a Number 1-4 or Press Any Other Key to Return To The Main Menu");
  UseNormal(io.screen, io.colors);
  ShowCentred(io.screen, 12, "1)   PRINT QUARTERLY REPORTS FOR QUARTER 1  (JAN 1 - MAR 31)");
  ShowCentred(io.screen, 13, "2)   PRINT QUARTERLY REPORTS FOR QUARTER 2  (APR 1 - JUN 30)");
  ShowCentred(io.screen, 14, "3)   PRINT QUARTERLY REPORTS FOR QUARTER 3  (JUL 1 - SEP 30)");
  ShowCentred(io.screen, 15, "4)   PRINT QUARTERLY REPORTS FOR QUARTER 4  (OCT 1 - DEC 31)");
  KeyPress key = io.keys.WaitKey();
  if (key.text < "1" || key.text > "4") return 0;
  return key.text[0] - '0';
}

void DrawItem(ReportIo& io, const MenuItem& item, bool selected) {
  if (selected) {
    UseSelection(io.screen, io.colors);
  } else {
    UseNormal(io.screen, io.colors);
  }
  io.screen.Locate(item.row, item.column);
  io.screen.Print(item.text);
  io.screen.Locate(item.row, item.column);
}

// The year-end menu until its last item is confirmed.
void YearEndMenu(ReportIo& io, const YearEndReports& reports) {
  const std::array<const Report*, 5> actions = {&reports.w2, &reports.forms_1099, &reports.w3,
                                                &reports.de43, &reports.form_940};
  for (;;) {
    ShowTitleBox(io, "  PRINT YEAR END REPORTS   ");
    for (const MenuItem& item : kYearEndItems) DrawItem(io, item, false);
    std::size_t current = 0;
    io.screen.ShowCursor(true);
    DrawItem(io, kYearEndItems[current], true);
    for (;;) {
      KeyPress key = io.keys.WaitKey();
      if (key.navigation == kNavOther) {
        io.screen.Beep();
        continue;
      }
      DrawItem(io, kYearEndItems[current], false);
      if (key.navigation == kNavConfirm) break;
      const std::size_t n = kYearEndItems.size();
      current = key.navigation == kNavNext ? (current + 1) % n : (current + n - 1) % n;
      DrawItem(io, kYearEndItems[current], true);
    }
    io.screen.ShowCursor(false);
    DrawItem(io, kYearEndItems[current], false);
    if (current == kYearEndItems.size() - 1) return;
    if (const Report& report = *actions[current]; report) report(io);
    io.printer.Close();
  }
}

}  // namespace

namespace {

// A payroll run stopped after its cheques left its commit journal: the
// forms would be printed from files that lack it. payrun, or the menu,
// completes the update first.
std::optional<std::string> UnfinishedUpdate(const CompanyFiles& files) {
  const std::string journal = files.FileName(kJournalExtension);
  if (!Exists(journal)) return std::nullopt;
  return "the last payroll run stopped before its update was complete (" + journal +
         " is there): start the menu or payrun, which complete it, then print the reports";
}

}  // namespace

void QuarterEndRun(ReportIo& io, int quarter) {
  PrintForm941(io, quarter);
  io.printer.Close();
  PrintDe3(io, quarter);
  io.printer.Close();
}

int RunTaxformsProgram(const CommonBlock& block, const std::string& handover_file,
                       TaxformsPlatform platform, const YearEndReports& reports) {
  SayOnInterrupt(interrupted::kNothingChanged);
  const Colors colors = ColorsFor(block.ColourFlag);
  // A printer file takes the reports in large pieces; what the printer and
  // the screen hold goes out before every key the operator is asked for
  // (the alignment dialogue, the menus, the off-line prompt) and before
  // the chain.
  Printer* held = nullptr;
  FlushBeforeKeys keys(platform.keys, [&] {
    if (held) held->Flush();
    platform.screen.Flush();
  });
  ErrorTrap trap(platform.screen, keys, colors);
  Printer printer(platform.printers, trap, block.ReportPrinterDevice, kReportPrinterWidth);
  printer.HoldOutput(true);
  held = &printer;
  return RunProgram("taxforms", trap, platform.err, [&] {
    CompanyFiles files(block);
    // The company for the whole program, exclusive: it may create .TAX, and
    // the files it reads must not change under its forms.
    std::optional<CompanyLock> lock;
    std::vector<std::string> refused;
    try {
      lock.emplace(files, LockMode::kExclusive, "taxforms");
    } catch (const PayrollError& e) {
      refused.push_back(e.what());
    }
    if (lock) {
      RemoveStrayTemporaryFiles(*lock, files, handover_file);
      for (const std::optional<std::string>& problem :
           {PrinterDeviceProblem(block, "ReportPrinterDevice", handover_file),
            LinkProblem(files.FileName(CompanyFile::kTaxAccumulator)), UnfinishedUpdate(files)})
        if (problem) refused.push_back(*problem);
    }
    if (!refused.empty()) {
      // Nothing printed, nothing written, the hand-over file as it was.
      ShowRefusal(platform.screen, keys, colors,
                  "REPORTS NOT PRINTED - NOTHING HAS BEEN PRINTED OR STORED.", refused);
      for (const std::string& p : refused) platform.err << "taxforms: refused: " << p << "\n";
      platform.screen.Flush();
      if (handover_file.empty()) return kExitRefused;
      return StartMenu(block, handover_file, platform.starter, platform.err, kExitRefused);
    }
    ReportIo io{block, colors, platform.screen, keys, trap, printer, files};
    UseNormal(io.screen, colors);
    io.employee_count = files.EmployeeCount();
    // A Ctrl-C waits for the file to be made whole.
    HoldInterrupt(interrupted::kNothingChanged);
    CreateTaxFileIfMissing(files);
    SayOnInterrupt(interrupted::kNothingChanged);
    const double selector = block.ReportSelector;
    if (selector == 2) {
      YearEndMenu(io, reports);
    } else if (selector == 3) {
      if (reports.earnings) reports.earnings(io);
    } else if (int quarter = QuarterMenu(io); quarter != 0) {
      QuarterEndRun(io, quarter);
    }
    printer.Close();
    platform.screen.Flush();
    if (handover_file.empty()) return kExitOk;
    return ChainToMenu(block, handover_file, platform.starter, platform.err);
  });
}

}  // namespace payroll
