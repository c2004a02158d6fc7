// The data commands of paydata: show any company file as JSON lines, and
// move company files to and from CSV.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>

#include "files/company.h"
#include "tools/paydata_records.h"

namespace payroll::paydata {

// The bytes of a company file (or a printer file), read as every program
// reads them (ReadWholeRegularFile, record_file.h: a pipe or a device is
// refused, never waited on or read without end); cut into its records.
// Throws DataError when the file cannot be read, is larger than `limit`, or
// its size is not a whole number of records.
std::string ReadWholeFile(const std::string& path,
                          std::size_t limit = std::numeric_limits<std::size_t>::max());
std::vector<std::string> ReadRecords(const FileKind& kind, const std::string& path);

// paydata show: every record of the file as one JSON object a line. The
// kind follows from the file's extension.
void Show(const std::string& path, std::ostream& out);

// paydata export: the CSV form of one company file, header row first.
std::string ExportCsv(const FileKind& kind, const std::vector<std::string>& records,
                      std::string_view file_name);

// What an import stores: the records of the file, and the control record
// it sets (0 for none).
struct ImportedFile {
  std::vector<std::string> records;
  int control_record = 0;  // 1 for EMP, 2 for PAY, 3 for PRE
};

// Builds the records of a company file from CSV text. Every row is checked
// before anything is stored; the first bad one throws DataError naming
// csv_name, the line and the column.
ImportedFile ImportCsv(const FileKind& kind, std::string_view csv, const std::string& csv_name);

// paydata import: checks the CSV, then replaces the company file and, for
// EMP, PAY and PRE, sets the count in the control file. Each file is
// replaced whole through a temporary file in its directory, so a failure
// leaves it either as it was or complete. Notes (counts that disagree with
// other files) go to notes.
void Import(const CompanyFiles& company, const FileKind& kind, std::string_view csv,
            const std::string& csv_name, std::ostream& out, std::ostream& notes);

}  // namespace payroll::paydata
