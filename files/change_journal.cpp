/*
 * Turns a list of file changes into a checksummed text journal, reads such a journal back, and
 * applies the list to the company files. MakeChange first finishes a waiting journal, then writes
 * its own and passes its list to CarryOut; FinishChange takes its list from the journal on disk
 * and joins the same path. The journal is removed as the last step, so an exception on the way
 * leaves it in place for the next FinishChange. Parsing refuses the whole journal before any
 * company file is touched.
 */
#include "files/change_journal.h"

#include "files/record_file.h"
#include "frame/checksum.h"
#include "frame/errors.h"

namespace payroll {

namespace {

constexpr std::string_view kMagic = "PAYMENU CHANGE 1\n";
// A change holds a pay input file of 500 entries at most, in hexadecimal.
constexpr std::size_t kJournalLimit = 4u << 20;

// The files a change may hold, by their extension.
constexpr CompanyFile kChangeable[] = {CompanyFile::kControl, CompanyFile::kPayroll,
                                       CompanyFile::kPrepaid, CompanyFile::kChequeHistory};

// Used for writing and for parsing, so both accept the same files: "PAY" gives kPayroll, while
// "EMP" gives nothing and is refused.
std::optional<CompanyFile> ChangeableFile(std::string_view extension) {
  for (CompanyFile f : kChangeable)
    if (ExtensionOf(f) == extension) return f;
  return std::nullopt;
}

}  // namespace

std::string ChangeJournalFileName(const CompanyFiles& files) {
  return files.FileName(kChangeExtension);
}

std::string FormatChangeJournal(const std::vector<FileChange>& changes) {
  std::string s(kMagic);
  for (const FileChange& c : changes) {
    if (!ChangeableFile(ExtensionOf(c.file)))
      throw std::logic_error("a change of " + std::string(ExtensionOf(c.file)));
    s += std::string(ExtensionOf(c.file)) + " " + std::to_string(c.record) + " " + HexText(c.bytes) + "\n";
  }
  s += "end\n";
  // The checksum covers the text from the heading through the "end" line.
  return s + ChecksumLine(s);
}

std::vector<FileChange> ParseChangeJournal(const std::string& content, const std::string& file_name) {
  const auto bad = [&](const std::string& why) {
    return PayrollError(err::kBadFileData, "change journal " + file_name + ": " + why +
                                               "; it is not applied");
  };
  if (!content.starts_with(kMagic)) throw bad("not a change journal of the menu");
  std::string_view body;
  if (!ProvenBody(content, body))
    throw bad("its checksum does not match what it holds: it is damaged or incomplete");
  std::vector<FileChange> changes;
  // The body still begins with the heading, so the first change line starts right behind it.
  std::size_t at = kMagic.size();
  for (;;) {
    const std::size_t nl = body.find('\n', at);
    if (nl == std::string_view::npos) throw bad("it has no end");
    const std::string_view line = body.substr(at, nl - at);
    at = nl + 1;
    if (line == "end") break;
    // Without a first space the search starts at npos and finds nothing, where npos + 1 would wrap
    // to 0. For "PAY 12 4142", a is 3 and b is 6, which makes the record "12".
    const std::size_t a = line.find(' '), b = line.find(' ', a == line.npos ? a : a + 1);
    FileChange c;
    const std::optional<CompanyFile> f =
        a == line.npos ? std::nullopt : ChangeableFile(line.substr(0, a));
    if (!f || b == line.npos) throw bad("a line of another form");
    c.file = *f;
    const std::string_view record = line.substr(a + 1, b - a - 1);
    // Digits only rules out signs and blanks, and six of them (999999 at most) keep std::stol from
    // overflowing.
    if (record.empty() || record.size() > 6 || record.find_first_not_of("0123456789") != record.npos)
      throw bad("a line of another form");
    c.record = std::stol(std::string(record));
    if (!FromHexText(line.substr(b + 1), c.bytes)) throw bad("a line of another form");
    // Record 0 carries a whole file, whose length is not checked here.
    if (c.record > 0 && c.bytes.size() != RecordLengthOf(c.file)) throw bad("a record of another length");
    changes.push_back(std::move(c));
  }
  if (at != body.size()) throw bad("more after its end");
  return changes;
}

namespace {

void CarryOut(const CompanyFiles& files, const std::vector<FileChange>& changes) {
  // Each step can be done again from the journal: the files are synced
  // together at the end, before the journal goes.
  std::vector<std::string> written;
  // A file changed in two records is opened twice and has its name in the list twice.
  for (const FileChange& c : changes) {
    const std::string name = files.FileName(c.file);
    if (c.record == 0) {
      ReplaceFile(name, c.bytes, Durability::kLater);
    } else {
      // A piece of a record a stopped run left at the end goes first, as
      // the next run drops it.
      DropTrailingFragment(name, RecordLengthOf(c.file));
      RecordFile file = files.Open(c.file);
      file.RequireRecords(c.record);
      file.Write(c.record, c.bytes);
    }
    written.push_back(name);
  }
  SyncReplaced(written);
  RemoveFile(ChangeJournalFileName(files));
}

// A link is refused before Exists is asked, so it is neither taken for a missing journal nor read
// through.
std::optional<std::vector<FileChange>> ReadChangeJournal(const CompanyFiles& files) {
  const std::string name = ChangeJournalFileName(files);
  if (std::optional<std::string> link = LinkProblem(name))
    throw PayrollError(err::kBadFileData, "change journal " + *link);
  if (!Exists(name)) return std::nullopt;
  return ParseChangeJournal(ReadWholeRegularFile(name, kJournalLimit), name);
}

}  // namespace

void MakeChange(const CompanyFiles& files, const std::vector<FileChange>& changes) {
  // This must come first, because the next line would overwrite a waiting journal and lose its
  // change. If it throws, the new change is not begun.
  FinishChange(files);
  ReplaceFile(ChangeJournalFileName(files), FormatChangeJournal(changes));
  CarryOut(files, changes);
}

bool FinishChange(const CompanyFiles& files) {
  const std::optional<std::vector<FileChange>> changes = ReadChangeJournal(files);
  if (!changes) return false;
  CarryOut(files, *changes);
  return true;
}

std::optional<std::string> UnfinishedChangeProblem(const CompanyFiles& files) {
  const std::string name = ChangeJournalFileName(files);
  // The journal is not parsed here, so a damaged one, or a link in its place, is reported as
  // waiting too.
  if (!Exists(name) && !LinkProblem(name)) return std::nullopt;
  return "the menu's last change of the pay input was stopped before it was complete (" + name +
         " is there): start paymenu, which completes it";
}

}  // namespace payroll
