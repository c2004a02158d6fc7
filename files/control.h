// The control record (.KEY), 12 bytes: two text numbers of 6 characters.
//
//   record 1: employee count          | not used by payrun and taxforms
//   record 2: payroll count           | "0" after a run
//   record 3: prepaid count           | "0" after a run
//   record 4: last voucher number     | last cheque number printed (ChequeNumber)
#pragma once

#include <string>
#include <string_view>

#include "files/emp.h"

namespace payroll {

struct ControlRecord {
  static constexpr std::size_t kLength = 12;
  static constexpr int kRecords = 4;

  std::string First = Blanks(6);
  std::string Second = Blanks(6);

  bool operator==(const ControlRecord&) const = default;
};

ControlRecord DecodeControl(std::string_view bytes);
std::string Encode(const ControlRecord& rec);

// A control record holding first as its decimal text (leading blank
// included) and second as given, each right-aligned in 6 characters:
// MakeControlRecord(125, "01045") is "   125" " 01045". A six-digit first
// value drops its leading blank. A value that does not fit whole is refused
// with PayrollError (err::kBadInput): a cut count or voucher number would
// send the next run to the wrong records.
ControlRecord MakeControlRecord(double first, std::string_view second);

}  // namespace payroll
