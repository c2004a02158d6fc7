// Fixed-length random-access record files: every company file but the
// general-ledger text. Records are numbered from 1 and read or written
// whole.
//
// Failures are PayrollErrors that name the file: err::kFileNotFound (53)
// for a missing file or directory, err::kPermissionDenied (70) when access
// is refused, err::kBadFileData (62) for a file whose size is not a whole
// number of records or that holds fewer records than asked for, and the
// codes below for other system failures.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/replace_file.h"

namespace payroll {

// The PayrollError code for a failed system call's errno: the mapping of
// ErrorNumberFor (frame/errors.h) for reading and opening files.
int FileErrorCode(int errno_value);

class RecordFile {
 public:
  enum class Access {
    kReadWrite,  // a missing file is created empty
    kReadOnly,   // a missing file is err::kFileNotFound
  };

  RecordFile(std::string name, std::size_t record_length, Access access = Access::kReadWrite);
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const std::string& name() const { return name_; }
  std::size_t record_length() const { return length_; }

  // Length of the file in records.
  long Records() const;
  // Fails with err::kBadFileData unless the file holds at least count records.
  void RequireRecords(long count) const;

  // Record n (from 1); a record beyond the end is err::kBadFileData.
  std::string Read(long n) const;
  // Writes record n (from 1); records between the old end and n are
  // written as blanks. bytes must be one record long. Whole or not at all:
  // a write that fails (a full disk) cuts the file back to its size before
  // it, so that no piece of a record is left at its end.
  void Write(long n, std::string_view bytes);

  // Records first to first + count - 1 as one piece, read with one call;
  // err::kBadFileData when the file ends before them.
  std::string ReadRecords(long first, long count) const;
  // Writes whole records from record `first` on, as one piece (its size a
  // multiple of the record length), as Write does each: records between
  // the old end and `first` blank, and a write that fails cuts the file
  // back to its size before it.
  void WriteRecords(long first, std::string_view bytes);

  // Forces the written records to the disk.
  void Sync();
  // Starts writing the written records out without waiting
  // (StartWritingOut, fd_io.h).
  void StartWritingOut() const;
  void Close();

 private:
  [[noreturn]] void Fail(std::string_view what, int errno_value) const;

  std::string name_;
  std::size_t length_;
  int fd_ = -1;
  bool writable_ = false;
};

// True unless opening the file for reading fails because it is missing. A
// pipe in its place is not waited on.
bool Exists(const std::string& name);

// The whole content of a file a program reads (ReadRegularFile, fd_io.h):
// never waited on, never read beyond its size. A folder, a pipe, a device
// in its place, or a file larger than `limit`, is err::kBadFileData naming
// it and what it is; a failure to read it the error of reading.
std::string ReadWholeRegularFile(const std::string& name,
                                 std::size_t limit = std::numeric_limits<std::size_t>::max());

// Why `name` is no file of its own for a program to write, or nullopt. A
// company file (and the hand-over file) is written whole or in place, and
// either way a link would be wrong: a symbolic link would be written
// through in place, to wherever it points, or replaced by a plain file,
// leaving the file it pointed to behind; a file with a second name (a hard
// link) would change under both names when written in place, and lose its
// other name when replaced. So every program that writes a file refuses one
// that is a link of either kind, before it writes anything. A missing file
// is no problem here.
std::optional<std::string> LinkProblem(const std::string& name);

// Deletes a file; false when it did not exist, an error when it cannot go.
bool RemoveFile(const std::string& name);

// Cuts a file that ends in a piece shorter than a record, left by a write
// that was interrupted, back to its whole records. True when a piece was
// cut; a missing file, or one that is not a regular file, is left alone.
bool DropTrailingFragment(const std::string& name, std::size_t record_length);

// What keeps a program from writing the file `name` where it stands, as a
// text naming the file, or nullopt: a file that is there must be a regular
// file of its own (LinkProblem) that opens for writing (not read-only,
// immutable or append-only). A missing file is no problem here: see
// FolderWriteProblem.
std::optional<std::string> WriteProblem(const std::string& name);

// What keeps a program from making, replacing (ReplaceFile) or deleting
// files in the folder of `name`, or nullopt.
std::optional<std::string> FolderWriteProblem(const std::string& name);

// Replaces the file name by contents so that a crash at any moment leaves
// either the old file whole or the new one whole: the contents go to a
// temporary file in the same directory, which is synced and then renamed
// over name. The file keeps its permission bits.
// With Durability::kLater nothing is synced: SyncReplaced does it for all
// the files replaced so.
void ReplaceFile(const std::string& name, std::string_view contents,
                 Durability durability = Durability::kSynced);

// Syncs each named file, then each of their folders once: files replaced
// or written in place earlier reach the disk, renames included.
void SyncReplaced(const std::vector<std::string>& names);
// The same for files written in place, without their folders.
void SyncFiles(const std::vector<std::string>& names);

}  // namespace payroll
