/*
 * Turns a printer file into a PDF, or one of its pages into a PNG. The hand-over file supplies the
 * control strings and, unless the job sets a count, decides the lines a page. The bytes are laid
 * out into sheets once, and both renderers draw from that one layout. Each check throws before the
 * output is written, so a refused job leaves an existing output as it was.
 */
#include "tools/print/print_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "files/record_file.h"
#include "tools/paydata_commands.h"
#include "tools/paydata_records.h"
#include "tools/print/printout.h"
#include "tools/print/render.h"

namespace payroll::print {

namespace {

// Compares the files the paths lead to, not their spelling, so "./a" and "a" or a link and its
// target match. An empty b, or a path that cannot be looked up, such as an output not yet there,
// counts as different.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string PagesText(std::size_t n) { return std::to_string(n) + (n == 1 ? " page" : " pages"); }

}  // namespace

// Only the last extension counts: "run.1.PDF" gives kPdf, while a bare ".pdf" has no extension and
// gives nullopt.
std::optional<OutputKind> OutputKindOf(std::string_view name) {
  std::string ext = std::filesystem::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".pdf") return OutputKind::kPdf;
  if (ext == ".png") return OutputKind::kPng;
  return std::nullopt;
}

// Where both devices name the same file, the sheet length wins over the cheque forms.
int PageLinesOf(const std::string& printer_file, const CommonBlock& common) {
  // A device text that is a file name is relative to the folder the program
  // ran in, as the printers open it.
  if (SameFile(printer_file, common.ChequePrinterDevice) &&
      !SameFile(printer_file, common.ReportPrinterDevice))
    return common.ChequeStock == "C" ? kChequeFormLines : kStubFormLines;
  return kSheetLines;
}

Printed PrintPrinterFile(const PrintJob& job) {
  using paydata::DataError;
  // The output replaces whatever has its name: never one of the inputs.
  for (const auto& [input, what] : {std::pair{job.printer_file, "the printer file"},
                                    std::pair{job.handover, "the hand-over file"}}) {
    if (SameFile(job.output, input))
      throw DataError("the output " + job.output + " is " + what + " " + input +
                      ": it would be replaced by its own picture; name another output");
  }
  const std::string bytes = paydata::ReadWholeFile(job.printer_file, kMostPrinterFileBytes);
  const CommonBlock common = ReadHandOver(job.handover);
  const int lines = job.lines ? *job.lines : PageLinesOf(job.printer_file, common);
  const Printout printout = LayOut(bytes, ControlStringsOf(common), lines);
  if (printout.width > kMostPageWidth)
    throw DataError(job.printer_file + " has a line that would make its pages " +
                    std::to_string(static_cast<long>(printout.width)) +
                    " inches wide, wider than the " +
                    std::to_string(static_cast<long>(kMostPageWidth)) +
                    " inches of the widest page drawn: it is no printer file of the payroll");

  const int pages = static_cast<int>(printout.sheets.size());
  if (pages == 0) throw DataError(job.printer_file + " prints nothing: there is no page to show");
  Printed done;
  done.pages = pages;
  done.page_lines = printout.sheet_lines;
  done.width = printout.width;
  done.unknown_controls = printout.unknown_controls;
  if (job.page) {
    // Tested before the renderers get the number, since they take it as it is.
    if (*job.page < 1 || *job.page > pages)
      throw DataError(job.printer_file + " has " + PagesText(pages) + ": there is no page " +
                      std::to_string(*job.page));
    done.first = done.last = *job.page;
  } else {
    done.first = 1;
    // A PNG holds a single page: with 12 pages and none asked for, a PNG reports 1 to 1, a PDF 1
    // to 12.
    done.last = job.kind == OutputKind::kPng ? 1 : pages;
  }

  const std::string title = std::filesystem::path(job.printer_file).filename().string();
  const std::string out = job.kind == OutputKind::kPng
                              ? RenderPng(printout, done.first)
                              : RenderPdf(printout, done.first, done.last, title);
  ReplaceFile(job.output, out);
  return done;
}

}  // namespace payroll::print
