/*
 * Moves bytes through POSIX descriptors at explicit offsets, so the descriptor's own file position
 * is neither used nor moved. ReadRegularFile opens the path, checks what it opened, fills its
 * buffer through ReadAllAt and closes the descriptor again; functions handed a descriptor leave
 * closing it to their caller. No state is kept between calls.
 */
#include "frame/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    // Trying again after a write that took nothing could loop for ever.
    if (n == 0) return ENOSPC;
    // Of 10 bytes at offset 100, a write that takes 4 leaves 6 for offset 104.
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

std::string_view FileTypeName(mode_t mode) {
  if (S_ISREG(mode)) return "a plain file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a link";
  return "no file";
}

FileRead ReadRegularFile(const std::string& path, std::size_t limit) {
  FileRead r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    r.outcome = FileRead::kFailed;
    r.error = errno;
    return r;
  }
  // The open descriptor is examined, not the path, so the checks hold for the very file that is
  // read.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.outcome = FileRead::kFailed;
    r.error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    r.outcome = FileRead::kNotRegular;
    r.mode = st.st_mode;
  } else if (r.size = static_cast<unsigned long long>(st.st_size); r.size > limit) {
    r.outcome = FileRead::kTooLarge;
  } else {
    r.bytes.resize(static_cast<std::size_t>(r.size));
    const long got = ReadAllAt(fd, r.bytes.data(), r.bytes.size(), 0);
    if (got < 0) {
      r.outcome = FileRead::kFailed;
      r.error = static_cast<int>(-got);
      // The buffer was sized beforehand and may be partly filled, so it is emptied rather than
      // returned as content.
      r.bytes.clear();
    } else {
      r.bytes.resize(static_cast<std::size_t>(got));  // it shrank while read
    }
  }
  ::close(fd);
  return r;
}

void StartWritingOut(int fd) {
#ifdef __linux__
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

int SyncPath(const std::string& name, bool folder) {
  const int fd = ::open(name.c_str(),
                        (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY | O_NONBLOCK | O_NOCTTY) |
                            O_CLOEXEC);
  if (fd < 0) return errno;
  const int rc = folder ? ::fsync(fd) : ::fdatasync(fd);
  // Taken before close, which may change errno.
  const int e = rc == 0 ? 0 : errno;
  ::close(fd);
  return e;
}

}  // namespace payroll
