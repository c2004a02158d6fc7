// The company files as paydata sees them: which layouts the records of
// each kind of file have, the columns of their CSV form, and the decoding
// of one record into CSV cells or a JSON object.
//
// Two kinds hold records of two forms: the net-pay list (.NET) holds detail
// records and, last, three date records; the department history (.DPT)
// holds a header record, then one record per department. Their CSV form
// has a Form column ("detail", "date"; "header", "department").
//
// A void entry of the pay input (VoidFlag "1") keeps the regular, overtime
// and double-time pay of the voided cheque as singles in the last 4
// characters of RateThisPay1, NewRate1 and RateThisPay2. Those fields then
// hold only 3 characters of text, and the singles appear as the extra
// columns VoidRegularPay, VoidOvertimePay and VoidDoubleTimePay.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/company.h"
#include "files/layout.h"

namespace payroll::paydata {

// Data that cannot be used (a damaged file, a bad CSV row): exit status 1.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FileKind {
  std::string_view extension;  // "EMP"
  CompanyFile file;
  std::string_view description;      // "employee master file"
  std::vector<const Layout*> forms;  // two for NET (detail, date) and DPT (header, department)
  std::size_t record_length = 0;

  bool has_forms() const { return forms.size() > 1; }
  bool is_pay_input() const;
};

const std::vector<FileKind>& FileKinds();
// The kind of an extension ("emp", "EMP"), or nullptr.
const FileKind* FindKind(std::string_view extension);
// The kind of a file from the extension of its name, or nullptr.
const FileKind* KindOfFile(std::string_view path);

// Index into kind.forms of each record of a file of `records` records:
// NET ends with three date records, DPT starts with its header. Throws
// DataError (naming file_name) for a net-pay list of one or two records.
std::vector<int> FormsOfRecords(const FileKind& kind, long records, std::string_view file_name);

// One column of the CSV form of a kind.
struct Column {
  enum Kind { kField, kForm, kVoidPay };
  std::string name;  // "GrossQ[2]", "Form", "VoidRegularPay"
  Kind kind = kField;
  // For a field column, per form: the field and element in that form, or
  // {nullptr, 0} when the form has no such field.
  std::vector<std::pair<const FieldSpec*, int>> element;
  int void_slot = 0;  // kVoidPay: 0 regular, 1 overtime, 2 double time
};

// Columns in record order, Form first where there are two forms, the void
// pay columns last.
std::vector<Column> ColumnsOf(const FileKind& kind);

// A record as CSV cells, one per column. Text loses its trailing blanks and
// is shown in UTF-8; text numbers lose their blanks; a single whose four
// bytes are blanks (never written) is an empty cell, any other its shortest
// decimal that reads back as the same single, without exponent, or the
// cents it is read as where the shortest decimal would name other cents.
std::vector<std::string> ExportCells(const FileKind& kind, const std::vector<Column>& columns,
                                     int form, std::string_view record);

// A cell that cannot be stored: which cell, and why.
class CellError : public std::runtime_error {
 public:
  CellError(std::size_t cell, const std::string& what) : std::runtime_error(what), cell_(cell) {}
  std::size_t cell() const { return cell_; }

 private:
  std::size_t cell_;
};

// The record of one CSV row: cells[k] is the value of columns[k] (the
// columns of the CSV header, any subset of ColumnsOf in any order). What is
// not given, or empty, stays blank. Throws CellError.
std::string ImportCells(const FileKind& kind, const std::vector<const Column*>& columns,
                        int form, const std::vector<std::string>& cells);

// The form named in a Form cell ("detail", ...), or -1.
int FormNamed(const FileKind& kind, std::string_view name);

// One record as a JSON object on one line: "record" (its number), "form"
// where the kind has two, then every field by name. Text numbers and
// singles are numbers (a blank text number and a never-written single are
// null, a text number that is not a clean number is shown as its text), texts are strings in UTF-8
// without their trailing blanks, groups are arrays (tables: arrays of rows).
std::string RecordJson(const FileKind& kind, int form, long number, std::string_view record);

// A single as decimal text: "1234.5", never an exponent.
std::string ShortestFixedSingle(float v);

}  // namespace payroll::paydata
