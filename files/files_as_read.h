// Files read whole, and the test whether they still are as they were read:
// a program that works something out from files and stores it later reads
// them once, works from what it read, and before it stores makes sure that
// nobody changed them in between.
//
// What is kept of a file is its fingerprint, not its bytes: whether it was
// there and would read, its size and a 64-bit hash of its bytes. A change
// that keeps both is a chance of about one in 10^19.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace payroll {

class FilesAsRead {
 public:
  // Reads the file whole (ReadRegularFile, fd_io.h: never waited on, never
  // read beyond its size) and keeps its fingerprint; the bytes go to the
  // caller. None when the file is missing, or will not read (a pipe, a
  // device or a folder in its place): that is kept too.
  std::optional<std::string> Read(const std::string& name);

  // Reads the file a piece at a time and keeps its fingerprint, handing
  // each piece to `take` and keeping none: every piece but the last a whole
  // number of `unit` bytes (a record length), the last whatever is left.
  // False when the file is missing or will not read (what was taken of it
  // then means nothing).
  bool ReadInPieces(const std::string& name, std::size_t unit,
                    const std::function<void(std::string_view)>& take);

  // The name of the first file that is no longer as it was read (its bytes
  // changed, it came or went, it reads now and would not before, or the
  // other way round), or nullopt. Each file is read a piece at a time.
  std::optional<std::string> Changed() const;

 private:
  // What a look at a file found.
  enum class Found { kMissing, kUnreadable, kContent };
  struct Seen {
    std::string name;
    Found found = Found::kMissing;
    std::uint64_t size = 0;  // with kContent only
    std::uint64_t hash = 0;
    bool operator==(const Seen&) const = default;
  };
  // The file as it stands now, read in pieces of whole `unit`s, each
  // handed to `take` when there is one.
  static Seen Look(const std::string& name, std::size_t unit,
                   const std::function<void(std::string_view)>* take);

  std::vector<Seen> files_;
};

}  // namespace payroll
