/*
 * Checks which company locks may be held together, what a refused program is told, and how locking
 * copes with killed holders, odd lock files and folders that are missing or read-only. The fixture
 * supplies a scratch folder, and Refusal tries a second lock there. Locks are released by scope,
 * so where a CompanyLock is declared decides how long it is held.
 */
#include "files/company_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/expect_error.h"
#include "tests/support/scratch_dir.h"

namespace payroll {
namespace {

using testing::ScratchDir;

class Lock : public ::testing::Test {
 protected:
  ScratchDir dir;
  // Built from dir, so it must be declared after it.
  CompanyFiles files{dir.prefix(), "1234"};

  // The message of the refusal of a second lock, or nothing when it was taken.
  std::optional<std::string> Refusal(LockMode mode) {
    try {
      // The lock ends with the try block, so a successful attempt leaves nothing held for the next
      // one.
      CompanyLock second(files, mode, "paydata import", "11:00");
      return std::nullopt;
    } catch (const CompanyInUse& e) {
      return e.what();
    }
  }
};

TEST_F(Lock, AWriterExcludesEveryoneAndReadersOnlyWriters) {
  struct Case {
    LockMode held;
    LockMode asked;
    bool refused;
  };
  const Case cases[] = {
      {LockMode::kExclusive, LockMode::kExclusive, true},
      {LockMode::kExclusive, LockMode::kShared, true},
      {LockMode::kShared, LockMode::kExclusive, true},
      {LockMode::kShared, LockMode::kShared, false},
  };
  for (const Case& c : cases) {
    // Released at the end of each round, so the next case starts from a free company.
    CompanyLock first(files, c.held, "payrun", "10:42");
    const std::optional<std::string> refusal = Refusal(c.asked);
    EXPECT_EQ(refusal.has_value(), c.refused);
    if (refusal) {
      EXPECT_EQ(*refusal, "company 1234 is in use by payrun since 10:42; nothing was changed");
    }
  }
  // Released, it is free again.
  EXPECT_FALSE(Refusal(LockMode::kExclusive));
}

TEST_F(Lock, AKilledHolderLeavesNoLockBehind) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CompanyLock held(files, LockMode::kExclusive, "payrun", "10:42");
    (void)::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char c;
  // The child writes its byte only after it has the lock, so from here on the lock is held.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_TRUE(Refusal(LockMode::kShared));
  ::kill(child, SIGKILL);
  // kill only sends the signal; once waitpid has reported the child's end, the kernel has closed
  // its files and so freed the lock.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // The file outlives its holder: its presence alone does not mean that the company is in use.
  EXPECT_TRUE(std::filesystem::exists(LockFileName(files)));
  EXPECT_FALSE(Refusal(LockMode::kExclusive));
}

TEST_F(Lock, ALockFileThatIsNoPlainFileIsRefusedWithoutWaiting) {
  const std::string name = LockFileName(files);
  // Opening a FIFO can block until its other end is opened, so a plain open could hang here.
  ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
  EXPECT_TRUE(testing::ThrowsPayrollError(err::kBadFileData, {name, "not a plain file"}, [&] {
    CompanyLock lock(files, LockMode::kExclusive, "payrun");
  }));
  std::filesystem::remove(name);
  std::filesystem::create_symlink(dir.file("elsewhere"), name);
  EXPECT_TRUE(testing::ThrowsPayrollError(err::kBadFileData, {name, "link"}, [&] {
    CompanyLock lock(files, LockMode::kShared, "paydata show");
  }));
  // An open that followed the link could have created its target.
  EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
}

TEST_F(Lock, WhoHoldsItIsSaidEvenWhenAskedTheMomentItWasTaken) {
  // A holder that has just made the lock file writes its line a moment
  // after it has the lock: the program refused in between waits for it.
  const int fd = ::open(LockFileName(files).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  // flock belongs to the open file, not to the process, so the separate open made for Refusal
  // conflicts with this one.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::string line = "payrun\t10:42\n";
    EXPECT_EQ(::pwrite(fd, line.data(), line.size(), 0), static_cast<ssize_t>(line.size()));
  });
  EXPECT_EQ(Refusal(LockMode::kShared),
            "company 1234 is in use by payrun since 10:42; nothing was changed");
  // The thread writes through fd, so it must end before the close.
  holder.join();
  ::close(fd);
}

TEST_F(Lock, AFolderThatIsNotThereLetsAReaderGoOnAndStopsAWriterNamingIt) {
  const CompanyFiles nowhere(dir.prefix() + "nowhere/", "1234");
  CompanyLock reader(nowhere, LockMode::kShared, "paydata show");
  EXPECT_FALSE(reader.held());
  EXPECT_TRUE(testing::ThrowsPayrollError(
      err::kFileNotFound, {"the data folder " + dir.prefix() + "nowhere of company 1234 is not there"},
      [&] { CompanyLock writer(nowhere, LockMode::kExclusive, "payrun"); }));
  EXPECT_FALSE(std::filesystem::exists(dir.prefix() + "nowhere"));
}

TEST_F(Lock, AReaderOfAFolderItCannotWriteGoesOnUnlocked) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
  // Read and search only: no lock file can be made in the folder.
  ASSERT_EQ(::chmod(dir.dir().c_str(), 0500), 0);
  CompanyLock reader(files, LockMode::kShared, "paydata show");
  EXPECT_FALSE(reader.held());
  EXPECT_TRUE(testing::ThrowsPayrollError(err::kPermissionDenied, {LockFileName(files)}, [&] {
    CompanyLock writer(files, LockMode::kExclusive, "payrun");
  }));
}

}  // namespace
}  // namespace payroll
