// Whole reads, writes and syncs on file descriptors: short transfers and
// interruptions are carried on until done, and what failed comes back as an
// errno for the caller to report in its own words.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace payroll {

// Writes all of bytes at offset; 0, or the errno of the failed write (a
// write that takes nothing counts as ENOSPC).
int WriteAllAt(int fd, std::string_view bytes, off_t offset);

// Reads up to size bytes at offset into out; the count read (less than
// size only at the end of the file), or -errno.
long ReadAllAt(int fd, char* out, std::size_t size, off_t offset);

// Makes a file's data and what reading it back needs durable (fdatasync),
// or a folder's entries (fsync); 0, or the errno of the open or the sync.
int SyncPath(const std::string& name, bool folder);

}  // namespace payroll
