#include "files/files_as_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "frame/errors.h"
#include "frame/fd_io.h"

namespace payroll {

FilesAsRead::Found FilesAsRead::Look(const std::string& name, std::string& content) {
  FileRead file = ReadRegularFile(name);
  if (file.outcome == FileRead::kRead) {
    content = std::move(file.bytes);
    return Found::kContent;
  }
  content.clear();
  const bool missing =
      file.outcome == FileRead::kFailed && (file.error == ENOENT || file.error == ENOTDIR);
  return missing ? Found::kMissing : Found::kUnreadable;
}

void FilesAsRead::Read(const std::string& name) {
  Seen& seen = files_.emplace_back();
  seen.name = name;
  std::string content;
  seen.found = Look(name, content);
  if (seen.found == Found::kContent) seen.content = std::move(content);
}

const std::optional<std::string>& FilesAsRead::Content(std::string_view name) const {
  static const std::optional<std::string> kNone;
  for (const Seen& seen : files_)
    if (seen.name == name) return seen.content;
  return kNone;
}

std::string FilesAsRead::Records(std::string_view name, std::size_t length, long count) const {
  if (count <= 0) return {};
  const std::optional<std::string>& content = Content(name);
  const std::size_t size = static_cast<std::size_t>(count) * length;
  if (!content || content->size() < size)
    throw PayrollError(err::kBadFileData, std::string(name) + " was changed during the run");
  return content->substr(0, size);
}

bool FilesAsRead::StillAsSeen(const Seen& seen) {
  const int fd = ::open(seen.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return seen.found == (missing ? Found::kMissing : Found::kUnreadable);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return seen.found == Found::kUnreadable;
  if (seen.found != Found::kContent) return false;
  const std::string& content = *seen.content;
  if (static_cast<unsigned long long>(st.st_size) != content.size()) return false;
  // Compared a piece at a time: the file is not held a second time.
  char piece[64 * 1024];
  for (std::size_t at = 0; at < content.size();) {
    const std::size_t want = std::min(sizeof piece, content.size() - at);
    const long got = ReadAllAt(fd, piece, want, static_cast<off_t>(at));
    if (got != static_cast<long>(want) || std::memcmp(piece, content.data() + at, want) != 0)
      return false;
    at += want;
  }
  return true;
}

std::optional<std::string> FilesAsRead::Changed() const {
  for (const Seen& seen : files_)
    if (!StillAsSeen(seen)) return seen.name;
  return std::nullopt;
}

}  // namespace payroll
