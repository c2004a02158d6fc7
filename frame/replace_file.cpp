/*
 * Replaces a file by writing a temporary one beside it and renaming that over the old name.
 * ReplaceWholeFile runs the steps in order, keeps the first failure and removes the temporary file
 * before reporting it. IsTemporaryFileOf recognizes the names it makes, and DirectoryOf gives the
 * folder whose entry the rename changed.
 */
#include "frame/replace_file.h"

#include "frame/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace payroll {

std::string DirectoryOf(const std::string& name) {
  const auto slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

bool IsTemporaryFileOf(std::string_view entry, std::string_view base) {
  constexpr std::size_t kSuffix = 6;  // the XXXXXX of the template
  // The length is compared first, so the index of the dot is within the entry.
  if (entry.size() != base.size() + 1 + kSuffix || !entry.starts_with(base) ||
      entry[base.size()] != '.')
    return false;
  for (char c : entry.substr(base.size() + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

std::optional<ReplaceFailure> ReplaceWholeFile(const std::string& path, std::string_view contents,
                                               Durability durability) {
  // In the same folder, because rename cannot cross file systems; mkostemp overwrites the X's in
  // place, so temp then holds the real name.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ReplaceFailure{ReplaceStep::kCreate, errno};
  // The caller's errno comes in as an argument, read before unlink can change it.
  const auto give_up = [&](ReplaceStep step, int e) {
    ::unlink(temp.c_str());
    return ReplaceFailure{step, e};
  };

  struct stat st {};
  mode_t mode;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is put back at once; a mask of 022 gives a
    // new file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::optional<ReplaceFailure> failed;
  if (::fchmod(fd, mode) != 0) {
    failed = ReplaceFailure{ReplaceStep::kPermissions, errno};
  } else if (const int e = WriteAllAt(fd, contents, 0); e != 0) {
    failed = ReplaceFailure{ReplaceStep::kWrite, e};
  } else if (durability == Durability::kSynced && ::fsync(fd) != 0) {
    failed = ReplaceFailure{ReplaceStep::kFlush, errno};
  }
  // Closed after a failed step too, so the descriptor does not leak; the earlier error is the one
  // kept.
  if (::close(fd) != 0 && !failed) failed = ReplaceFailure{ReplaceStep::kClose, errno};
  if (failed) return give_up(failed->step, failed->error);
  if (::rename(temp.c_str(), path.c_str()) != 0) return give_up(ReplaceStep::kRename, errno);

  if (durability == Durability::kLater) return std::nullopt;
  // Make the rename itself durable.
  SyncPath(DirectoryOf(path), true);
  return std::nullopt;
}

}  // namespace payroll
