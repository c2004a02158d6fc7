/*
 * Turns company files into JSON lines or CSV text, and CSV text back into fixed-length records
 * that replace a company file. On the way out, bytes are cut into records, every record gets its
 * form, and the column list drives the output. On the way in, ImportCsv does all the checking in
 * memory and returns records plus the number of the control record to update; Import then writes
 * the data file first and the control file second. Nothing is kept between calls: state travels in
 * ImportedFile and in the company's files. Problems found in the input surface as DataError with a
 * place in the text, while mere disagreements between files become notes.
 */
#include "tools/paydata_commands.h"

#include <algorithm>
#include <ostream>

#include "files/control.h"
#include "files/record_file.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "frame/rules89.h"
#include "frame/text.h"
#include "tools/paydata_csv.h"

namespace payroll::paydata {

namespace {

// The result is a view into path, so the string passed in must outlive it. A path ending in a
// slash gives an empty name.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Only 1 is singular: 0 gives "0 records", 1 gives "1 record".
std::string Plural(std::size_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

std::string Where(const std::string& csv_name, int line) {
  return csv_name + ", line " + std::to_string(line);
}

std::string WhereColumn(const std::string& csv_name, int line, std::size_t column,
                        std::string_view name) {
  std::string w = Where(csv_name, line) + ", column " + std::to_string(column + 1);
  if (!name.empty()) w += " (" + std::string(name) + ")";
  return w;
}

// The four control records of the file as it is, or new ones when the file
// is missing.
std::vector<ControlRecord> ReadControl(const CompanyFiles& company) {
  const std::string name = company.FileName(CompanyFile::kControl);
  std::vector<ControlRecord> recs;
  if (Exists(name)) {
    for (const auto& r : ReadRecords(*FindKind("KEY"), name)) recs.push_back(DecodeControl(r));
    if (recs.size() > static_cast<std::size_t>(ControlRecord::kRecords))
      throw DataError(name + " holds " + Plural(recs.size(), "record") + ", a control file " +
                      std::to_string(ControlRecord::kRecords));
  }
  // One default per record position, so this array needs as many entries as
  // ControlRecord::kRecords. The text part differs by position: blank for record 1, "0" for 2 and
  // 3, "00000" for 4.
  const ControlRecord fresh[] = {MakeControlRecord(0, ""), MakeControlRecord(0, "0"),
                                 MakeControlRecord(0, "0"), MakeControlRecord(0, "00000")};
  // A short file keeps the records it has; with two read, the loop adds fresh[2] and fresh[3].
  while (recs.size() < static_cast<std::size_t>(ControlRecord::kRecords))
    recs.push_back(fresh[recs.size()]);
  return recs;
}

// Counts without judging: a missing file has 0 records and a partial record at the end is dropped
// by the division, where ReadRecords would throw. That suits the notes, which only compare counts.
long RecordsIn(const std::string& name, std::size_t length) {
  if (!Exists(name)) return 0;
  return static_cast<long>(ReadWholeFile(name).size() / length);
}

}  // namespace

// Turns the file layer's PayrollError into a DataError with the same message.
std::string ReadWholeFile(const std::string& path, std::size_t limit) {
  try {
    return ReadWholeRegularFile(path, limit);
  } catch (const PayrollError& e) {
    throw DataError(e.what());
  }
}

// An empty file is valid and gives no records. For 100-byte records, 250 bytes are refused as 2
// records and 50 bytes over. record_length must not be 0, as it is the divisor.
std::vector<std::string> ReadRecords(const FileKind& kind, const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  const std::size_t len = kind.record_length;
  if (bytes.size() % len != 0)
    throw DataError(path + " is damaged: its " + Plural(bytes.size(), "byte") +
                    " are not a whole number of " + std::to_string(len) + "-byte records (" +
                    std::to_string(bytes.size() / len) + " records and " +
                    Plural(bytes.size() % len, "byte") + " over)");
  std::vector<std::string> records;
  records.reserve(bytes.size() / len);
  for (std::size_t at = 0; at < bytes.size(); at += len) records.push_back(bytes.substr(at, len));
  return records;
}

// All records are read and their forms settled before the first line is printed, so a damaged file
// produces no partial output. Forms are asked for the file as a whole because the call needs the
// record count.
void Show(const std::string& path, std::ostream& out) {
  const FileKind* kind = KindOfFile(path);
  if (!kind) throw DataError(path + ": not a company file (the extension says which: KEY, EMP, "
                             "WRK, YTD, BAK, PAY, PRE, TAX, CHK, NET or DPT)");
  const auto records = ReadRecords(*kind, path);
  const auto forms = FormsOfRecords(*kind, static_cast<long>(records.size()), path);
  for (std::size_t k = 0; k < records.size(); ++k)
    out << RecordJson(*kind, forms[k], static_cast<long>(k + 1), records[k]) << "\n";
}

// Header and cells follow the same column list, which keeps them aligned and uses the names
// ImportCsv looks up. No records gives a header row alone.
std::string ExportCsv(const FileKind& kind, const std::vector<std::string>& records,
                      std::string_view file_name) {
  const auto columns = ColumnsOf(kind);
  const auto forms = FormsOfRecords(kind, static_cast<long>(records.size()), file_name);
  std::vector<std::string> header;
  for (const auto& c : columns) header.push_back(c.name);
  std::string out = CsvLine(header);
  for (std::size_t k = 0; k < records.size(); ++k)
    out += CsvLine(ExportCells(kind, columns, forms[k], records[k]));
  return out;
}

ImportedFile ImportCsv(const FileKind& kind, std::string_view csv, const std::string& csv_name) {
  std::vector<CsvRow> rows;
  try {
    rows = ParseCsv(csv);
  } catch (const CsvError& e) {
    throw DataError(Where(csv_name, e.line()) + ", character " + std::to_string(e.character()) +
                    ": " + e.what());
  }
  if (rows.empty()) throw DataError(csv_name + ": no header row (the first row names the columns)");

  // The header: every name a column of the kind, none twice.
  const auto all = ColumnsOf(kind);
  // A reference into rows, which must stay unchanged while head is in use.
  const CsvRow& head = rows.front();
  // Columns in the order of the CSV header, which may differ from the kind's own order. The
  // pointers refer to elements of all, so all must stay alive and unresized.
  std::vector<const Column*> columns;
  // One past the last cell stands for "no Form column seen".
  std::size_t form_cell = head.cells.size();
  for (std::size_t k = 0; k < head.cells.size(); ++k) {
    const std::string& name = head.cells[k];
    const Column* found = nullptr;
    for (const auto& c : all)
      if (c.name == name) found = &c;
    if (!found)
      throw DataError(WhereColumn(csv_name, head.line, k, "") + ": " + QuoteExcerpt(name) +
                      " is not a field of the " + std::string(kind.description) + " (." +
                      std::string(kind.extension) + "); paydata export shows the columns");
    // columns holds exactly the k earlier entries here, and equal pointers mean the same column.
    for (std::size_t j = 0; j < k; ++j)
      if (columns[j] == found)
        throw DataError(WhereColumn(csv_name, head.line, k, name) + ": the column is given twice");
    if (found->kind == Column::kForm) form_cell = k;
    columns.push_back(found);
  }
  if (kind.has_forms() && form_cell == head.cells.size())
    throw DataError(Where(csv_name, head.line) + ": a " + std::string(kind.description) +
                    " needs the column Form (" + std::string(kind.forms[0]->form) + " or " +
                    std::string(kind.forms[1]->form) + ")");

  ImportedFile result;
  // forms and lines run parallel to result.records. The line has to be stored because it can't be
  // worked out from the row index: blank lines are skipped and a quoted field may span several
  // lines.
  std::vector<int> forms;
  std::vector<int> lines;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (row.cells.size() != columns.size()) {
      // Points at the first missing or first surplus cell. Under a 5-column header, a row of 3 is
      // reported at column 4 with its name, a row of 7 at column 6 without one.
      const std::size_t at = std::min(row.cells.size(), columns.size());
      throw DataError(WhereColumn(csv_name, row.line, at,
                                  at < columns.size() ? columns[at]->name : std::string()) +
                      ": the row has " + Plural(row.cells.size(), "field") + ", the header " +
                      std::to_string(columns.size()));
    }
    int form = 0;
    if (kind.has_forms()) {
      form = FormNamed(kind, row.cells[form_cell]);
      if (form < 0)
        throw DataError(WhereColumn(csv_name, row.line, form_cell, "Form") + ": " +
                        QuoteExcerpt(row.cells[form_cell]) + " is no form of a " +
                        std::string(kind.description) + " (" + std::string(kind.forms[0]->form) +
                        " or " + std::string(kind.forms[1]->form) + ")");
    }
    try {
      result.records.push_back(ImportCells(kind, columns, form, row.cells));
    } catch (const CellError& e) {
      throw DataError(WhereColumn(csv_name, row.line, e.cell(), columns[e.cell()]->name) + ": " +
                      e.what());
    }
    forms.push_back(form);
    lines.push_back(row.line);
  }
  // n is the number of data rows in the CSV and stays so, even when a department header is
  // inserted below.
  const std::size_t n = result.records.size();
  // With no data rows this is the header's line, so the count errors below have a line to name
  // while lines is empty.
  const int last_line = rows.back().line;

