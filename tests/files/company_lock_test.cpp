#include "files/company_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/expect_error.h"
#include "tests/support/scratch_dir.h"

namespace payroll {
namespace {

using testing::ScratchDir;

class Lock : public ::testing::Test {
 protected:
  ScratchDir dir;
  CompanyFiles files{dir.prefix(), "1234"};

  // The message of the refusal of a second lock, or nothing when it was taken.
  std::optional<std::string> Refusal(LockMode mode) {
    try {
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
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_TRUE(Refusal(LockMode::kShared));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(std::filesystem::exists(LockFileName(files)));
  EXPECT_FALSE(Refusal(LockMode::kExclusive));
}

TEST_F(Lock, ALockFileThatIsNoPlainFileIsRefusedWithoutWaiting) {
  const std::string name = LockFileName(files);
  ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
  EXPECT_TRUE(testing::ThrowsPayrollError(err::kBadFileData, {name, "not a plain file"}, [&] {
    CompanyLock lock(files, LockMode::kExclusive, "payrun");
  }));
  std::filesystem::remove(name);
  std::filesystem::create_symlink(dir.file("elsewhere"), name);
  EXPECT_TRUE(testing::ThrowsPayrollError(err::kBadFileData, {name, "link"}, [&] {
    CompanyLock lock(files, LockMode::kShared, "paydata show");
  }));
  EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere")));
}

TEST_F(Lock, AReaderOfAFolderItCannotWriteGoesOnUnlocked) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
  ASSERT_EQ(::chmod(dir.dir().c_str(), 0500), 0);
  CompanyLock reader(files, LockMode::kShared, "paydata show");
  EXPECT_FALSE(reader.held());
  EXPECT_TRUE(testing::ThrowsPayrollError(err::kPermissionDenied, {LockFileName(files)}, [&] {
    CompanyLock writer(files, LockMode::kExclusive, "payrun");
  }));
}

}  // namespace
}  // namespace payroll
