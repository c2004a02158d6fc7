// The commit of a confirmed run as one step that a crash cannot cut in
// half.
//
// The commit replaces several files one after the other: the net-pay list,
// the general-ledger file, the year-to-date file, the employee master, the
// tax deposit accumulators, the control record, the department history,
// and deletes the pay input. Nothing of the run is stored before it: a new
// tax year's blank year-to-date records and the zero deductions of blank
// records are in the work copy, its new accumulator record and the reset
// department history in the journal. Stopped
// between two of them, the company would hold part of the period: the next
// run would pay the same input again on top of it. So before the first
// file is touched, everything the commit writes that is not already in the
// work copies goes into a journal file (.JNL, written whole and synced);
// the journal is deleted as the commit's last step. A run that finds a
// journal finishes that commit first, from the journal and the work copies
// (which hold the finished cheque pass until the masters equal them), and
// does nothing else. Every step of the commit can be repeated with the
// same result; so the files it replaces are synced all together, once,
// just before the journal is deleted.
//
// A Ctrl-C (interrupt.h) from the journal's writing to its removal says
// that the next start completes the update; after the removal, that the
// update is complete. A Ctrl-C waits for the removal, so that what it
// says is what the files hold.
#pragma once

#include <optional>
#include <string>

#include "files/company.h"

namespace payroll {

struct CommitJournal {
  long employee_count = 0;
  long voucher_number = 0;    // control record 4, first field
  std::string cheque_number;  // control record 4, second field; ChequeNumber
  std::string tax_record;     // the .TAX record, 762 bytes
  std::optional<std::string> department_history;  // the whole new .DPT, if any
  std::optional<std::string> net_pay_list;        // the whole new .NET, if any
  std::optional<std::string> ledger_file;         // the whole new 000001.GL, if any
};

std::string JournalFileName(const CompanyFiles& files);

// The journal's content and back. ParseCommitJournal throws PayrollError
// (err::kBadFileData) naming the file for anything but a whole journal.
std::string FormatCommitJournal(const CommitJournal& j);
CommitJournal ParseCommitJournal(const std::string& content, const std::string& file_name);

// The journal of an unfinished commit, if there is one.
std::optional<CommitJournal> ReadCommitJournal(const CompanyFiles& files);

// Writes the journal, then does the commit's steps in order: net-pay list
// and ledger file, work copies into the masters, .TAX, control records 2
// to 4, work copies refreshed, department history, pay input deleted; the
// journal goes last.
void CommitRun(const CompanyFiles& files, const CommitJournal& j);

// Finishes the commit a journal describes (the same steps, journal
// already written).
void FinishCommit(const CompanyFiles& files, const CommitJournal& j);

}  // namespace payroll
