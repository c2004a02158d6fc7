#include "files/company_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>

#include "files/record_file.h"
#include "frame/fd_io.h"
#include "frame/replace_file.h"

namespace payroll {

namespace {

// The holder line at the start of the lock file: the program, a tab, the
// time, padded with blanks to a fixed length so that a shorter line never
// leaves the end of a longer one behind.
constexpr std::size_t kHolderLength = 64;

std::string HolderLine(std::string_view program, std::string_view since) {
  std::string line;
  line.append(program.substr(0, 40)).append("\t").append(since.substr(0, 8));
  line.resize(kHolderLength - 1, ' ');
  line += '\n';
  return line;
}

// Who the lock file says holds the company; what cannot be read stays at
// its default.
std::pair<std::string, std::string> ReadHolder(int fd) {
  char buffer[kHolderLength];
  long n = ReadAllAt(fd, buffer, sizeof buffer, 0);
  // A lock file its holder made a moment ago holds no line yet: the holder
  // writes it as soon as it has the lock.
  for (int tries = 0; n == 0 && tries < 40; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    n = ReadAllAt(fd, buffer, sizeof buffer, 0);
  }
  std::string holder = "another program";
  std::string since;
  if (n <= 0) return {holder, since};
  std::string_view text(buffer, static_cast<std::size_t>(n));
  text = text.substr(0, text.find('\n'));
  const std::size_t tab = text.find('\t');
  if (tab == std::string_view::npos || tab == 0) return {holder, since};
  std::string_view name = text.substr(0, tab);
  std::string_view time = text.substr(tab + 1);
  while (!time.empty() && time.back() == ' ') time.remove_suffix(1);
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      return {holder, since};
  for (char c : time)
    if (!(c == ':' || (c >= '0' && c <= '9'))) return {holder, since};
  return {std::string(name), std::string(time)};
}

}  // namespace

CompanyInUse::CompanyInUse(const std::string& account, const std::string& holder,
                           const std::string& since)
    : PayrollError(err::kPathFileAccess,
                   "company " + account + " is in use by " + holder +
                       (since.empty() ? std::string() : " since " + since) +
                       "; nothing was changed"),
      holder_(holder),
      since_(since) {}

std::string LockFileName(const CompanyFiles& files) { return files.FileName(kLockExtension); }

std::string LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[8];
  std::strftime(text, sizeof text, "%H:%M", &local);
  return text;
}

CompanyLock::CompanyLock(const CompanyFiles& files, LockMode mode, std::string_view program,
                         std::string_view since)
    : mode_(mode) {
  const std::string name = LockFileName(files);
  // Never through a link, never blocking on a FIFO put in its place, and
  // closed when the program starts another one.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  bool writable = true;
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  int e = errno;
  if (fd < 0 && (e == ENOENT || e == ENOTDIR)) {
    // No such data folder: no company files either. A reader goes on and
    // finds its file missing; a writer is told where it looked.
    if (mode == LockMode::kShared) return;
    throw PayrollError(FileErrorCode(e), "the data folder " + DirectoryOf(name) +
                                             " of company " + files.account_number() +
                                             " is not there: " + std::strerror(e));
  }
  if (fd < 0 && (e == EACCES || e == EROFS || e == EPERM)) {
    // Someone else's lock file, or a folder this program cannot write: the
    // lock works on a descriptor opened for reading as well.
    writable = false;
    fd = ::open(name.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == ENOENT && mode == LockMode::kShared) return;
    // No lock file, and none can be made: a writer could not have written
    // the company's files either.
    if (fd < 0 && errno == ENOENT)
      throw PayrollError(FileErrorCode(e), "the folder " + DirectoryOf(name) +
                                               " does not take new files, not even the "
                                               "company's lock file " +
                                               name + ": " + std::strerror(e));
    if (fd < 0) e = errno;
  }
  if (fd < 0) {
    if (e == ELOOP)
      throw PayrollError(err::kBadFileData, "the lock file " + name +
                                                " is a link; it must be a plain file");
    throw PayrollError(FileErrorCode(e),
                       "cannot open the lock file " + name + ": " + std::strerror(e));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw PayrollError(err::kBadFileData,
                       "the lock file " + name + " is not a plain file; it must be one");
  }
  const int op = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int rc;
  do {
    rc = ::flock(fd, op);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int e = errno;
    if (e == EWOULDBLOCK) {
      auto [holder, when] = ReadHolder(fd);
      ::close(fd);
      throw CompanyInUse(files.account_number(), holder, when);
    }
    ::close(fd);
    throw PayrollError(FileErrorCode(e),
                       "cannot lock the company with " + name + ": " + std::strerror(e));
  }
  fd_ = fd;
  // Who holds it now, for the message of the next program that asks. A
  // reader beside others overwrites their line with its own, which is as
  // true; a failure to say it takes nothing from the lock.
  if (writable) {
    const std::string when = since.empty() ? LocalTimeOfDay() : std::string(since);
    (void)WriteAllAt(fd_, HolderLine(program, when), 0);
  }
}

CompanyLock::~CompanyLock() { Release(); }

CompanyLock::CompanyLock(CompanyLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), mode_(other.mode_) {}

CompanyLock& CompanyLock::operator=(CompanyLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    mode_ = other.mode_;
  }
  return *this;
}

void CompanyLock::Release() {
  // Closing the only descriptor of the open file releases its lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::vector<std::string> RemoveStrayTemporaryFiles(const CompanyLock& lock,
                                                   const CompanyFiles& files,
                                                   const std::string& handover_file) {
  if (!lock.held() || lock.mode() != LockMode::kExclusive)
    throw std::logic_error("temporary files are removed only under the company's own lock");
  // The names whose temporary files go, by folder. Not the ledger file's:
  // every company of the data folder writes 000001.GL, and another one's
  // run may be replacing it now. The lock file is never replaced.
  std::map<std::string, std::vector<std::string>> bases;
  const auto add = [&](const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    bases[DirectoryOf(name)].push_back(slash == std::string::npos ? name : name.substr(slash + 1));
  };
  for (const std::string& name : files.AllFileNames())
    if (name != files.LedgerFileName() && name != LockFileName(files)) add(name);
  if (!handover_file.empty()) add(handover_file);

  std::vector<std::string> removed;
  for (const auto& [folder, names] : bases) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) continue;  // nothing of ours can be there either
    const std::string prefix = folder == "/" ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view entry_name = entry->d_name;
      for (const std::string& base : names) {
        if (!IsTemporaryFileOf(entry_name, base)) continue;
        const std::string path = prefix + std::string(entry_name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
            ::unlink(path.c_str()) == 0)
          removed.push_back(path);
      }
    }
    ::closedir(dir);
  }
  return removed;
}

}  // namespace payroll
