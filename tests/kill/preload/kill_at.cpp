// A kill at a chosen moment, for the kill tests.
//
// Preloaded into a program (LD_PRELOAD), it counts the calls that change a
// file whose absolute path begins with KILL_DIR: write, pwrite, writev, ftruncate,
// truncate, fsync, fdatasync, rename, unlink, mkstemp, and open with O_CREAT
// or O_TRUNC. With KILL_AT=n the process sends itself SIGKILL at the n-th
// such call, before the call takes effect; with KILL_HALF=1 as well, a write
// of more than one byte at that call first puts down half of its bytes, as a
// kill in the middle of a write leaves them. KILL_AT=0 counts only. With
// KILL_TRACE every counted call is appended to that file as one line: its
// number, the call and the path. With KILL_SIGNAL=INT the chosen call gets
// a Ctrl-C (SIGINT) instead of the kill, and goes on when the program
// returns from it. KILL_PROGRAM limits all of it to the
// program of that name (the menu program that starts it, and the one it
// chains to, are left alone).
//
// Built without the sanitizers: it is loaded into sanitized programs,
// whose runtime it calls through as the next definition of each call.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

bool active = false;
long kill_at = 0;
bool half = false;
bool interrupt = false;
long count = 0;
const char* dir = nullptr;
size_t dir_length = 0;
int trace_fd = -1;

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using Pwrite64Fn = ssize_t (*)(int, const void*, size_t, off64_t);

WriteFn RealWrite() {
  static WriteFn f = Next<WriteFn>("write");
  return f;
}

__attribute__((constructor)) void Start() {
  const char* at = getenv("KILL_AT");
  dir = getenv("KILL_DIR");
  if (at == nullptr || dir == nullptr || *dir == '\0') return;
  if (const char* program = getenv("KILL_PROGRAM")) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    const char* base = strrchr(exe, '/');
    if (strcmp(base ? base + 1 : exe, program) != 0) return;
  }
  kill_at = atol(at);
  const char* h = getenv("KILL_HALF");
  half = h != nullptr && strcmp(h, "1") == 0;
  const char* signal = getenv("KILL_SIGNAL");
  interrupt = signal != nullptr && strcmp(signal, "INT") == 0;
  if (interrupt) half = false;
  dir_length = strlen(dir);
  if (const char* trace = getenv("KILL_TRACE"))
    trace_fd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  active = true;
}

bool InDir(const char* path) { return path != nullptr && strncmp(path, dir, dir_length) == 0; }

// Counts one call; true when this is the call to be killed at.
bool Counts(const char* call, const char* path) {
  ++count;
  if (trace_fd >= 0) {
    char line[4200];
    const int len = snprintf(line, sizeof line, "%ld %s %s\n", count, call, path);
    if (len > 0)
      RealWrite()(trace_fd, line, static_cast<size_t>(len) < sizeof line ? len : sizeof line - 1);
  }
  return kill_at > 0 && count == kill_at;
}

// A call on a file descriptor, counted when its file is in the folder.
bool AtFd(const char* call, int fd) {
  if (!active || fd == trace_fd) return false;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  return InDir(path) && Counts(call, path);
}

// The path as an absolute one: a relative path is from the current folder.
const char* Absolute(const char* path, char* buffer, size_t size) {
  if (path == nullptr || path[0] == '/' || getcwd(buffer, size) == nullptr) return path;
  const size_t used = strlen(buffer);
  snprintf(buffer + used, size - used, "/%s", path);
  return buffer;
}

// A call on a path (or on either of two), counted when it is in the folder.
bool AtPath(const char* call, const char* path, const char* other = nullptr) {
  if (!active) return false;
  char one[4096], two[4096];
  path = Absolute(path, one, sizeof one);
  other = Absolute(other, two, sizeof two);
  if (!(InDir(path) || InDir(other))) return false;
  return Counts(call, InDir(path) ? path : other);
}

// The kill; or the Ctrl-C, after which the call goes on.
void Die() {
  if (interrupt) {
    raise(SIGINT);
    return;
  }
  kill(getpid(), SIGKILL);
  for (;;) pause();
}

template <typename F, typename Offset>
ssize_t Pwrite(F real, int fd, const void* buf, size_t size, Offset offset) {
  if (AtFd("pwrite", fd)) {
    if (half && size > 1) real(fd, buf, size / 2, offset);
    Die();
  }
  return real(fd, buf, size, offset);
}

using OpenFn = int (*)(const char*, int, ...);

// An open that creates or truncates a file changes it.
int Open(OpenFn real, const char* path, int flags, va_list ap) {
  const mode_t mode =
      (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(ap, int)) : 0;
  if ((flags & (O_CREAT | O_TRUNC)) != 0 && AtPath("open", path)) Die();
  return real(path, flags, mode);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t size) {
  if (AtFd("write", fd)) {
    if (half && size > 1) RealWrite()(fd, buf, size / 2);
    Die();
  }
  return RealWrite()(fd, buf, size);
}

ssize_t pwrite(int fd, const void* buf, size_t size, off_t offset) {
  static PwriteFn real = Next<PwriteFn>("pwrite");
  return Pwrite(real, fd, buf, size, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t size, off64_t offset) {
  static Pwrite64Fn real = Next<Pwrite64Fn>("pwrite64");
  return Pwrite(real, fd, buf, size, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int n) {
  static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  if (AtFd("writev", fd)) {
    if (half && n > 0 && iov[0].iov_len > 1) RealWrite()(fd, iov[0].iov_base, iov[0].iov_len / 2);
    Die();
  }
  return real(fd, iov, n);
}

int ftruncate(int fd, off_t length) {
  static auto real = Next<int (*)(int, off_t)>("ftruncate");
  if (AtFd("ftruncate", fd)) Die();
  return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  static auto real = Next<int (*)(int, off64_t)>("ftruncate64");
  if (AtFd("ftruncate", fd)) Die();
  return real(fd, length);
}

int truncate(const char* path, off_t length) {
  static auto real = Next<int (*)(const char*, off_t)>("truncate");
  if (AtPath("truncate", path)) Die();
  return real(path, length);
}

int truncate64(const char* path, off64_t length) {
  static auto real = Next<int (*)(const char*, off64_t)>("truncate64");
  if (AtPath("truncate", path)) Die();
  return real(path, length);
}

int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  if (AtFd("fsync", fd)) Die();
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  if (AtFd("fdatasync", fd)) Die();
  return real(fd);
}

int rename(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  if (AtPath("rename", to, from)) Die();
  return real(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  if (AtPath("rename", to, from)) Die();
  return real(from_dir, from, to_dir, to);
}

int unlink(const char* path) {
  static auto real = Next<int (*)(const char*)>("unlink");
  if (AtPath("unlink", path)) Die();
  return real(path);
}

int unlinkat(int at, const char* path, int flags) {
  static auto real = Next<int (*)(int, const char*, int)>("unlinkat");
  if (AtPath("unlink", path)) Die();
  return real(at, path, flags);
}

int mkstemp(char* name) {
  static auto real = Next<int (*)(char*)>("mkstemp");
  if (AtPath("create", name)) Die();
  return real(name);
}

int mkostemp(char* name, int flags) {
  static auto real = Next<int (*)(char*, int)>("mkostemp");
  if (AtPath("create", name)) Die();
  return real(name, flags);
}

int open(const char* path, int flags, ...) {
  static auto real = Next<OpenFn>("open");
  va_list ap;
  va_start(ap, flags);
  const int fd = Open(real, path, flags, ap);
  va_end(ap);
  return fd;
}

// The same call on this system.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

}  // extern "C"
