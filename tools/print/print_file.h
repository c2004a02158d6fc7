// paydata print: a printer file as a PDF document, or one of its pages as a
// PNG picture, laid out as the printer put it on paper.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "frame/common.h"

namespace payroll::print {

enum class OutputKind { kPdf, kPng };
// From the name's extension (.pdf, .png, any case); nullopt for another.
std::optional<OutputKind> OutputKindOf(std::string_view name);

// What paydata print takes: a printer file of at most this many bytes (a
// payroll run of 500 employees leaves a few megabytes), whose widest line
// makes a page of at most this many inches (a report line of 140
// characters at normal pitch is 14 inches and a half). A file beyond either
// is no printer file of these programs, and drawing it would take the
// machine's memory.
inline constexpr std::size_t kMostPrinterFileBytes = 64u << 20;
inline constexpr double kMostPageWidth = 40;

struct PrintJob {
  std::string printer_file;
  std::string output;
  OutputKind kind = OutputKind::kPdf;
  std::string handover;        // the hand-over file with the control strings
  std::optional<int> page;     // one page only; a picture is of page 1 without it
  std::optional<int> lines;    // lines a page; without it 66, or the cheque form
};

struct Printed {
  int pages = 0;        // in the printer file
  int first = 0;        // drawn, from 1
  int last = 0;
  int page_lines = 0;
  double width = 0;     // inches
  int unknown_controls = 0;
};

// The lines a page of a printer file: 66, but the cheque printer's file (the
// hand-over file's ChequePrinterDevice) is on cheque forms: 42 lines a stub
// with its cheque (ChequeStock "C"), 21 lines a stub alone.
int PageLinesOf(const std::string& printer_file, const CommonBlock& common);

// Reads the printer file and the hand-over file, lays the pages out, draws
// them and writes the output through a temporary file beside it, so that a
// failure leaves no part of a file. Throws paydata::DataError for a printer
// file that cannot be read (a pipe or a device, one larger than
// kMostPrinterFileBytes), whose pages would be wider than kMostPageWidth or
// that prints nothing, for a page it does not have, for an output that is the
// printer file or the hand-over file itself (it would be replaced by the
// picture),
// HandOverError for a hand-over file that cannot be used, PayrollError when
// the output cannot be written.
Printed PrintPrinterFile(const PrintJob& job);

}  // namespace payroll::print
