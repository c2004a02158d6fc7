/*
 * Loops over pread and pwrite at explicit offsets, leaving the descriptor's own position alone,
 * and returns errors as values instead of throwing.
 */
#include "frame/fd_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace payroll {

int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that makes no progress would loop for ever.
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return 0;
}

long ReadAllAt(int fd, char* out, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

int SyncPath(const std::string& name, bool folder) {
  // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOCTTY keeps a terminal from becoming
  // the controlling one.
  const int fd = ::open(name.c_str(),
                        (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY | O_NONBLOCK | O_NOCTTY) |
                            O_CLOEXEC);
  if (fd < 0) return errno;
  const int rc = folder ? ::fsync(fd) : ::fdatasync(fd);
  // Saved before close, which may overwrite errno.
  const int e = rc == 0 ? 0 : errno;
  ::close(fd);
  return e;
}

}  // namespace payroll
