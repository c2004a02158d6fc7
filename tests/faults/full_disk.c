/* A full disk at a chosen moment, for the fault runs (run_faults.py).
 *
 * Preloaded into a program (LD_PRELOAD), it counts the writes to files
 * whose path begins with FAULT_DIR. With FAULT_AT=n the n-th such write
 * takes only half of its bytes and every later one fails with ENOSPC: the
 * disk is full from there on. FAULT_AT=0 counts only; with FAULT_COUNT the
 * count so far is kept in that file after every write (a program that
 * chains to another by exec never runs its exit handlers). FAULT_PROGRAM
 * limits all of it to the program of that name, so that the menu program a
 * run chains to writes as usual.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static int active;
static long fail_at;
static long count;
static const char *dir;
static size_t dir_length;
static int count_fd = -1;

static ssize_t (*real_write)(int, const void *, size_t);
static ssize_t (*real_pwrite)(int, const void *, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void *, size_t, off64_t);
static ssize_t (*real_writev)(int, const struct iovec *, int);

static void find_real(void) {
  if (real_write) return;
  real_write = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
  real_pwrite = (ssize_t(*)(int, const void *, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
  real_pwrite64 = (ssize_t(*)(int, const void *, size_t, off64_t))dlsym(RTLD_NEXT, "pwrite64");
  real_writev = (ssize_t(*)(int, const struct iovec *, int))dlsym(RTLD_NEXT, "writev");
}

__attribute__((constructor)) static void start(void) {
  find_real();
  const char *at = getenv("FAULT_AT");
  dir = getenv("FAULT_DIR");
  if (!at || !dir || !*dir) return;
  const char *program = getenv("FAULT_PROGRAM");
  if (program) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    const char *base = strrchr(exe, '/');
    if (strcmp(base ? base + 1 : exe, program) != 0) return;
  }
  active = 1;
  fail_at = atol(at);
  dir_length = strlen(dir);
  const char *count_file = getenv("FAULT_COUNT");
  if (count_file) count_fd = open(count_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

/* 0: write as usual; 1: write half; 2: fail. */
static int fault(int fd) {
  if (!active || fd == count_fd) return 0;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  if (strncmp(path, dir, dir_length) != 0) return 0;
  ++count;
  if (count_fd >= 0) {
    char text[32];
    const int len = snprintf(text, sizeof text, "%20ld\n", count);
    real_pwrite(count_fd, text, (size_t)len, 0);
  }
  if (fail_at <= 0 || count < fail_at) return 0;
  return count == fail_at ? 1 : 2;
}

ssize_t write(int fd, const void *buf, size_t size) {
  find_real();
  switch (fault(fd)) {
    case 1:
      if (size > 1) return real_write(fd, buf, size / 2);
      /* fall through */
    case 2:
      errno = ENOSPC;
      return -1;
  }
  return real_write(fd, buf, size);
}

ssize_t pwrite(int fd, const void *buf, size_t size, off_t offset) {
  find_real();
  switch (fault(fd)) {
    case 1:
      if (size > 1) return real_pwrite(fd, buf, size / 2, offset);
      /* fall through */
    case 2:
      errno = ENOSPC;
      return -1;
  }
  return real_pwrite(fd, buf, size, offset);
}

ssize_t pwrite64(int fd, const void *buf, size_t size, off64_t offset) {
  find_real();
  switch (fault(fd)) {
    case 1:
      if (size > 1) return real_pwrite64(fd, buf, size / 2, offset);
      /* fall through */
    case 2:
      errno = ENOSPC;
      return -1;
  }
  return real_pwrite64(fd, buf, size, offset);
}

ssize_t writev(int fd, const struct iovec *iov, int count_of) {
  find_real();
  if (fault(fd) != 0) {
    errno = ENOSPC;
    return -1;
  }
  return real_writev(fd, iov, count_of);
}
