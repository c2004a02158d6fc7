/*
 * Turns a number into a six-byte note and back, and scans the cheque history for its highest
 * number. Both ways of writing go through NoteText, whose fixed length lets the reader check the
 * form strictly and lets LastChequeNote overwrite the digits in place. LastChequeNote falls back
 * on WriteLastChequeNumber when its first write finds no file of that length, then keeps one
 * descriptor for the writes that follow.
 */
#include "files/last_cheque.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "files/cheque.h"
#include "files/layout.h"
#include "files/record_file.h"
#include "frame/errors.h"
#include "frame/fd_io.h"
#include "frame/numbers.h"

namespace payroll {

namespace {

constexpr std::size_t kDigits = 5;
constexpr long kLargest = 99999;

// "01017\n".
std::string NoteText(long number) {
  // 100000 would take six digits and break the fixed length that reading and in-place writing
  // depend on.
  if (number < 0 || number > kLargest)
    throw std::out_of_range("check number " + std::to_string(number));
  return ZeroPad(number, static_cast<int>(kDigits)) + "\n";
}

}  // namespace

std::string LastChequeFileName(const CompanyFiles& files) { return files.FileName(kLastChequeExtension); }

std::optional<long> ReadLastChequeNumber(const CompanyFiles& files) {
  const std::string name = LastChequeFileName(files);
  if (!Exists(name)) return std::nullopt;
  // Read as a record file of one six-byte record, so that a file that is
  // not a regular file or cannot be read fails as every company file does.
  const RecordFile f(name, kDigits + 1, RecordFile::Access::kReadOnly);
  // Any other number of records leaves text empty, which the length test below refuses.
  const std::string text = f.Records() == 1 ? f.Read(1) : std::string();
  bool digits = text.size() == kDigits + 1 && text.back() == '\n';
  // The flag is tested before text[i], so a text of the wrong length is never indexed.
  for (std::size_t i = 0; digits && i < kDigits; ++i) digits = text[i] >= '0' && text[i] <= '9';
  if (!digits)
    throw PayrollError(err::kBadFileData,
                       name + " is damaged: it must hold the last check number put on a form, "
                              "five digits and a line end");
  return std::stol(text.substr(0, kDigits));
}

std::string ChequeHistoryRecords(const CompanyFiles& files) {
  const std::string name = files.FileName(CompanyFile::kChequeHistory);
  if (!Exists(name)) return {};
  std::string bytes = ReadWholeRegularFile(name);
  // Two and a half records become two; a file shorter than one record becomes empty.
  bytes.resize(bytes.size() - bytes.size() % ChequeRecord::kLength);
  return bytes;
}

std::optional<long> HighestHistoryChequeNumber(const CompanyFiles& files) {
  const std::string name = files.FileName(CompanyFile::kChequeHistory);
  if (!Exists(name)) return std::nullopt;
  return HighestChequeNumberIn(ReadWholeRegularFile(name));
}

std::optional<long> HighestChequeNumberIn(std::string_view bytes) {
  static const FieldSpec& field = *FindField(LayoutOf(RecordKind::kCheque), "ChequeNumber");
  std::optional<long> highest;
  // The bound leaves out a partial record at the end, so callers may pass the file's bytes uncut.
  for (std::size_t at = 0; at + ChequeRecord::kLength <= bytes.size(); at += ChequeRecord::kLength) {
    const std::string_view number = std::string_view(bytes).substr(
        at + static_cast<std::size_t>(field.offset), static_cast<std::size_t>(field.width));
    long value = 0;
    bool digits = number.size() == kDigits;
    for (char c : number) {
      digits = digits && c >= '0' && c <= '9';
      // A character that is no digit spoils value, but digits is then false and the sum is
      // dropped.
      value = value * 10 + (c - '0');
    }
    // Records need not be in number order, so the largest is kept, not the last. "00000" counts as
    // 0, which differs from nullopt.
    if (digits && (!highest || value > *highest)) highest = value;
  }
  return highest;
}

void WriteLastChequeNumber(const CompanyFiles& files, long number) {
  ReplaceFile(LastChequeFileName(files), NoteText(number));
}

LastChequeNote::~LastChequeNote() {
  if (fd_ >= 0) ::close(fd_);
}

void LastChequeNote::Write(long number) {
  const std::string text = NoteText(number);
  const std::string name = LastChequeFileName(files_);
  // O_NONBLOCK keeps the open from waiting on a pipe. Only type and size are tested, not the old
  // digits.
  if (fd_ < 0) {
    // Written in place only into a regular file that holds a whole note.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size == static_cast<off_t>(text.size())) {
      fd_ = fd;
    } else {
      if (fd >= 0) ::close(fd);
      WriteLastChequeNumber(files_, number);
      // Opened after the replacement, so that later writes reach the file now under this name. If
      // this fails, fd_ stays negative and the next Write starts over.
      fd_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      if (fd_ < 0) throw PayrollError(FileErrorCode(errno), "cannot open " + name + ": " + std::strerror(errno));
      return;
    }
  }
  // The line end already stands at offset 5, so the file keeps its six bytes.
  if (const int e = WriteAllAt(fd_, std::string_view(text).substr(0, kDigits), 0); e != 0)
    throw PayrollError(FileErrorCode(e), "cannot write " + name + ": " + std::strerror(e));
}

}  // namespace payroll
