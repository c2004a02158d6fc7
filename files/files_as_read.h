// Files read whole, kept as they were when read, and the test whether they
// still are: a program that works something out from files and stores it
// later reads them once, works from what it read, and before it stores
// makes sure that nobody changed them in between.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace payroll {

class FilesAsRead {
 public:
  // Reads the file whole (ReadRegularFile, fd_io.h: never waited on, never
  // read beyond its size); a missing one, or one that will not read (a
  // pipe, a device or a folder in its place), is noted as such.
  void Read(const std::string& name);

  // What the file held when it was read: none when it was missing, would
  // not read, or was never read here.
  const std::optional<std::string>& Content(std::string_view name) const;

  // Records 1 to count of the file's content, records of `length` bytes:
  // PayrollError (err::kBadFileData) naming the file when it held fewer
  // (it was changed since its length was looked at).
  std::string Records(std::string_view name, std::size_t length, long count) const;

  // The name of the first file that no longer holds what it held (or that
  // came or went, or reads now and would not before, or the other way
  // round), or nullopt.
  std::optional<std::string> Changed() const;

 private:
  // What a look at a file found.
  enum class Found { kMissing, kUnreadable, kContent };
  struct Seen {
    std::string name;
    Found found = Found::kMissing;
    std::optional<std::string> content;  // with kContent only
  };
  // What the file holds, into `content`.
  static Found Look(const std::string& name, std::string& content);
  // Whether the file is still as it was seen.
  static bool StillAsSeen(const Seen& seen);

  std::vector<Seen> files_;
};

}  // namespace payroll
