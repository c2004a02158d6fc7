/*
 * Exercises both ends of a program's run. ChainToMenu writes the common block to the hand-over
 * file and then starts the menu program on it; TakeOverBlock reads such a file back, named on the
 * command line. RecordingStarter stands in for the real start, so the order of the steps, the
 * arguments and the messages can be examined, while one test forks and lets SystemProgramStarter
 * replace the child. The clocks' date text is checked last.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "frame/chain.h"
#include "frame/clock.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/scratch_dir.h"

namespace payroll {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;

CommonBlock Block(const std::string& program_path) {
  CommonBlock b;
  b.AccountNumber = "001234";
  b.ProgramPath = program_path;
  b.ChequeNumber = "01052";
  b.lines = {{"MenuVersion", "2.1"}};
  return b;
}

// Starts nothing and returns result: 0 passes for a good start, an errno value such as EACCES for
// a failed one. handed_over is read from disk during the call, so it proves that the block was
// written before the start.
class RecordingStarter : public ProgramStarter {
 public:
  int Exec(const std::string& program, const std::vector<std::string>& args) override {
    calls.push_back({program, args});
    // What the menu program finds when it starts.
    handed_over = ReadBytes(args.size() > 1 ? args[1] : "");
    return result;
  }
  struct Call {
    std::string program;
    std::vector<std::string> args;
  };
  std::vector<Call> calls;
  std::string handed_over;
  int result = 0;
};

TEST(Chain, MenuProgramName) {
  EXPECT_EQ(MenuProgramPath(Block("/opt/pay/")), "/opt/pay/1989MENU.EXE");
  EXPECT_EQ(MenuProgramPath(Block("")), "1989MENU.EXE");
}

TEST(Chain, WritesTheBlockBackThenStartsTheMenuWithTheFile) {
  ScratchDir dir;
  const std::string menu = dir / "1989MENU.EXE";
  // An empty file will do. It has to exist, though, or ChainToMenu never calls the starter, as the
  // next test shows.
  testing::WriteBytes(menu, "");
  const std::string file = dir / "run.blk";
  const CommonBlock b = Block(dir.path().string() + "/");
  RecordingStarter starter;
  std::ostringstream err;
  EXPECT_EQ(ChainToMenu(b, file, starter, err), kExitOk);
  ASSERT_EQ(starter.calls.size(), 1u);
  EXPECT_EQ(starter.calls[0].program, menu);
  EXPECT_EQ(starter.calls[0].args, (std::vector<std::string>{menu, file}));
  EXPECT_EQ(starter.handed_over, FormatHandOver(b));
  EXPECT_NE(starter.handed_over.find("ChequeNumber=\"01052\""), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

TEST(Chain, MissingMenuProgramIsSaidAndTheRunEndsWell) {
  ScratchDir dir;
  const std::string file = dir / "run.blk";
  const CommonBlock b = Block(dir.path().string() + "/");
  RecordingStarter starter;
  std::ostringstream err;
  EXPECT_EQ(ChainToMenu(b, file, starter, err), kExitOk);
  EXPECT_TRUE(starter.calls.empty());
  EXPECT_NE(err.str().find(dir / "1989MENU.EXE"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("not found"), std::string::npos) << err.str();
  // The block is written back even when there is no menu to start.
  EXPECT_EQ(ReadBytes(file), FormatHandOver(b));

  // There, but it cannot be started: said as well.
  testing::WriteBytes(dir / "1989MENU.EXE", "");
  starter.result = EACCES;
  std::ostringstream err2;
  EXPECT_EQ(ChainToMenu(b, file, starter, err2), kExitOk);
  EXPECT_NE(err2.str().find("cannot be started"), std::string::npos) << err2.str();
}

TEST(Chain, FailedWriteBackStartsNothing) {
  ScratchDir dir;
  RecordingStarter starter;
  std::ostringstream err;
  // The directory "gone" does not exist, so the hand-over file cannot be created. That error is
  // thrown, where a missing menu still ends with kExitOk.
  EXPECT_THROW(ChainToMenu(Block(dir.path().string() + "/"), dir / "gone/run.blk", starter, err),
               PayrollError);
  EXPECT_TRUE(starter.calls.empty());
}

TEST(Chain, ReplacesTheProcess) {
  ScratchDir dir;
  const std::string menu = dir / "1989MENU.EXE";
  // The script writes its arguments to a file beside itself. "$@" leaves out $0, so args holds the
  // hand-over file's path alone.
  testing::WriteBytes(menu, "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args\"\n");
  ASSERT_EQ(::chmod(menu.c_str(), 0755), 0);
  const std::string file = dir / "run.blk";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // Only the child may be replaced, as the parent is the test runner. _exit ends the child without
  // the exit handlers and buffered output it inherited.
  if (pid == 0) {
    SystemProgramStarter starter;
    std::ostringstream err;
    ChainToMenu(Block(dir.path().string() + "/"), file, starter, err);
    ::_exit(99);  // only when the process was not replaced
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(dir / "args"), file + "\n");
}

TEST(Chain, TakeOverBlockFromTheCommandLine) {
  ScratchDir dir;
  const std::string file = dir / "run.blk";
  const CommonBlock b = Block("/opt/pay/");
  WriteHandOver(file, b);
  std::ostringstream err;
  const char* good[] = {"payrun", file.c_str()};
  const auto taken = TakeOverBlock(2, good, "payrun", err);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->ChequeNumber, "01052");
  EXPECT_EQ(err.str(), "");

  const char* none[] = {"payrun"};
  EXPECT_FALSE(TakeOverBlock(1, none, "payrun", err).has_value());
  EXPECT_NE(err.str().find("usage: payrun HAND-OVER-FILE"), std::string::npos) << err.str();

  // good still points at the same path, which now holds a single member. The message opens with
  // the name passed as third argument, taxforms, and not with argv[0], which is still payrun.
  testing::WriteBytes(file, "AccountNumber=\"001234\"\n");
  std::ostringstream err2;
  EXPECT_FALSE(TakeOverBlock(2, good, "taxforms", err2).has_value());
  EXPECT_NE(err2.str().find("taxforms: hand-over file \"" + file + "\""), std::string::npos) << err2.str();
  EXPECT_NE(err2.str().find("member CompanyName: missing"), std::string::npos) << err2.str();
}

TEST(Clock, DateText) {
  EXPECT_EQ(FixedClock("11-17-1989").Today(), "11-17-1989");
  const std::string today = SystemClock().Today();
  // Asserted first because the positions below are read unchecked: month at 0, day at 3, year at
  // 6.
  ASSERT_EQ(today.size(), 10u) << today;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(today[i]))) << today;
  EXPECT_EQ(today[2], '-');
  EXPECT_EQ(today[5], '-');
  EXPECT_GE(std::stoi(today.substr(0, 2)), 1);
  EXPECT_LE(std::stoi(today.substr(0, 2)), 12);
  EXPECT_GE(std::stoi(today.substr(6)), 2000);
}

}  // namespace
}  // namespace payroll
