// The field tables of the company files, seen generically: for every record
// layout the list of its fields with name, offset, width and encoding, so a
// tool can show, import and export any field of any file by name.
//
// The record structs (emp.h, ytd.h, pre.h, control.h, tax.h, cheque.h,
// netpay.h, department.h) are decoded and encoded through these same
// tables; no other code knows an offset.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace payroll {

enum class Encoding {
  kText,         // code page 437 characters, left-aligned, blank-padded
  kWholeNumber,  // text number of kind 5: right-aligned, blank dropped when the digits fill it
  kNumber,       // text number of kind 6: right-aligned AmountText
  kSingle,       // 4-byte MBF single
  kInt16,        // 2-byte little-endian integer
};


// One field of a layout. A group (the quarter fields of a year-to-date
// group, the weekly or monthly accumulators) is one field of `count`
// elements stored one after the other, element i at offset + i * width.
// With columns > 1 the group is a table stored row by row: element i is
// (row i / columns + 1, column i % columns + 1), the column being the quarter.
struct FieldSpec {
  std::string_view name;
  int offset = 0;
  int width = 0;
  Encoding encoding = Encoding::kText;
  int count = 1;
  int columns = 1;

  constexpr int end() const { return offset + width * count; }
};

enum class RecordKind {
  kControl,           // .KEY
  kEmployee,          // .EMP, .WRK
  kYtd,               // .YTD, .BAK
  kPayInput,          // .PAY, .PRE
  kTaxAccumulator,    // .TAX
  kCheque,            // .CHK
  kNetPay,            // .NET, one per register entry
  kNetPayDate,        // .NET, the three date records at the end
  kDepartment,        // .DPT, records 2 onwards
  kDepartmentHeader,  // .DPT, record 1
};

struct Layout {
  RecordKind kind;
  std::string_view name;                     // "YtdRecord", "NetPayRecord"...
  std::string_view form;                     // "" or "detail", "date", "department", "header"
  std::vector<std::string_view> extensions;  // files that hold it: {"YTD", "BAK"}
  std::size_t length = 0;                    // record length in bytes
  std::vector<FieldSpec> fields;             // in record order; bytes outside them are blanks
};

const Layout& LayoutOf(RecordKind kind);

// The field named name ("GrossQ", "EmployeeNumber"), or nullptr.
const FieldSpec* FindField(const Layout& layout, std::string_view name);

// Element names: "GrossYtd" for a single field, "GrossQ[2]" for element 1 of
// a group, "WeeklyLiability[13,4]" for week 13, quarter 4 of a table.
std::string ElementName(const FieldSpec& field, int element);

// One element of a field in the bytes of a whole record. Text and text
// numbers show as their stored characters, singles as the shortest decimal
// that reads back as the same single, int16 as a decimal integer.
std::string ShowField(const FieldSpec& field, std::string_view record, int element = 0);

// Stores value into one element of a field of the record bytes: text as
// given, padded; text numbers from a decimal number (all blanks store a
// blank field); singles from a decimal number (all blanks store four
// blanks, a single never written); int16 from an integer.
// Refuses with PayrollError (err::kBadInput, naming the field) a value that
// is not a number where one is needed, that is out of range, or that would
// not be stored whole (a text or number longer than the field).
void SetField(const FieldSpec& field, std::string& record, int element, std::string_view value);

}  // namespace payroll
