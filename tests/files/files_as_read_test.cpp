#include "files/files_as_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/record_file.h"
#include "frame/errors.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_dir.h"

namespace payroll {
namespace {

using testing::ScratchDir;
using testing::ThrowsPayrollError;
using testing::WriteBytes;

TEST(FilesAsRead, TellsTheFirstFileThatNoLongerHoldsWhatItHeld) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> change;
    const char* changed;  // nullptr: none
  };
  const Case cases[] = {
      {"nothing done", [](const ScratchDir&) {}, nullptr},
      {"the same bytes written again", [](const ScratchDir& d) { WriteBytes(d / "A", "AAAA"); },
       nullptr},
      {"a byte changed", [](const ScratchDir& d) { WriteBytes(d / "B", "BBBb"); }, "B"},
      {"a byte added", [](const ScratchDir& d) { WriteBytes(d / "A", "AAAAA"); }, "A"},
      {"emptied", [](const ScratchDir& d) { WriteBytes(d / "B", ""); }, "B"},
      {"removed", [](const ScratchDir& d) { std::filesystem::remove(d / "A"); }, "A"},
      {"made", [](const ScratchDir& d) { WriteBytes(d / "C", ""); }, "C"},
      {"a folder in its place",
       [](const ScratchDir& d) {
         std::filesystem::remove(d / "B");
         std::filesystem::create_directory(d / "B");
       },
       "B"},
      {"a pipe in its place",
       [](const ScratchDir& d) {
         std::filesystem::remove(d / "A");
         ::mkfifo((d / "A").c_str(), 0600);
       },
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    WriteBytes(dir / "A", "AAAA");
    WriteBytes(dir / "B", "BBBB");
    FilesAsRead read;
    for (const char* name : {"A", "B", "C"}) read.Read(dir / name);
    ASSERT_EQ(read.Content(dir / "B"), "BBBB");
    ASSERT_FALSE(read.Content(dir / "C"));
    c.change(dir);
    EXPECT_EQ(read.Changed(), c.changed ? std::optional<std::string>(dir / c.changed) : std::nullopt);
  }
}

TEST(FilesAsRead, RecordsOfWhatWasRead) {
  ScratchDir dir;
  WriteBytes(dir / "A", "AAAABBBBCC");
  FilesAsRead read;
  read.Read(dir / "A");
  EXPECT_EQ(read.Records(dir / "A", 4, 2), "AAAABBBB");
  EXPECT_EQ(read.Records(dir / "B", 4, 0), "");
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, "was changed during the run",
                                 [&] { read.Records(dir / "A", 4, 3); }));
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, "was changed during the run",
                                 [&] { read.Records(dir / "B", 4, 1); }));
}

}  // namespace
}  // namespace payroll
