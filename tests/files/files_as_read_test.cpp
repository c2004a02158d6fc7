/*
 * Reads files from a scratch folder through a FilesAsRead, alters the folder, and asks Changed
 * which path no longer holds what was read, with nullopt for none. One object does both the
 * reading and the later comparison, so a test reads first and changes files afterwards. A file
 * that was missing when read is remembered too, and making it later is a change. The tests cover
 * reads of a whole file and reads in pieces.
 */
#include "files/files_as_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/scratch_dir.h"

namespace payroll {
namespace {

using testing::ScratchDir;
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
         // Opening a pipe for reading normally waits for a writer, so this case also shows that
         // Changed comes back at all.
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
    ASSERT_EQ(read.Read(dir / "A"), "AAAA");
    ASSERT_EQ(read.Read(dir / "B"), "BBBB");
    ASSERT_FALSE(read.Read(dir / "C"));
    c.change(dir);
    EXPECT_EQ(read.Changed(), c.changed ? std::optional<std::string>(dir / c.changed) : std::nullopt);
  }
}

// Bytes of a file larger than the pieces it is read in, none like its
// neighbour.
std::string Patterned(std::size_t size) {
  std::string bytes(size, 'x');
  // 23 does not divide 65536, so byte 65536 is 'j', not 'a', and a piece of that size dropped or
  // repeated would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

TEST(FilesAsRead, AFileLargerThanAPieceIsAsReadUntilOneByteOfItChanges) {
  ScratchDir dir;
  const std::string bytes = Patterned(200 * 1024 + 5);
  WriteBytes(dir / "BIG", bytes);
  FilesAsRead read;
  ASSERT_EQ(read.Read(dir / "BIG"), bytes);
  EXPECT_EQ(read.Changed(), std::nullopt);
  // The first byte, one at 64 KiB and the last; '#' is outside the pattern's 'a' to 'w', so the
  // byte really differs.
  for (std::size_t at : {std::size_t{0}, std::size_t{65536}, bytes.size() - 1}) {
    std::string changed = bytes;
    changed[at] = '#';
    WriteBytes(dir / "BIG", changed);
    EXPECT_EQ(read.Changed(), dir / "BIG") << at;
  }
  WriteBytes(dir / "BIG", bytes);
  EXPECT_EQ(read.Changed(), std::nullopt);
}

TEST(FilesAsRead, AFileReadInPiecesComesInWholeUnitsAndIsAsReadUntilItChanges) {
  ScratchDir dir;
  std::string bytes = Patterned(150 * 1024 + 40);
  WriteBytes(dir / "BIG", bytes);
  FilesAsRead read;
  std::string taken;
  ASSERT_TRUE(read.ReadInPieces(dir / "BIG", 94, [&](std::string_view piece) {
    // Only the piece that completes the file may hold a partial unit: 153640 bytes are 1634 units
    // of 94 and 44 bytes over.
    if (taken.size() + piece.size() < bytes.size()) {
      EXPECT_EQ(piece.size() % 94, 0u);
    }
    taken += piece;
  }));
  EXPECT_EQ(taken, bytes);
  EXPECT_FALSE(read.ReadInPieces(dir / "NONE", 94, [](std::string_view) { FAIL(); }));
  EXPECT_EQ(read.Changed(), std::nullopt);
  bytes[100 * 1024] = '#';
  WriteBytes(dir / "BIG", bytes);
  EXPECT_EQ(read.Changed(), dir / "BIG");
}

}  // namespace
}  // namespace payroll