  // The order of the forms, and the number of records some files must have.
  if (kind.file == CompanyFile::kNetPay && n > 0) {
    for (std::size_t k = 0; k < n; ++k) {
      // The last three rows: of 5 rows, indexes 2, 3 and 4 must have form 1 and indexes 0 and 1
      // must not.
      const bool date_place = k + 3 >= n;
      if ((forms[k] == 1) != date_place)
        throw DataError(Where(csv_name, lines[k]) + ": a net-pay list is its detail records, then "
                        "exactly three date records (run date, PayDate, PeriodEndingDate)");
    }
  }
  if (kind.file == CompanyFile::kDepartment) {
    for (std::size_t k = 1; k < n; ++k)
      if (forms[k] == 0)
        throw DataError(Where(csv_name, lines[k]) +
                        ": the header record can only be the first record of a department history");
    // Count leaves out the header itself: 5 department rows get a Count of 5, and 6 rows starting
    // with a header must show 5. A given Count is compared as text.
    const FieldSpec& count = *FindField(*kind.forms[0], "Count");
    if (n == 0 || forms[0] != 0) {
      // No header given: one that counts the departments.
      std::string header(kind.record_length, ' ');
      SetField(count, header, 0, std::to_string(n));
      // From here records has one entry more than forms and lines, so an index no longer means the
      // same row in all three.
      result.records.insert(result.records.begin(), header);
    } else if (const std::string given = ShowField(count, result.records[0]);
               given != std::to_string(n - 1)) {
      // payrun takes the count as the end of the history: records past it
      // would be overwritten by the next new departments, and a count past
      // the records stops every run.
      throw DataError(Where(csv_name, lines[0]) + ": the header's Count " + given +
                      " is not the number of department records, " + std::to_string(n - 1) +
                      " (leave the header row out to have it counted)");
    }
  }
  if (kind.file == CompanyFile::kControl && n != static_cast<std::size_t>(ControlRecord::kRecords))
    throw DataError(Where(csv_name, last_line) + ": a control file has " +
                    std::to_string(ControlRecord::kRecords) + " records, the CSV gives " +
                    std::to_string(n));
  if (kind.file == CompanyFile::kTaxAccumulator && n != 1)
    throw DataError(Where(csv_name, last_line) + ": a tax deposit accumulator file has 1 record, "
                    "the CSV gives " + std::to_string(n));
  // No more employees and entries than a payroll run takes.
  const auto limit = static_cast<std::size_t>(kind.file == CompanyFile::kEmployee ? kEmployeeLimit
                                                                                  : kInputLimit);
  // lines[limit] is the first row too many, since indexes start at 0; it exists because n is
  // greater than limit.
  if ((kind.file == CompanyFile::kEmployee || kind.is_pay_input()) && n > limit)
    throw DataError(Where(csv_name, lines[limit]) + ": the " + std::string(kind.description) +
                    " can hold at most " + std::to_string(limit) + " records");

