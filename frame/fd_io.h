// Whole reads, writes and syncs on file descriptors: short transfers and
// interruptions are carried on until done, and what failed comes back as an
// errno for the caller to report in its own words.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace payroll {

// Writes all of bytes at offset; 0, or the errno of the failed write (a
// write that takes nothing counts as ENOSPC).
int WriteAllAt(int fd, std::string_view bytes, off_t offset);

// Reads up to size bytes at offset into out; the count read (less than
// size only at the end of the file), or -errno.
long ReadAllAt(int fd, char* out, std::size_t size, off_t offset);

// What a name stands for when it is no regular file, for a message: "a
// folder", "a pipe", "a device", "a socket", "a link"; "a plain file" for a
// regular one.
std::string_view FileTypeName(mode_t mode);

// The whole content of a regular file, read without waiting and no further
// than its size: the file is opened non-blocking, so that a pipe put in its
// place is seen for what it is instead of waited on, and no more bytes are
// read than its size when it was opened, so that a device (/dev/zero) or a
// file that grows is never read without end.
struct FileRead {
  enum Outcome {
    kRead,        // bytes holds the file
    kFailed,      // it could not be opened or read: error
    kNotRegular,  // a folder, a pipe, a device ...: mode
    kTooLarge,    // larger than the limit: size
  };
  Outcome outcome = kRead;
  std::string bytes;
  int error = 0;
  mode_t mode = 0;
  unsigned long long size = 0;
};
FileRead ReadRegularFile(const std::string& path,
                         std::size_t limit = std::numeric_limits<std::size_t>::max());

// Makes a file's data and what reading it back needs durable (fdatasync),
// or a folder's entries (fsync); 0, or the errno of the open or the sync.
int SyncPath(const std::string& name, bool folder);

// Starts writing the file's data out to the disk and does not wait for it,
// where the system offers that (Linux): a sync of it later then waits for
// less. Nothing is reported; the sync reports.
void StartWritingOut(int fd);

}  // namespace payroll
