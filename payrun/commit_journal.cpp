#include "payrun/commit_journal.h"

#include <string>
#include <string_view>
#include <vector>

#include "files/record_file.h"
#include "files/tax.h"
#include "frame/checksum.h"
#include "frame/errors.h"
#include "frame/interrupt.h"

namespace payroll {

namespace {

// Version 2 ends with the checksum of everything before it; version 1 had
// none.
constexpr std::string_view kMagic = "PAYRUN COMMIT 2\n";
constexpr std::string_view kOldMagic = "PAYRUN COMMIT 1\n";
// A journal holds the tax record, the department history, the net-pay list
// and the ledger file in hexadecimal: far below this.
constexpr std::size_t kJournalLimit = 16u << 20;

}  // namespace

std::string JournalFileName(const CompanyFiles& files) { return files.FileName(kJournalExtension); }

std::string FormatCommitJournal(const CommitJournal& j) {
  std::string s(kMagic);
  s += "employees=" + std::to_string(j.employee_count) + "\n";
  s += "voucher=" + std::to_string(j.voucher_number) + "\n";
  s += "cheque=" + HexText(j.cheque_number) + "\n";
  s += "tax=" + HexText(j.tax_record) + "\n";
  if (j.department_history) s += "departments=" + HexText(*j.department_history) + "\n";
  if (j.net_pay_list) s += "netpay=" + HexText(*j.net_pay_list) + "\n";
  if (j.ledger_file) s += "ledger=" + HexText(*j.ledger_file) + "\n";
  s += "end\n";
  return s + ChecksumLine(s);
}

CommitJournal ParseCommitJournal(const std::string& content, const std::string& file_name) {
  const auto bad = [&](const std::string& why) -> PayrollError {
    return PayrollError(err::kBadFileData, "commit journal " + file_name + ": " + why);
  };
  if (content.starts_with(kOldMagic))
    throw bad("written by an earlier payrun, without the checksum that proves it whole; it is "
              "not applied");
  if (!content.starts_with(kMagic)) throw bad("not a commit journal");
  // Nothing of a journal is believed before its checksum proves every byte.
  std::string_view body;
  if (!ProvenBody(content, body)) {
    if (content.rfind("crc32=") == std::string::npos)
      throw bad("its checksum is missing: it is incomplete and not applied");
    throw bad("its checksum does not match what it holds: it is damaged and not applied");
  }
  CommitJournal j;
  bool end = false, employees = false, voucher = false, cheque = false, tax = false;
  std::size_t at = kMagic.size();
  while (at < body.size()) {
    const std::size_t nl = content.find('\n', at);
    if (nl == std::string::npos) throw bad("cut short");
    const std::string line = content.substr(at, nl - at);
    at = nl + 1;
    if (line == "end") {
      end = true;
      break;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) throw bad("line \"" + line + "\"");
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    std::string bytes;
    try {
      if (name == "employees") {
        j.employee_count = std::stol(value), employees = true;
      } else if (name == "voucher") {
        j.voucher_number = std::stol(value), voucher = true;
      } else if (name == "cheque" && FromHexText(value, bytes)) {
        j.cheque_number = bytes, cheque = true;
      } else if (name == "tax" && FromHexText(value, bytes) && bytes.size() == TaxAccumulatorRecord::kLength) {
        j.tax_record = bytes, tax = true;
      } else if (name == "departments" && FromHexText(value, bytes)) {
        j.department_history = bytes;
      } else if (name == "netpay" && FromHexText(value, bytes)) {
        j.net_pay_list = bytes;
      } else if (name == "ledger" && FromHexText(value, bytes)) {
        j.ledger_file = bytes;
      } else {
        throw bad("line \"" + name + "\"");
      }
    } catch (const std::logic_error&) {
      throw bad("line \"" + name + "\"");
    }
  }
  if (!end || !employees || !voucher || !cheque || !tax || at != body.size())
    throw bad("incomplete");
  return j;
}

std::optional<CommitJournal> ReadCommitJournal(const CompanyFiles& files) {
  const std::string name = JournalFileName(files);
  if (!Exists(name) && !LinkProblem(name)) return std::nullopt;
  // Only payrun writes a journal, whole: a link in its place is none of its.
  if (std::optional<std::string> link = LinkProblem(name))
    throw PayrollError(err::kBadFileData, "commit journal " + *link);
  return ParseCommitJournal(ReadWholeRegularFile(name, kJournalLimit), name);
}

void FinishCommit(const CompanyFiles& files, const CommitJournal& j) {
  // Every step can be done again from the journal and the work copies, which
  // are on the disk: the files replaced are synced together at the end,
  // before the journal goes, not one by one.
  const Durability later = Durability::kLater;
  std::vector<std::string> written;
  const auto replace = [&](const std::string& name, std::string_view contents) {
    ReplaceFile(name, contents, later);
    written.push_back(name);
  };
  if (j.net_pay_list) replace(files.FileName(CompanyFile::kNetPay), *j.net_pay_list);
  if (j.ledger_file) replace(files.LedgerFileName(), *j.ledger_file);
  files.CommitWorkFiles(j.employee_count, later);
  written.push_back(files.FileName(CompanyFile::kYtd));
  written.push_back(files.FileName(CompanyFile::kEmployee));
  replace(files.FileName(CompanyFile::kTaxAccumulator), j.tax_record);
  files.WriteControlRecord(2, 0, "0");
  files.WriteControlRecord(3, 0, "0");
  files.WriteControlRecord(4, static_cast<double>(j.voucher_number), j.cheque_number);
  written.push_back(files.FileName(CompanyFile::kControl));
  files.RefreshWorkFiles(j.employee_count);
  if (j.department_history) replace(files.FileName(CompanyFile::kDepartment), *j.department_history);
  SyncReplaced(written);
  files.Remove(CompanyFile::kPayroll);
  files.Remove(CompanyFile::kPrepaid);
  // With the journal gone the update is complete: a Ctrl-C waits for the
  // removal, so that what it says is what the files hold.
  HoldInterrupt(interrupted::kNextStartCompletes);
  RemoveFile(JournalFileName(files));
  SayOnInterrupt(interrupted::kUpdateComplete);
}

void CommitRun(const CompanyFiles& files, const CommitJournal& j) {
  // The work copies must be on disk before the journal says they are final.
  SyncFiles({files.FileName(CompanyFile::kEmployeeWork), files.FileName(CompanyFile::kYtdWork)});
  ReplaceFile(JournalFileName(files), FormatCommitJournal(j));
  // From here the next start completes the update: a Ctrl-C held since the
  // confirmation stops the run now.
  SayOnInterrupt(interrupted::kNextStartCompletes);
  FinishCommit(files, j);
}

}  // namespace payroll