  // Counted from 1, so Import subtracts 1 to index the control records. Other kinds leave it 0,
  // and Import then doesn't touch the control file.
  if (kind.file == CompanyFile::kEmployee) result.control_record = 1;
  if (kind.file == CompanyFile::kPayroll) result.control_record = 2;
  if (kind.file == CompanyFile::kPrepaid) result.control_record = 3;
  return result;
}

void Import(const CompanyFiles& company, const FileKind& kind, std::string_view csv,
            const std::string& csv_name, std::ostream& out, std::ostream& notes) {
  const ImportedFile imported = ImportCsv(kind, csv, csv_name);
  const std::string target = company.FileName(kind.extension);
  // Never through a link, nor over one.
  for (const std::string& written :
       {target, imported.control_record > 0 ? company.FileName(CompanyFile::kControl) : target})
    if (std::optional<std::string> link = LinkProblem(written)) throw DataError(*link);

  // Read what else changes before anything is written.
  std::vector<ControlRecord> control;
  // A damaged or overlong control file throws here, while the company file is still untouched.
  if (imported.control_record > 0) control = ReadControl(company);

  std::string bytes;
  for (const auto& r : imported.records) bytes += r;
  // The two replacements are separate steps: if the control file fails afterwards, the new data
  // file stays and the error below says so.
  ReplaceFile(target, bytes);
  out << BaseName(target) << ": " << Plural(imported.records.size(), "record") << " written\n";

  const long count = static_cast<long>(imported.records.size());
  if (imported.control_record > 0) {
    ControlRecord& rec = control[static_cast<std::size_t>(imported.control_record - 1)];
    // Only First is taken from the new record; whatever else the control record holds is kept.
    rec.First = MakeControlRecord(static_cast<double>(count), "").First;
    std::string key;
    // All the control records are written back, so a missing or short control file becomes
    // complete.
    for (const auto& c : control) key += Encode(c);
    const std::string key_name = company.FileName(CompanyFile::kControl);
    try {
      ReplaceFile(key_name, key);
    } catch (const PayrollError& e) {
      throw DataError(std::string(BaseName(target)) + " is written, but its count could not be "
                      "stored in the control file: " + e.what());
    }
    // Indexed by control_record; entry 0 is a filler that isn't reached inside this branch.
    static const char* const what[] = {"", "employee count", "payroll count", "prepaid count"};
    out << BaseName(key_name) << ": record " << imported.control_record << " ("
        << what[imported.control_record] << ") set to " << count << "\n";
  }

  // Files that belong together but disagree now.
  const auto note_short = [&](CompanyFile f, long employees) {
    // Speaks up only when the file has too few records; a missing file counts as 0 and extra
    // records pass silently.
    const std::string name = company.FileName(f);
    const long have = RecordsIn(name, RecordLengthOf(f));
    if (have < employees)
      notes << "paydata: note: " << BaseName(name) << " holds " << have
            << " records, fewer than the " << employees << " employees of the control file\n";
  };
  if (kind.file == CompanyFile::kEmployee) note_short(CompanyFile::kYtd, count);
  // The other direction: the YTD file just written is measured against the employee count in
  // control record 1.
  if (kind.file == CompanyFile::kYtd && company.Exists(CompanyFile::kControl)) {
    const auto employees = static_cast<long>(ReadNumber(ReadControl(company)[0].First));
    if (count < employees) note_short(CompanyFile::kYtd, employees);
  }
  if (kind.is_pay_input() && company.Exists(CompanyFile::kEmployee)) {
    const FileKind& emp = *FindKind("EMP");
    const FieldSpec& number = *FindField(*emp.forms[0], "EmployeeNumber");
    // Employee numbers are compared as numbers, so differences in padding between the two files
    // don't matter.
    std::vector<double> known;
    for (const auto& r : ReadRecords(emp, company.FileName(CompanyFile::kEmployee)))
      known.push_back(ReadNumber(ShowField(number, r)));
    const FieldSpec& entry_number = *FindField(*kind.forms[0], "EmployeeNumber");
    // An unknown employee doesn't undo the import, which is already written. The number in the
    // note is the record's position in the new file, not a CSV line, and an employee with two
    // entries is noted twice.
    for (std::size_t k = 0; k < imported.records.size(); ++k) {
      const std::string e = ShowField(entry_number, imported.records[k]);
      if (std::find(known.begin(), known.end(), ReadNumber(e)) == known.end())
        notes << "paydata: note: entry " << k + 1 << " is for employee \"" << e
              << "\", who is not in the employee master file\n";
    }
  }
}

}  // namespace payroll::paydata
