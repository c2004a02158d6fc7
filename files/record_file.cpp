/*
 * Reads and writes files of fixed-length records, numbered from 1, and offers checks, replacing,
 * deleting and syncing of files by name. A RecordFile holds one descriptor; its reads and writes
 * first go through Records(), which measures the file anew and refuses one that isn't a whole
 * number of records, and then use offsets, so calls share no file position. Writes reach the disk
 * for certain only after Sync(). The free functions work on names alone: LinkProblem and
 * WriteProblem return a text where the others throw. System errors are thrown through FailOn, with
 * the code that FileErrorCode gives.
 */
#include "files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "frame/errors.h"
#include "frame/fd_io.h"
#include "frame/replace_file.h"
#include "frame/text.h"

namespace payroll {

namespace {

std::string SystemText(int errno_value) { return std::strerror(errno_value); }

// Takes the error number as a value, so callers hand over errno before building the message can
// change it. Since it never returns, callers need no return or break after it.
[[noreturn]] void FailOn(const std::string& name, std::string_view what, int errno_value) {
  throw PayrollError(FileErrorCode(errno_value),
                     "cannot " + std::string(what) + " " + name + ": " + SystemText(errno_value));
}

}  // namespace

// Every failure is mapped as a read error, also those of opening, writing or deleting.
int FileErrorCode(int errno_value) { return ErrorNumberFor(errno_value, IoKind::kRead); }

// With kReadWrite a missing file is created and starts with 0 records; with read-only access a
// missing file is an error.
RecordFile::RecordFile(std::string name, std::size_t record_length, Access access)
    : name_(std::move(name)), length_(record_length) {
  // Must come before Records(), which divides by the length. The message uses name_ because the
  // parameter has already been moved from.
  if (length_ == 0) throw std::invalid_argument("record length 0 for " + name_);
  writable_ = access == Access::kReadWrite;
  // Never waiting on a pipe put in the file's place: Records() refuses it.
  constexpr int kAlways = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  const int flags = writable_ ? (O_RDWR | O_CREAT | kAlways) : (O_RDONLY | kAlways);
  fd_ = ::open(name_.c_str(), flags, 0666);
  if (fd_ < 0) Fail("open", errno);
  try {
    Records();  // a damaged file is refused at once
  } catch (...) {
    // The destructor doesn't run for an object whose constructor throws, so the descriptor must be
    // closed here or it would leak.
    Close();
    throw;
  }
}

RecordFile::~RecordFile() { Close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : name_(std::move(other.name_)),
      length_(other.length_),
      fd_(other.fd_),
      writable_(other.writable_) {
  // The descriptor has one owner: without this both objects would close it. The object moved from
  // counts as not open, and Records() on it throws.
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is released before it is overwritten; the test for
    // self-assignment keeps this from closing the very file being kept.
    Close();
    name_ = std::move(other.name_);
    length_ = other.length_;
    fd_ = other.fd_;
    writable_ = other.writable_;
    other.fd_ = -1;
  }
  return *this;
}

// May be called repeatedly: -1 marks a closed file, and the second call does nothing.
void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RecordFile::Fail(std::string_view what, int errno_value) const {
  FailOn(name_, what, errno_value);
}

// The count comes from fstat on each call and isn't kept, so growth through another descriptor is
// seen. With records of 217 bytes, 651 bytes give 3 records, while 650 leave a remainder of 216
// and are refused. An empty file has 0 records.
long RecordFile::Records() const {
  if (fd_ < 0) throw std::logic_error(name_ + " is not open");
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail("examine", errno);
  if (!S_ISREG(st.st_mode))
    throw PayrollError(err::kBadFileData, name_ + " is " + std::string(FileTypeName(st.st_mode)) +
                                              ", not a record file");
  const auto size = static_cast<unsigned long long>(st.st_size);
  if (size % length_ != 0)
    throw PayrollError(err::kBadFileData,
                       name_ + " is damaged: its " + std::to_string(size) +
                           " bytes are not a whole number of " + std::to_string(length_) +
                           "-byte records");
  return static_cast<long>(size / length_);
}

// Only too few records are refused; a file with more than the count passes.
void RecordFile::RequireRecords(long count) const {
  const long have = Records();
  if (have < count)
    throw PayrollError(err::kBadFileData, name_ + " holds " + std::to_string(have) +
                                              " records, fewer than the count of " +
                                              std::to_string(count));
}

std::string RecordFile::Read(long n) const {
  if (n < 1) throw std::out_of_range("record " + std::to_string(n) + " of " + name_);
  return ReadRecords(n, 1);
}

// Records 3 and 4 of 217 bytes are read as 434 bytes from offset 434. A count of 0 gives an empty
// string, as long as first is at most one past the last record.
std::string RecordFile::ReadRecords(long first, long count) const {
  if (first < 1 || count < 0)
    throw std::out_of_range("records " + std::to_string(first) + " to " +
                            std::to_string(first + count - 1) + " of " + name_);
  const long have = Records();
  const long last = first + count - 1;
  const auto beyond = [&] {
    return PayrollError(err::kBadFileData, name_ + " holds " + std::to_string(have) +
                                               " records; record " + std::to_string(last) +
                                               " is beyond its end");
  };
  if (last > have) throw beyond();
  const std::size_t size = static_cast<std::size_t>(count) * length_;
  std::string out(size, '\0');
  const long got = ReadAllAt(fd_, out.data(), size, static_cast<off_t>(first - 1) * static_cast<off_t>(length_));
  if (got < 0) Fail("read", static_cast<int>(-got));
  // The file can shrink between the count and the read. A short read is then reported like a
  // record beyond the end, instead of returning a tail of zero bytes.
  if (static_cast<std::size_t>(got) != size) throw beyond();
  return out;
}

// Takes exactly one record, where WriteRecords accepts any multiple of the length, even none.
void RecordFile::Write(long n, std::string_view bytes) {
  if (n < 1) throw std::out_of_range("record " + std::to_string(n) + " of " + name_);
  if (bytes.size() != length_)
    throw std::invalid_argument("a record of " + name_ + " takes " + std::to_string(length_) +
                                " bytes, not " + std::to_string(bytes.size()));
  WriteRecords(n, bytes);
}

// Overwrites records or extends the file, and may start past its end: the records skipped are
// filled with blanks first.
void RecordFile::WriteRecords(long first, std::string_view bytes) {
  if (first < 1) throw std::out_of_range("record " + std::to_string(first) + " of " + name_);
  if (bytes.size() % length_ != 0)
    throw std::invalid_argument("records of " + name_ + " take a multiple of " +
                                std::to_string(length_) + " bytes, not " +
                                std::to_string(bytes.size()));
  if (!writable_) throw std::logic_error(name_ + " is open for reading only");
  const off_t len = static_cast<off_t>(length_);
  long have = Records();
  // Taken before any padding, so that undo also cuts off blank records already added.
  const off_t size_before = static_cast<off_t>(have) * len;
  const auto undo = [&](int e) {
    // Nothing of this write stays: the file ends where it ended before.
    if (::ftruncate(fd_, size_before) != 0) {
      // The error of the write is the one to tell.
    }
    Fail("write", e);
  };
  // Records between the end and the first one written hold no meaning:
  // blanks.
  if (first > have + 1) {
    // Padding goes out in blocks of up to 64 records. With 0 records and first = 101, 100 blanks
    // are needed: one block of 64, then one of 36.
    const std::string blanks(length_ * 64, ' ');
    while (have < first - 1) {
      const long k = std::min<long>(64, first - 1 - have);
      const int e = WriteAllAt(fd_, std::string_view(blanks).substr(0, static_cast<std::size_t>(k) * length_),
                             static_cast<off_t>(have) * len);
      if (e != 0) undo(e);
      have += k;
    }
  }
  const int e = WriteAllAt(fd_, bytes, static_cast<off_t>(first - 1) * len);
  if (e != 0) undo(e);
}

void RecordFile::StartWritingOut() const {
  // The payroll:: is needed: inside the class the plain name finds this member, which takes no
  // argument.
  if (fd_ >= 0) payroll::StartWritingOut(fd_);
}

// Does nothing for a closed file or one opened for reading only.
void RecordFile::Sync() {
  if (fd_ >= 0 && writable_ && ::fsync(fd_) != 0) Fail("sync", errno);
}

bool Exists(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  // Only a missing file or folder makes it absent; a file that is there
  // but cannot be read still exists.
  return errno != ENOENT && errno != ENOTDIR;
}

// Throws unless the name leads to a regular file within the limit; the kFailed case needs no break
// because FailOn doesn't return.
std::string ReadWholeRegularFile(const std::string& name, std::size_t limit) {
  FileRead file = ReadRegularFile(name, limit);
  switch (file.outcome) {
    case FileRead::kRead:
      break;
    case FileRead::kFailed:
      FailOn(name, "read", file.error);
    case FileRead::kNotRegular:
      throw PayrollError(err::kBadFileData, name + " is " + std::string(FileTypeName(file.mode)) +
                                                ", not a plain file");
    case FileRead::kTooLarge:
      throw PayrollError(err::kBadFileData, name + " holds " + std::to_string(file.size) +
                                                " bytes, more than the " + std::to_string(limit) +
                                                " such a file can hold");
  }
  // The move is written out because a member of a local variable isn't moved from implicitly on
  // return.
  return std::move(file.bytes);
}

std::optional<std::string> LinkProblem(const std::string& name) {
  struct stat st {};
  // lstat looks at the link itself, where stat would report on the file it points to.
  if (::lstat(name.c_str(), &st) != 0) return std::nullopt;  // missing; other failures come later
  if (S_ISLNK(st.st_mode)) {
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
    // readlink adds no terminating zero and returns the length, so the buffer is cut to it; a
    // failure leaves an empty target.
    target.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return name + " is a link to " + QuoteText(target) +
           ", not a file of its own; the programs never write through a link";
  }
  if (S_ISREG(st.st_mode) && st.st_nlink > 1)
    return name + " has " + std::to_string(st.st_nlink) +
           " names (hard links), not one; written, it would change under every name";
  return std::nullopt;
}

// Returns false when there was nothing to delete; any other failure throws. A link is removed
// itself, not its target.
bool RemoveFile(const std::string& name) {
  if (::unlink(name.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  FailOn(name, "delete", errno);
}

// Cuts a file back to its last whole record and tells whether it did. With records of 217 bytes,
// 1000 bytes are cut to 868, which is 4 records. A missing file or one that isn't regular is left
// alone.
bool DropTrailingFragment(const std::string& name, std::size_t record_length) {
  if (record_length == 0) throw std::invalid_argument("record length 0 for " + name);
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    FailOn(name, "examine", errno);
  }
  if (!S_ISREG(st.st_mode)) return false;
  const off_t whole = st.st_size - st.st_size % static_cast<off_t>(record_length);
  if (whole == st.st_size) return false;
  if (::truncate(name.c_str(), whole) != 0) FailOn(name, "cut the unfinished record of", errno);
  return true;
}

std::optional<std::string> WriteProblem(const std::string& name) {
  // A link first: one that points nowhere reads as a missing file.
  if (std::optional<std::string> link = LinkProblem(name)) return link;
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return name + " cannot be examined: " + SystemText(errno);
  }
  if (!S_ISREG(st.st_mode))
    return name + " is not a regular file: it is " + std::string(FileTypeName(st.st_mode));
  // Without O_CREAT or O_TRUNC, trying the open changes nothing in the file.
  const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return name + " cannot be written: " + SystemText(errno);
  ::close(fd);
  return std::nullopt;
}

std::optional<std::string> FolderWriteProblem(const std::string& name) {
  const std::string dir = DirectoryOf(name);
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "the folder " + dir + " of " + name + " is not there";
  // Making a file in a folder takes both write and search permission on it.
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return "the folder " + dir + " of " + name + " does not take new files: " + SystemText(errno);
  return std::nullopt;
}

void ReplaceFile(const std::string& name, std::string_view contents, Durability durability) {
  if (const std::optional<ReplaceFailure> failed = ReplaceWholeFile(name, contents, durability)) {
    FailOn(name, failed->step == ReplaceStep::kCreate ? "create a temporary file beside" : "replace",
           failed->error);
  }
}

namespace {

// Of a file only the data and what reading it back needs (the size, the
// blocks) must be durable: fdatasync; of a folder its entries: fsync.
void SyncOne(const std::string& name, bool folder) {
  if (const int e = SyncPath(name, folder); e != 0) FailOn(name, "sync", e);
}

}  // namespace

void SyncFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) SyncOne(name, false);
}

// Each file is synced before any folder, so its contents are durable before the folder entry that
// names it is. A folder is synced once however many names it holds: three files in one folder take
// three file syncs and one folder sync.
void SyncReplaced(const std::vector<std::string>& names) {
  std::vector<std::string> folders;
  for (const std::string& name : names) {
    SyncOne(name, false);
    const std::string folder = DirectoryOf(name);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  for (const std::string& folder : folders) SyncOne(folder, true);
}

}  // namespace payroll
