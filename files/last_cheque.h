// The last cheque number put on a form, kept in the company's data folder
// (DataPath + AccountNumber + ".LCN"): five digits and a line end, "01017\n".
//
// A payroll run writes it as each form takes its number (every alignment
// test, every cheque), before the form is printed, so that the number of a
// form stopped halfway is used up too. The hand-over file carries the same
// number back to the menu, but it can be started again as it was; this file
// stays with the company. payrun refuses a first cheque number at or below
// it, and the menu starts after it.
//
// It is written here only: whole by WriteLastChequeNumber, or as a cheque
// pass keeps it up to date (LastChequeNote).
#pragma once

#include <optional>
#include <string>

#include "files/company.h"

namespace payroll {

std::string LastChequeFileName(const CompanyFiles& files);

// The number kept, or nullopt when the file is not there. Anything but five
// digits and a line end is refused with PayrollError (err::kBadFileData)
// naming the file; a file that cannot be read is the error of reading it.
std::optional<long> ReadLastChequeNumber(const CompanyFiles& files);

// The highest check number of the cheque history (.CHK): the largest
// ChequeNumber of five digits among its whole records, or nullopt when the
// file is missing or holds none. A piece of a record at its end (a write cut
// short) is not read. Every cheque printed has its record there, so a run's
// first cheque must come after this number too, whatever the control file
// and the note say (a control record imported from an old copy, a note
// removed). A file that cannot be read is the error of reading it.
std::optional<long> HighestHistoryChequeNumber(const CompanyFiles& files);
// The same of the cheque history's content as read.
std::optional<long> HighestChequeNumberIn(std::string_view history);

// The whole records of the cheque history (.CHK) as the file holds them,
// record 1 first: empty when the file is missing, without a piece of a
// record at its end (a write cut short). A file that cannot be read is the
// error of reading it.
std::string ChequeHistoryRecords(const CompanyFiles& files);

// Replaces the file whole by `number` (0 to 99999): a crash leaves the old
// number or the new one.
void WriteLastChequeNumber(const CompanyFiles& files, long number);

// The note as a cheque pass keeps it, one write for every form. When the
// file holds a whole note, the five digits are written in its place, in the
// file kept open from the first write to the last, and not synced: a kill
// loses nothing the system has taken, so the next start still finds the
// number, while a power cut before the commit may lose the last ones (the
// commit stores the last number in the control file, synced). A file that is
// missing or of another size is first replaced whole (WriteLastChequeNumber).
class LastChequeNote {
 public:
  explicit LastChequeNote(const CompanyFiles& files) : files_(files) {}
  ~LastChequeNote();
  LastChequeNote(const LastChequeNote&) = delete;
  LastChequeNote& operator=(const LastChequeNote&) = delete;

  // Notes `number` (0 to 99999); a file that cannot be written is
  // PayrollError naming it.
  void Write(long number);

 private:
  const CompanyFiles& files_;
  int fd_ = -1;
};

}  // namespace payroll
