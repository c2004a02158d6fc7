/*
 * Exercises files of fixed-length records, numbered from 1, on real files in a scratch directory
 * made for each test. The checks come from two sides, through RecordFile itself and through the
 * raw bytes or directory entries on the disk, so padding, creation and leftover files show as
 * well. Faults in a file or the system are expected as PayrollError with a code, mistakes of the
 * caller as standard exceptions. The last two tests cover replacing whole files, where the sync
 * may be put off and asked for later by name.
 */
#include "files/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "frame/errors.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_dir.h"

namespace payroll {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::ThrowsPayrollError;
using testing::WriteBytes;

TEST(RecordFile, MissingFileIsCreatedEmptyAndGrowsByRecords) {
  ScratchDir dir;
  const std::string name = dir.file("1234.CHK");
  RecordFile f(name, 4);
  EXPECT_TRUE(Exists(name));
  EXPECT_EQ(f.Records(), 0);
  f.Write(1, "AAAA");
  f.Write(4, "DDDD");  // records 2 and 3 hold no meaning: blanks
  // Record 2 already exists as blanks by now, so this overwrites it in place and the count stays
  // at 4.
  f.Write(2, "BBBB");
  EXPECT_EQ(f.Records(), 4);
  EXPECT_EQ(f.Read(1), "AAAA");
  EXPECT_EQ(f.Read(2), "BBBB");
  EXPECT_EQ(f.Read(3), "    ");
  EXPECT_EQ(f.Read(4), "DDDD");
  f.Close();
  EXPECT_EQ(ReadBytes(name), "AAAABBBB    DDDD");

  RecordFile again(name, 4, RecordFile::Access::kReadOnly);
  EXPECT_EQ(again.Read(2), "BBBB");
  EXPECT_THROW(again.Write(1, "XXXX"), std::logic_error);
  EXPECT_THROW(f.Write(1, "TOO LONG"), std::logic_error);
}

TEST(RecordFile, LongGapsAreBlank) {
  ScratchDir dir;
  RecordFile f(dir.file("1234.CHK"), 94);
  // Record 125 starts at byte 124 * 94 = 11,656, so this one write has to blank that whole
  // stretch.
  f.Write(125, std::string(94, 'C'));
  EXPECT_EQ(f.Records(), 125);
  EXPECT_EQ(f.Read(1), std::string(94, ' '));
  EXPECT_EQ(f.Read(124), std::string(94, ' '));
  EXPECT_EQ(f.Read(125), std::string(94, 'C'));
}

TEST(RecordFile, ShortAndDamagedFilesGiveClearErrors) {
  ScratchDir dir;
  const std::string name = dir.file("1234.EMP");
  WriteBytes(name, std::string(3 * 281, 'E'));
  RecordFile f(name, 281);
  EXPECT_EQ(f.Records(), 3);
  EXPECT_TRUE(
      ThrowsPayrollError(err::kBadFileData, {name, "3 records", "record 4"}, [&] { f.Read(4); }));
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, {name, "3 records", "12"},
                                 [&] { f.RequireRecords(12); }));
  f.RequireRecords(3);
  // Records count from 1, so 0 is a mistake of the caller, whereas record 4 of a file of 3 is
  // reported above as a fault in the file.
  EXPECT_THROW(f.Read(0), std::out_of_range);

  const std::string odd = dir.file("1234.YTD");
  // 926 bytes are two records of 458 and 10 bytes over. A file that is not a whole number of
  // records is refused on opening, in both modes.
  WriteBytes(odd, std::string(458 * 2 + 10, ' '));
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, {odd, "926 bytes", "458-byte"},
                                 [&] { RecordFile(odd, 458); }));
  EXPECT_TRUE(ThrowsPayrollError(err::kBadFileData, odd,
                                 [&] { RecordFile(odd, 458, RecordFile::Access::kReadOnly); }));
  EXPECT_EQ(ReadBytes(odd).size(), 926u);  // left as it was
}

