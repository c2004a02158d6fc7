#include "files/files_as_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "frame/fd_io.h"

namespace payroll {

namespace {

// A 64-bit hash of bytes given in pieces: every piece but the last a whole
// number of 8-byte words, so that the pieces make the same words whatever
// their sizes.
class Hash {
 public:
  void Add(std::string_view bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      Mix(word);
    }
    if (at < bytes.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + at, bytes.size() - at);
      Mix(word ^ (bytes.size() - at) << 56);
    }
  }
  std::uint64_t value() const { return h_ ^ (h_ >> 31); }

 private:
  void Mix(std::uint64_t word) {
    h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ULL;
    h_ ^= h_ >> 29;
  }
  std::uint64_t h_ = 0x243F6A8885A308D3ULL;
};

}  // namespace

std::optional<std::string> FilesAsRead::Read(const std::string& name) {
  Seen& seen = files_.emplace_back();
  seen.name = name;
  FileRead file = ReadRegularFile(name);
  if (file.outcome != FileRead::kRead) {
    const bool missing =
        file.outcome == FileRead::kFailed && (file.error == ENOENT || file.error == ENOTDIR);
    seen.found = missing ? Found::kMissing : Found::kUnreadable;
    return std::nullopt;
  }
  seen.found = Found::kContent;
  seen.size = file.bytes.size();
  Hash hash;
  hash.Add(file.bytes);
  seen.hash = hash.value();
  return std::move(file.bytes);
}

FilesAsRead::Seen FilesAsRead::Look(const std::string& name) {
  Seen seen;
  seen.name = name;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    seen.found = errno == ENOENT || errno == ENOTDIR ? Found::kMissing : Found::kUnreadable;
    return seen;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  seen.found = Found::kUnreadable;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return seen;
  // No further than its size, as it is read (ReadRegularFile).
  const auto size = static_cast<std::uint64_t>(st.st_size);
  char piece[64 * 1024];
  Hash hash;
  std::uint64_t at = 0;
  while (at < size) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(sizeof piece, size - at));
    const long got = ReadAllAt(fd, piece, want, static_cast<off_t>(at));
    if (got < 0) return seen;
    hash.Add(std::string_view(piece, static_cast<std::size_t>(got)));
    at += static_cast<std::uint64_t>(got);
    if (static_cast<std::size_t>(got) < want) break;  // it shrank while read
  }
  seen.found = Found::kContent;
  seen.size = at;
  seen.hash = hash.value();
  return seen;
}

std::optional<std::string> FilesAsRead::Changed() const {
  for (const Seen& seen : files_)
    if (Look(seen.name) != seen) return seen.name;
  return std::nullopt;
}

}  // namespace payroll
