/*
 * Reads and rewrites a company's fixed-length record files for the menu: employees and their year
 * figures, pay input, voids of cheques, and the first files of a new company. Changes to a company
 * that exists go through a CompanyWrite, which holds the exclusive lock and first completes work
 * that was cut short; reads go through a CompanyRead under a shared lock. The control file's
 * counts decide which records belong to the company, so they are written after new employees, or
 * in one change with the pay input. Data shown on a screen was read under an earlier lock, so the
 * functions that store it compare it with the files as they are now.
 */
#include "tools/menu/menu_store.h"

#include <filesystem>
#include <system_error>

#include "files/change_journal.h"
#include "files/control.h"
#include "files/last_cheque.h"
#include "files/layout.h"
#include "files/pre.h"
#include "files/record_file.h"
#include "files/tax.h"
#include "files/void_entry.h"
#include "frame/numbers.h"
#include "frame/rules89.h"
#include "frame/text.h"
#include "payrun/commit_journal.h"

namespace payroll::menu {

namespace {

// Records 1 to count of a company file as one piece. A file shorter than
// the count is a PayrollError naming it.
std::string RecordsOf(const CompanyFiles& files, CompanyFile f, long count) {
  // With a count of 0 the file is not even opened, so a company without entries needs no pay input
  // file; CreateCompany makes none.
  if (count == 0) return {};
  const RecordFile file = files.Open(f, RecordFile::Access::kReadOnly);
  file.RequireRecords(count);
  // Bytes after the counted records are left out, and a caller that writes the result back drops
  // them from the file.
  return file.ReadRecords(1, count);
}

// The four records of the control file.
std::vector<ControlRecord> ReadControlFile(const CompanyFiles& files) {
  const RecordFile file = files.Open(CompanyFile::kControl, RecordFile::Access::kReadOnly);
  const long n = file.Records();
  // Callers index the result from 0 to 3 without a check, so a file with fewer or more records has
  // to stop here.
  if (n != ControlRecord::kRecords)
    throw PayrollError(err::kBadFileData, file.name() + " holds " + std::to_string(n) +
                                              (n == 1 ? " record" : " records") +
                                              "; a control file holds " +
                                              std::to_string(ControlRecord::kRecords));
  std::vector<ControlRecord> records;
  // Records count from 1 and the vector from 0: record 4 is element 3.
  for (long k = 1; k <= n; ++k) records.push_back(DecodeControl(file.Read(k)));
  return records;
}

std::string Joined(const std::vector<ControlRecord>& records) {
  std::string out;
  for (const ControlRecord& r : records) out += Encode(r);
  return out;
}

// The control records of a company without employees or entries that has
// used no voucher; the last cheque number as given.
std::vector<ControlRecord> NewControlRecords(std::string_view last_cheque) {
  // The first fields are the counts of employees, payroll entries and pre-paid entries and the
  // voucher number, all 0. CompanyPresent builds the same records to recognise a control file that
  // nothing has used yet.
  return {MakeControlRecord(0, ""), MakeControlRecord(0, "0"), MakeControlRecord(0, "0"),
          MakeControlRecord(0, last_cheque)};
}

// The fields of `edited` that differ from `original`, set on `now`.
std::string Merged(const Layout& layout, const std::string& original, const std::string& edited,
                   std::string now) {
  // A three-way merge, so that a field the user left alone keeps what another program stored
  // meanwhile. Where both changed the same field, the edited value wins. All three strings must be
  // whole records of the layout.
  for (const FieldSpec& f : layout.fields) {
    for (int e = 0; e < f.count; ++e) {
      // Each repeat of a field is merged by itself: offset 10, width 4 and count 3 give the places
      // 10, 14 and 18.
      const auto at = static_cast<std::size_t>(f.offset + e * f.width);
      const auto w = static_cast<std::size_t>(f.width);
      if (original.compare(at, w, edited, at, w) != 0) now.replace(at, w, edited, at, w);
    }
  }
  return now;
}

// Stores record n of a master and its work copy: the work copy first, the
// master last (the module comment says why).
void ChangeRecord(CompanyWrite& write, CompanyFile master, CompanyFile work, const Layout& layout,
                  long n, const std::string& original, const std::string& edited) {
  const CompanyFiles& files = write.files();
  const long count = files.EmployeeCount();
  if (n < 1 || n > count)
    throw PayrollError(err::kBadFileData, files.FileName(master) + " has no record " +
                                              std::to_string(n) + " any more: the control file counts " +
                                              std::to_string(count) + " employees");
  // The master is the source for both files, so whatever differs in the work copy is replaced by
  // the master's records.
  std::string records = RecordsOf(files, master, count);
  const std::size_t length = layout.length;
  // Record 1 starts at 0 and record 3 at twice the length; the check of n above keeps this inside
  // the records read.
  const auto at = static_cast<std::size_t>(n - 1) * length;
  const std::string now = records.substr(at, length);
  const std::string merged = Merged(layout, original, edited, now);
  // With no field changed, neither file is rewritten.
  if (merged == now) return;
  records.replace(at, length, merged);
  // A stop between the two replacements leaves the master with the old record, and the next change
  // starts from the master again.
  ReplaceFile(files.FileName(work), records);
  ReplaceFile(files.FileName(master), records);
}

// Gives -1 for any failure, not just for a file that is absent; CompanyPresent therefore asks
// Exists as well before it passes a file over.
long long FileSize(const std::string& name) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(name, ec);
  return ec ? -1 : static_cast<long long>(size);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The initialisers feed each other: the block is read from handover_, files_ is built from the
// block and the lock is taken on files_. The class must declare the members in this order, since
// that is the order C++ initialises them in.
CompanyWrite::CompanyWrite(std::string handover_file)
    : handover_(std::move(handover_file)),
      block_(ReadHandOver(handover_)),
      files_(block_),
      lock_(files_, LockMode::kExclusive, kProgramName) {
  // The first reading was made without the lock, just to learn which company to lock. It is
  // repeated now because the file may have changed while the lock was awaited; another account or
  // data path would mean that the lock held is on the wrong company.
  CommonBlock now = ReadHandOver(handover_);
  if (now.AccountNumber != block_.AccountNumber || now.DataPath != block_.DataPath)
    throw PayrollError(err::kBadInput, "the hand-over file " + QuoteText(handover_) +
                                           " named another company while it was read; nothing "
                                           "was changed");
  block_ = std::move(now);
  // Under the lock alone no other program can be writing a temporary file:
  // one that is there was left by a kill.
  RemoveStrayTemporaryFiles(lock_, files_, handover_);
  // A link in the place of a file the menu writes would be written through,
  // or lose its other name: refused before anything is written.
  for (const std::string& name :
       {handover_, files_.FileName(CompanyFile::kControl), files_.FileName(CompanyFile::kEmployee),
        files_.FileName(CompanyFile::kEmployeeWork), files_.FileName(CompanyFile::kYtd),
        files_.FileName(CompanyFile::kYtdWork), files_.FileName(CompanyFile::kTaxAccumulator),
        files_.FileName(CompanyFile::kPayroll), files_.FileName(CompanyFile::kPrepaid),
        files_.FileName(CompanyFile::kChequeHistory), ChangeJournalFileName(files_)})
    if (std::optional<std::string> link = LinkProblem(name))
      throw PayrollError(err::kBadFileData, *link + "; nothing was changed");
  // A change of the pay input that a kill stopped half way is completed
  // before anything is read for another.
  finished_change_ = FinishChange(files_);
  // A commit journal still there is carried out before the caller reads any record, so that no
  // change is built on half-stored files.
  const std::optional<CommitJournal> journal = ReadCommitJournal(files_);
  if (!journal) return;
  FinishCommit(files_, *journal);
  // The cheque number in the hand-over file only moves up here: a journal with 00120 replaces
  // 00118 but leaves 00125 as it is.
  finished_ = true;
  if (ReadNumber(journal->cheque_number) > ReadNumber(block_.ChequeNumber))
    UpdateHandOver([&](CommonBlock& b) { b.ChequeNumber = journal->cheque_number; });
}

// The change is applied to the file as it is now, not to the block held, so fields set there by
// others since are kept. block_ is replaced after the write, so a failed write leaves it as it
// was. The reference returned is to block_ itself and shows later updates too.
const CommonBlock& CompanyWrite::UpdateHandOver(const std::function<void(CommonBlock&)>& change) {
  CommonBlock now = ReadHandOver(handover_);
  change(now);
  WriteHandOver(handover_, now);
  block_ = std::move(now);
  return block_;
}

// The lock is a member and goes with the object, so reads that have to agree with each other must
// use the same CompanyRead.
CompanyRead::CompanyRead(const std::string& handover_file)
    : block_(ReadHandOver(handover_file)),
      files_(block_),
      lock_(files_, LockMode::kShared, kProgramName) {}

// The records are handed out as raw bytes, the form ChangeEmployee takes as `original`; element k
// is record k + 1. The lock ends on return, which is why a later change is merged and not simply
// written over.
EmployeeFile ReadEmployees(const std::string& handover_file) {
  const CompanyRead read(handover_file);
  EmployeeFile out;
  out.block = read.block();
  const long count = read.files().EmployeeCount();
  const std::string bytes = RecordsOf(read.files(), CompanyFile::kEmployee, count);
  for (std::size_t at = 0; at < bytes.size(); at += EmployeeRecord::kLength)
    out.records.push_back(bytes.substr(at, EmployeeRecord::kLength));
  return out;
}

// Takes no lock of its own: the caller needs a CompanyRead or CompanyWrite on these files. n
// counts from 1 and is the number of the employee's record too.
std::string ReadYtdRecord(const CompanyFiles& files, long n) {
  const RecordFile file = files.Open(CompanyFile::kYtd, RecordFile::Access::kReadOnly);
  file.RequireRecords(n);
  return file.Read(n);
}

std::string NoRoomForAnEmployee() {
  return "THE COMPANY HAS " + std::to_string(kEmployeeLimit) +
         " EMPLOYEES, THE MOST A PAYROLL RUN TAKES";
}

// Number 12 held by DOE with the first name ANN gives "NUMBER 12 IS GIVEN TO DOE, ANN ALREADY";
// with a blank first name the comma is left out as well.
std::string NumberTaken(std::string_view number, const EmployeeRecord& holder) {
  std::string name = TrimRight(holder.LastName);
  if (!IsBlank(holder.FirstName)) name += ", " + TrimRight(holder.FirstName);
  return "NUMBER " + std::string(number) + " IS GIVEN TO " + name + " ALREADY";
}

// Returns the number of the new record. Every check and every read comes before the first
// replacement, so a refusal or a short file leaves all five files as they were.
long AddEmployee(CompanyWrite& write, const std::string& employee, const std::string& ytd) {
  const CompanyFiles& files = write.files();
  const long count = files.EmployeeCount();
  if (count >= kEmployeeLimit) throw MenuRefusal("", NoRoomForAnEmployee());
  const std::string employees = RecordsOf(files, CompanyFile::kEmployee, count);
  const EmployeeRecord added = DecodeEmployee(employee);
  // Numbers are compared by value and not as text, so the same number padded differently is still
  // found as taken.
  const double number = ReadNumber(added.EmployeeNumber);
  for (std::size_t at = 0; at < employees.size(); at += EmployeeRecord::kLength) {
    const EmployeeRecord e = DecodeEmployee(std::string_view(employees).substr(at, EmployeeRecord::kLength));
    if (ReadNumber(e.EmployeeNumber) == number)
      throw MenuRefusal("EmployeeNumber", NumberTaken(Trim(added.EmployeeNumber), e));
  }
  // An employee and his year figures share a record number. A year file shorter than the count
  // throws here, before the new record could land in the wrong place.
  const std::string years = RecordsOf(files, CompanyFile::kYtd, count);
  std::vector<ControlRecord> control = ReadControlFile(files);
  // Just the first field of record 1 is replaced; its second field stays as read.
  control[0].First = MakeControlRecord(static_cast<double>(count + 1), "").First;

  const std::string new_employees = employees + employee;
  const std::string new_years = years + ytd;
  // A stop before the control file is replaced does no harm to the records counted: with 12
  // employees the count stays 12, record 13 is ignored by RecordsOf, and the next addition puts
  // its own record 13 there.
  ReplaceFile(files.FileName(CompanyFile::kEmployee), new_employees);
  ReplaceFile(files.FileName(CompanyFile::kEmployeeWork), new_employees);
  ReplaceFile(files.FileName(CompanyFile::kYtd), new_years);
  ReplaceFile(files.FileName(CompanyFile::kYtdWork), new_years);
  // The count makes the new records the company's.
  ReplaceFile(files.FileName(CompanyFile::kControl), Joined(control));
  return count + 1;
}

void ChangeEmployee(CompanyWrite& write, long n, const std::string& original,
                    const std::string& edited) {
  ChangeRecord(write, CompanyFile::kEmployee, CompanyFile::kEmployeeWork,
               LayoutOf(RecordKind::kEmployee), n, original, edited);
}

void ChangeYtd(CompanyWrite& write, long n, const std::string& original, const std::string& edited) {
  ChangeRecord(write, CompanyFile::kYtd, CompanyFile::kYtdWork, LayoutOf(RecordKind::kYtd), n,
               original, edited);
}

namespace {

// What the file of a pass is called on the screens.
std::string FileWord(Pass pass) { return pass == Pass::kPrepay ? "PRE-PAID FILE" : "PAYROLL FILE"; }

// The control record of a pass's count: 2 the payroll file, 3 the pre-paid
// file.
std::size_t CountIndex(Pass pass) { return pass == Pass::kPrepay ? 2 : 1; }
// Element 3 is control record 4. Its first field is the voucher number; its second is the last
// cheque number, which the pay input changes leave alone.
constexpr std::size_t kVoucherIndex = 3;

// A count or voucher number of the control file as a whole number not
// below 0; a PayrollError naming the file otherwise.
long ControlNumber(const CompanyFiles& files, const ControlRecord& r, int n) {
  // Digits alone are let through, so "-3" and "12.5" are refused, as is 1000000; the value then
  // fits a long without loss.
  const std::string_view text = Trim(r.First);
  const double v = ReadNumber(text);
  if (text.find_first_not_of("0123456789") != std::string_view::npos || v > 999999)
    throw PayrollError(err::kBadFileData, files.FileName(CompanyFile::kControl) + " record " +
                                              std::to_string(n) + " holds " + QuoteText(r.First) +
                                              ", which is no count");
  return static_cast<long>(v);
}

// The entries of a pass's file the control file counts.
std::vector<std::string> CountedEntries(const CompanyFiles& files, Pass pass,
                                        const std::vector<ControlRecord>& control) {
  // The index becomes the record number for the message: the payroll file's count is element 1,
  // named as record 2.
  const std::size_t k = CountIndex(pass);
  const long count = ControlNumber(files, control[k], static_cast<int>(k + 1));
  const std::string bytes = RecordsOf(files, InputFileOf(pass), count);
  std::vector<std::string> out;
  for (std::size_t at = 0; at < bytes.size(); at += PayInputRecord::kLength)
    out.push_back(bytes.substr(at, PayInputRecord::kLength));
  return out;
}

std::string Joined(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) out += r;
  return out;
}

// The pay input file of a pass and the control file with its count and the
// voucher number moved on by `vouchers`, as the parts of one change.
std::vector<FileChange> EntriesChange(const CompanyFiles& files, Pass pass,
                                      const std::vector<std::string>& entries,
                                      std::vector<ControlRecord> control, long vouchers) {
  // Writes nothing itself: the caller may add further parts and then gives them all to MakeChange
  // together. The control records are taken by value, so the caller's copy keeps the old count.
  const std::size_t k = CountIndex(pass);
  // The count comes from the entries themselves, so the two files cannot disagree after the
  // change.
  control[k].First = MakeControlRecord(static_cast<double>(entries.size()), "").First;
  // With no voucher to move, record 4 is neither checked nor altered. The number does not go below
  // 0: 0 with -1 stays 0.
  if (vouchers != 0) {
    const long voucher = ControlNumber(files, control[kVoucherIndex], 4) + vouchers;
    control[kVoucherIndex].First = MakeControlRecord(static_cast<double>(std::max(0L, voucher)), "").First;
  }
  return {{InputFileOf(pass), 0, Joined(entries)}, {CompanyFile::kControl, 0, Joined(control)}};
}

bool IsVoid(std::string_view entry) { return DecodePayInput(entry).VoidFlag == "1"; }

void RequireRoom(Pass pass, const std::vector<std::string>& entries) {
  // Meant to be asked before an entry is added, hence a refusal already when the file is exactly
  // at the limit.
  if (static_cast<long>(entries.size()) >= kInputLimit)
    throw MenuRefusal("", "THE " + FileWord(pass) + " HOLDS " + std::to_string(kInputLimit) +
                              " ENTRIES, THE MOST A PAYROLL RUN TAKES");
}

// The entry at `place` as it is now, or a refusal.
std::vector<std::string>::const_iterator EntryNow(const std::vector<std::string>& entries,
                                                  EntryPlace place) {
  // Places count from 1. The iterator returned points into the caller's vector and is good only
  // until that vector is changed.
  if (place.record < 1 || place.record > static_cast<long>(entries.size()))
    throw MenuRefusal("", "ENTRY " + std::to_string(place.record) + " OF THE " + FileWord(place.pass) +
                              " IS NOT THERE ANY MORE: ANOTHER PROGRAM CHANGED THE PAY INPUT; "
                              "NOTHING WAS STORED");
  return entries.begin() + (place.record - 1);
}

const char* kChangedMeanwhile =
    " WAS CHANGED BY ANOTHER PROGRAM MEANWHILE; NOTHING WAS STORED";

}  // namespace

// Takes the lock for this one reading; a caller that has to read more under the same lock uses the
// other overload.
PayInput ReadPayInput(const std::string& handover_file) {
  const CompanyRead read(handover_file);
  return ReadPayInput(read);
}

PayInput ReadPayInput(const CompanyRead& read) {
  PayInput out;
  out.block = read.block();
  const CompanyFiles& files = read.files();
  const long count = files.EmployeeCount();
  const std::string bytes = RecordsOf(files, CompanyFile::kEmployee, count);
  for (std::size_t at = 0; at < bytes.size(); at += EmployeeRecord::kLength)
    out.employees.push_back(bytes.substr(at, EmployeeRecord::kLength));
  // Both counts come from one reading of the control file, under the lock that also covered the
  // employees.
  const std::vector<ControlRecord> control = ReadControlFile(files);
  out.payroll = CountedEntries(files, Pass::kPayroll, control);
  out.prepaid = CountedEntries(files, Pass::kPrepay, control);
  return out;
}

// Returns the place of the new entry, counted from 1, which is also the new count.
long AddPayEntry(CompanyWrite& write, Pass pass, const std::string& entry) {
  const CompanyFiles& files = write.files();
  const std::vector<ControlRecord> control = ReadControlFile(files);
  std::vector<std::string> entries = CountedEntries(files, pass, control);
  RequireRoom(pass, entries);
  entries.push_back(entry);
  // A pre-paid cheque takes its voucher now; a void takes none.
  const long vouchers = pass == Pass::kPrepay && !IsVoid(entry) ? 1 : 0;
  MakeChange(files, EntriesChange(files, pass, entries, control, vouchers));
  return static_cast<long>(entries.size());
}

void ChangePayEntry(CompanyWrite& write, EntryPlace place, const std::string& original,
                    const std::string& edited) {
  const CompanyFiles& files = write.files();
  const std::vector<ControlRecord> control = ReadControlFile(files);
  std::vector<std::string> entries = CountedEntries(files, place.pass, control);
  const auto now = EntryNow(entries, place);
  const PayInputRecord was = DecodePayInput(original), is = DecodePayInput(*now);
  // Deleting an entry moves the later ones up, so place 5 may now hold what was entry 6. The
  // employee number and the void flag tell whether it is still the entry shown; differences in
  // other fields are left to the merge.
  if (ReadNumber(was.EmployeeNumber) != ReadNumber(is.EmployeeNumber) || was.VoidFlag != is.VoidFlag)
    throw MenuRefusal("", "ENTRY " + std::to_string(place.record) + " OF THE " + FileWord(place.pass) +
                              kChangedMeanwhile);
  const std::string merged = Merged(LayoutOf(RecordKind::kPayInput), original, edited, *now);
  if (merged == *now) return;
  entries[static_cast<std::size_t>(place.record - 1)] = merged;
  // The number of entries is the same and no voucher is used or given back, so the control file
  // goes along with its count unchanged.
  MakeChange(files, EntriesChange(files, place.pass, entries, control, 0));
}

void DeletePayEntry(CompanyWrite& write, EntryPlace place, const std::string& original) {
  const CompanyFiles& files = write.files();
  const std::vector<ControlRecord> control = ReadControlFile(files);
  std::vector<std::string> entries = CountedEntries(files, place.pass, control);
  const auto now = EntryNow(entries, place);
  // Stricter than ChangePayEntry: there is nothing to merge in a deletion, so any difference from
  // the bytes shown refuses it.
  if (*now != original)
    throw MenuRefusal("", "ENTRY " + std::to_string(place.record) + " OF THE " + FileWord(place.pass) +
                              kChangedMeanwhile);
  const PayInputRecord gone = DecodePayInput(original);
  // This makes `now` invalid; the steps below work from `gone`, decoded from the same bytes.
  entries.erase(now);
  // The reverse of AddPayEntry: a pre-paid cheque gives its voucher back, 7 becoming 6, while a
  // void never took one.
  const long vouchers = place.pass == Pass::kPrepay && gone.VoidFlag != "1" ? -1 : 0;
  std::vector<FileChange> change = EntriesChange(files, place.pass, entries, control, vouchers);
  // The cheque of a void deleted may be voided again.
  if (const std::optional<long> record = VoidedHistoryRecord(gone)) {
    const std::string history = ChequeHistoryRecords(files);
    const auto at = static_cast<std::size_t>(*record - 1) * ChequeRecord::kLength;
    // When the history ends before that record, or the record is not marked voided, the history is
    // left alone and the entry is deleted all the same.
    if (at + ChequeRecord::kLength <= history.size()) {
      const std::string cheque = history.substr(at, ChequeRecord::kLength);
      if (DecodeCheque(cheque).Status == kVoidedStatus)
        change.push_back({CompanyFile::kChequeHistory, *record, WithVoidedStatus(cheque, false)});
    }
  }
  MakeChange(files, change);
}

// Gives the latest cheque with the number, with its place in the history, or nothing when there is
// none. Input that is not one to five digits is refused.
std::optional<HistoryCheque> FindCheque(const CompanyFiles& files, std::string_view number) {
  const std::string_view digits = Trim(number);
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    throw MenuRefusal("", "A CHECK NUMBER IS DIGITS, FIVE AT MOST");
  // "123" becomes "00123", as the comparison below is one of text. The checks above leave nothing
  // that stol could fail on.
  const std::string wanted = ZeroPad(std::stol(std::string(digits)), 5);
  const std::string history = ChequeHistoryRecords(files);
  // Goes from the end so that the newest cheque wins when a number was used twice. `at` is the end
  // of a record, so dividing it gives the number counted from 1: with three records the first one
  // tried is record 3. This relies on the history being whole records.
  for (std::size_t at = history.size(); at >= ChequeRecord::kLength; at -= ChequeRecord::kLength) {
    const std::string bytes = history.substr(at - ChequeRecord::kLength, ChequeRecord::kLength);
    if (DecodeCheque(bytes).ChequeNumber == wanted)
      return HistoryCheque{static_cast<long>(at / ChequeRecord::kLength), bytes};
  }
  return std::nullopt;
}

std::optional<std::string> VoidRefusal(const HistoryCheque& cheque,
                                       const std::vector<std::string>& prepaid) {
  const ChequeRecord c = DecodeCheque(cheque.bytes);
  // The waiting void is looked for first because AddVoid marks the cheque voided at once; in the
  // other order the user would be told it was voided already and not where the entry is. An entry
  // that voids no cheque gives an empty value, which equals no record number.
  for (std::size_t k = 0; k < prepaid.size(); ++k)
    if (VoidedHistoryRecord(DecodePayInput(prepaid[k])) == cheque.record)
      return "CHECK " + c.ChequeNumber + " HAS ITS VOID WAITING: ENTRY " + std::to_string(k + 1) +
             " OF THE PRE-PAID FILE";
  if (c.Status == kVoidedStatus) return "CHECK " + c.ChequeNumber + " WAS VOIDED ALREADY";
  return std::nullopt;
}

// Returns the place of the new entry in the pre-paid file. `shown` is the cheque as FindCheque
// gave it, perhaps under an earlier lock, so its bytes must still be the same at the same record.
long AddVoid(CompanyWrite& write, const HistoryCheque& shown) {
  const CompanyFiles& files = write.files();
  // A cheque record cut short by a stopped run goes, as the next run drops it.
  DropTrailingFragment(files.FileName(CompanyFile::kChequeHistory), ChequeRecord::kLength);
  const std::string history = ChequeHistoryRecords(files);
  const auto at = static_cast<std::size_t>(shown.record - 1) * ChequeRecord::kLength;
  // The number is tested first: for a record below 1 the unsigned `at` has wrapped round and must
  // not be used.
  if (shown.record < 1 || at + ChequeRecord::kLength > history.size() ||
      history.compare(at, ChequeRecord::kLength, shown.bytes) != 0)
    throw MenuRefusal("", "THE CHECK HISTORY" + std::string(kChangedMeanwhile));
  const std::vector<ControlRecord> control = ReadControlFile(files);
  std::vector<std::string> entries = CountedEntries(files, Pass::kPrepay, control);
  if (std::optional<std::string> why = VoidRefusal(shown, entries)) throw MenuRefusal("", *why);
  RequireRoom(Pass::kPrepay, entries);
  PayInputRecord entry;
  // A cheque that cannot be turned into a void entry becomes a refusal on the screen, in capitals
  // like the other messages, and not a failure of the program.
  try {
    entry = VoidEntryOf(DecodeCheque(shown.bytes), shown.record);
  } catch (const PayrollError& e) {
    throw MenuRefusal("", UpperAscii(e.what()) + ": IT CANNOT BE VOIDED HERE");
  }
  entries.push_back(Encode(entry));
  std::vector<FileChange> change = EntriesChange(files, Pass::kPrepay, entries, control, 0);
  // The entry and the cheque's voided status go into one change, so neither is stored without the
  // other; DeletePayEntry takes both back.
  change.push_back({CompanyFile::kChequeHistory, shown.record, WithVoidedStatus(shown.bytes, true)});
  MakeChange(files, change);
  return static_cast<long>(entries.size());
}

// Gives the reason why the folder cannot take a new company, or nothing when it can. Files just as
// CreateCompany first writes them do not count, so a start that was stopped can be made again.
std::optional<std::string> CompanyPresent(const CompanyFiles& files) {
  const auto held = [&](const std::string& name) -> std::optional<std::string> {
    return "the folder holds company " + files.account_number() + " already (" + BaseName(name) +
           " is there)";
  };
  for (CompanyFile f :
       {CompanyFile::kControl, CompanyFile::kEmployee, CompanyFile::kEmployeeWork, CompanyFile::kYtd,
        CompanyFile::kYtdWork, CompanyFile::kPayroll, CompanyFile::kPrepaid,
        CompanyFile::kTaxAccumulator, CompanyFile::kChequeHistory, CompanyFile::kNetPay,
        CompanyFile::kDepartment}) {
    const std::string name = files.FileName(f);
    const long long size = FileSize(name);
    // Something whose size cannot be read but which is there is not passed over; it goes on to the
    // checks and counts as present.
    if (size < 0 && !Exists(name)) continue;
    // What a new company starts with, left by one whose making was stopped.
    bool fresh = false;
    try {
    switch (f) {
      case CompanyFile::kEmployee:
      case CompanyFile::kEmployeeWork:
      case CompanyFile::kYtd:
      case CompanyFile::kYtdWork:
        fresh = size == 0;
        break;
      case CompanyFile::kTaxAccumulator:
        fresh = size == static_cast<long long>(TaxAccumulatorRecord::kLength) &&
                files.Open(f, RecordFile::Access::kReadOnly).Read(1) ==
                    Encode(files.NewTaxAccumulatorRecord());
        break;
      case CompanyFile::kControl:
        if (size == static_cast<long long>(ControlRecord::kLength * ControlRecord::kRecords)) {
          const std::vector<ControlRecord> now = ReadControlFile(files);
          // The cheque number found is put into the expected records, so that a start stopped
          // earlier is recognised whatever number it was given.
          const std::vector<ControlRecord> empty = NewControlRecords(now[3].Second);
          fresh = now == empty;
        }
        break;
      // The pay input, history, net pay and department files are not made by CreateCompany, so
      // even an empty one means a company is there.
      default:
        break;
    }
    } catch (const PayrollError&) {
      fresh = false;  // whatever it is, it is not a new company's
    }
    if (!fresh) return held(name);
  }
  for (const std::string& name : {LastChequeFileName(files), JournalFileName(files),
                                  ChangeJournalFileName(files), files.LedgerFileName()})
    if (Exists(name)) return held(name);
  return std::nullopt;
}

// The data files are written first, then the control file, and the hand-over file last, so the
// menu cannot be opened on a company whose files are not all there.
void CreateCompany(const std::string& handover_file, const CommonBlock& block, YearStart start) {
  if (Exists(handover_file))
    throw MenuRefusal("", "THE HAND-OVER FILE " + QuoteText(handover_file) +
                              " IS THERE ALREADY: PAYMENU " + QuoteText(handover_file) +
                              " OPENS ITS COMPANY");
  const CompanyFiles files(block);
  for (const std::string& name : {files.FileName(CompanyFile::kControl), handover_file})
    if (const std::optional<std::string> problem = FolderWriteProblem(name))
      throw MenuRefusal("", "NOTHING WAS WRITTEN: " + *problem);
  const CompanyLock lock(files, LockMode::kExclusive, kProgramName);
  // Asked under the lock, so that two starts for the same company cannot both find the folder
  // free.
  if (const std::optional<std::string> present = CompanyPresent(files))
    throw MenuRefusal("AccountNumber", *present + "; nothing was written");

  std::vector<std::string> made;  // files that were not there before
  const auto write = [&](const std::string& name, std::string_view contents) {
    // Has to be asked before the replacement, after which the file is there in any case. Files
    // that were there before are not put on the list and so survive a failure.
    const bool was = Exists(name);
    ReplaceFile(name, contents);
    if (!was) made.push_back(name);
  };
  try {
    for (CompanyFile f : {CompanyFile::kEmployee, CompanyFile::kEmployeeWork, CompanyFile::kYtd,
                          CompanyFile::kYtdWork})
      write(files.FileName(f), "");
    if (start == YearStart::kDuring1989) {
      write(files.FileName(CompanyFile::kTaxAccumulator), Encode(files.NewTaxAccumulatorRecord()));
    } else {
      files.Remove(CompanyFile::kTaxAccumulator);  // a new one left by a start that was stopped
    }
    write(files.FileName(CompanyFile::kControl), Joined(NewControlRecords(block.ChequeNumber)));
    const bool was = Exists(handover_file);
    WriteHandOver(handover_file, block);
    if (!was) made.push_back(handover_file);
  } catch (...) {
    // A file that cannot be removed does not keep the others from being removed, and the rethrow
    // below still passes on the error that stopped the start.
    for (const std::string& name : made) {
      try {
        RemoveFile(name);
      } catch (const PayrollError&) {
        // What cannot be removed is a new company's file, taken again by
        // the next start.
      }
    }
    throw;
  }
}

// The choice is stored nowhere else: the presence of the tax deposit file is the choice, as
// CreateCompany and SetYearStart leave it.
YearStart CurrentYearStart(const CompanyFiles& files) {
  return files.Exists(CompanyFile::kTaxAccumulator) ? YearStart::kDuring1989
                                                    : YearStart::kStartOf1989;
}

bool YearStartCanChange(const CompanyFiles& files) {
  for (CompanyFile f : {CompanyFile::kChequeHistory, CompanyFile::kDepartment, CompanyFile::kNetPay})
    if (files.Exists(f)) return false;
  // The first field of record 4 is the voucher number. A pre-paid cheque entered moves it from 0
  // to 1, so that alone fixes the start until the entry is deleted.
  return ReadNumber(files.ReadControlRecord(4).First) == 0;
}

void SetYearStart(CompanyWrite& write, YearStart start) {
  const CompanyFiles& files = write.files();
  // Comes before the check below, so storing the company screen with the start unchanged is not
  // refused once payrolls exist.
  if (start == CurrentYearStart(files)) return;
  if (!YearStartCanChange(files))
    throw MenuRefusal("Start", "THE START OF THE YEAR IS FIXED ONCE A PAYROLL HAS BEEN STORED");
  const std::string tax = files.FileName(CompanyFile::kTaxAccumulator);
  const std::string fresh = Encode(files.NewTaxAccumulatorRecord());
  if (start == YearStart::kDuring1989) {
    // Overwrites no figures: the start differs from the current one, so the file was not there.
    ReplaceFile(tax, fresh);
    return;
  }
  // The file is removed only when it is exactly one new record: the first test compares the
  // record, the second rules out anything after it.
  if (files.Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly).Read(1) != fresh ||
      FileSize(tax) != static_cast<long long>(fresh.size()))
    throw MenuRefusal("Start", "THE TAX DEPOSIT FILE " + BaseName(tax) +
                                   " HOLDS FIGURES ALREADY; IT IS KEPT");
  files.Remove(CompanyFile::kTaxAccumulator);
}

}  // namespace payroll::menu
