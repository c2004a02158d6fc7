// A change of several company files made as one step that a kill cannot cut
// in half: the menu's changes of the pay input (an entry added, changed or
// deleted, a hand-written cheque, a void), which change the payroll or
// pre-paid file, the control counts and the voucher number, and for a void
// the voided cheque's record, together.
//
// The count of the control file makes an added record count only once it
// is written, but nothing of the kind holds for a record taken out of the
// middle of a file or for two files that must agree. So the whole change is
// written down first, in a journal beside the company files (DataPath +
// AccountNumber + ".CHG", replaced whole and synced), then carried out; the
// journal goes last. A kill before the journal is there leaves every file
// as it was; one after it leaves the journal, and the next program that
// holds the company for writing carries the change out again from it
// (every step can be repeated) before it does anything else: the menu, and
// `paydata import`. A payroll run's check refuses to run while a journal
// waits. A journal is believed only when its checksum proves it whole
// (frame/checksum.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/company.h"

namespace payroll {

// One file's part of a change: the whole file replaced (record 0), or one
// record written in place.
struct FileChange {
  CompanyFile file = CompanyFile::kControl;
  long record = 0;
  std::string bytes;  // the whole file, or the record

  bool operator==(const FileChange&) const = default;
};

std::string ChangeJournalFileName(const CompanyFiles& files);

// The journal's content and back. ParseChangeJournal throws PayrollError
// (err::kBadFileData) naming the file for anything but a whole journal of
// company files.
std::string FormatChangeJournal(const std::vector<FileChange>& changes);
std::vector<FileChange> ParseChangeJournal(const std::string& content, const std::string& file_name);

// Writes the journal, carries the changes out in their order and removes
// the journal. A journal left by a kill is finished first.
void MakeChange(const CompanyFiles& files, const std::vector<FileChange>& changes);

// Carries out the change a journal left by a kill describes and removes the
// journal; false when there is none. A journal that does not prove itself,
// or a link in its place, is PayrollError (err::kBadFileData) naming it, and
// nothing is changed. Only under the company's exclusive lock.
bool FinishChange(const CompanyFiles& files);

// What a payroll run's check says of a journal that waits, or nothing.
std::optional<std::string> UnfinishedChangeProblem(const CompanyFiles& files);

}  // namespace payroll