TEST(RecordFile, SystemErrorsMapToTheirCodes) {
  ScratchDir dir;
  const std::string missing = dir.file("1234.KEY");
  EXPECT_TRUE(ThrowsPayrollError(err::kFileNotFound, missing,
                                 [&] { RecordFile(missing, 12, RecordFile::Access::kReadOnly); }));
  EXPECT_FALSE(Exists(missing));  // reading does not create it
  // Write access creates a file but not its directory. The system reports ENOENT here too, so the
  // code is kFileNotFound; kPathNotFound stands for ENOTDIR.
  EXPECT_TRUE(ThrowsPayrollError(err::kFileNotFound, "NODIR",
                                 [&] { RecordFile(dir.file("NODIR/1234.KEY"), 12); }));

  struct Row {
    int errno_value, code;
  } rows[] = {{ENOENT, err::kFileNotFound},         {ENOTDIR, err::kPathNotFound},
              {EACCES, err::kPermissionDenied},     {EPERM, err::kPermissionDenied},
              {EROFS, err::kPermissionDenied},      {ENOSPC, err::kDiskFull},
              {EIO, err::kDiskMedia},               {EISDIR, err::kPathFileAccess}};
  for (const auto& r : rows) EXPECT_EQ(FileErrorCode(r.errno_value), r.code) << r.errno_value;

  if (::geteuid() != 0) {  // permission bits do not stop root
    const std::string locked = dir.file("1234.EMP");
    WriteBytes(locked, "");
    ::chmod(locked.c_str(), 0);
    EXPECT_TRUE(
        ThrowsPayrollError(err::kPermissionDenied, locked, [&] { RecordFile(locked, 281); }));
    EXPECT_TRUE(Exists(locked));  // it is there, only not readable
  }
  EXPECT_TRUE(
      ThrowsPayrollError(err::kPathFileAccess, [&] { RecordFile(dir.path().string(), 12); }));
}

TEST(RecordFile, RemoveAndReplace) {
  ScratchDir dir;
  const std::string name = dir.file("1234.NET");
  EXPECT_FALSE(RemoveFile(name));
  WriteBytes(name, "old");
  ::chmod(name.c_str(), 0640);
  ReplaceFile(name, "new contents");
  EXPECT_EQ(ReadBytes(name), "new contents");
  struct stat st {};
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  // The replacement takes over the old file's mode. 0640 differs from the 0644 that a umask of 022
  // commonly gives a new file, so a lost mode shows; the mask drops the file type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file left behind
  EXPECT_TRUE(RemoveFile(name));
  EXPECT_FALSE(Exists(name));
  EXPECT_TRUE(ThrowsPayrollError(err::kFileNotFound, "NODIR",
                                 [&] { ReplaceFile(dir.file("NODIR/X.EMP"), "x"); }));
}

TEST(RecordFile, ReplacedNowAndSyncedLater) {
  ScratchDir dir;
  const std::string net = dir.file("1234.NET");
  const std::string tax = dir.file("1234.TAX");
  WriteBytes(net, "old");
  ReplaceFile(net, "new net", Durability::kLater);
  // The tax file does not exist yet, so a replace also creates. With kLater the new contents can
  // be read at once, and the sync waits for SyncReplaced.
  ReplaceFile(tax, "new tax", Durability::kLater);
  EXPECT_EQ(ReadBytes(net), "new net");
  EXPECT_EQ(ReadBytes(tax), "new tax");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);  // no temporary file left behind
  SyncReplaced({net, tax});
  // A file that is not there cannot be on the disk: the sync says so.
  EXPECT_TRUE(ThrowsPayrollError(err::kFileNotFound, "1234.DPT",
                                 [&] { SyncReplaced({net, dir.file("1234.DPT")}); }));
}

}  // namespace
}  // namespace payroll
