#include "files/files_as_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <string_view>
#include <utility>

#include "frame/fd_io.h"

namespace payroll {

namespace {

// A 64-bit hash of bytes given in pieces, every piece but the last a whole
// number of 32-byte blocks, so that the pieces make the same blocks
// whatever their sizes. The four words of a block go to four hashes of
// their own, which the processor works on side by side.
class Hash {
 public:
  static constexpr std::size_t kBlock = 32;

  void Add(std::string_view bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    for (; end - at >= static_cast<std::ptrdiff_t>(kBlock); at += kBlock) {
      std::uint64_t w[4];
      std::memcpy(w, at, kBlock);
      for (int k = 0; k < 4; ++k) lanes_[k] = Mix(lanes_[k], w[k]);
    }
    // The end of the last piece: its words, then the bytes left with their
    // count.
    for (int k = 0; end - at > 0; ++k) {
      std::uint64_t word = 0;
      const auto n = static_cast<std::size_t>(std::min<std::ptrdiff_t>(8, end - at));
      std::memcpy(&word, at, n);
      at += n;
      lanes_[k] = Mix(lanes_[k], n == 8 ? word : word ^ std::uint64_t{n} << 56);
    }
  }
  std::uint64_t value() const { return Mix(Mix(Mix(lanes_[0], lanes_[1]), lanes_[2]), lanes_[3]); }

 private:
  static std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
  }
  std::uint64_t lanes_[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                             0x082EFA98EC4E6C89ULL};
};

// Pieces of about 64 KiB, each a whole number of units and of hash blocks.
std::size_t PieceLength(std::size_t unit) {
  const std::size_t step = std::lcm(unit == 0 ? 1 : unit, Hash::kBlock);
  return std::max<std::size_t>(1, (64 * 1024) / step) * step;
}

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

bool FilesAsRead::ReadInPieces(const std::string& name, std::size_t unit,
                               const std::function<void(std::string_view)>& take) {
  return files_.emplace_back(Look(name, unit, &take)).found == Found::kContent;
}

FilesAsRead::Seen FilesAsRead::Look(const std::string& name, std::size_t unit,
                                    const std::function<void(std::string_view)>* take) {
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
  std::string piece(PieceLength(unit), '\0');
  Hash hash;
  std::uint64_t at = 0;
  while (at < size) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - at));
    const long got = ReadAllAt(fd, piece.data(), want, static_cast<off_t>(at));
    if (got < 0) return seen;
    const std::string_view bytes(piece.data(), static_cast<std::size_t>(got));
    hash.Add(bytes);
    if (take) (*take)(bytes);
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
    if (Look(seen.name, 1, nullptr) != seen) return seen.name;
  return std::nullopt;
}

}  // namespace payroll
