// Replacing a whole file so that a crash at any moment leaves either the
// old file whole or the new one whole: the contents go to a temporary file
// beside it (the name followed by a dot and six characters), which is
// synced and then renamed over the file; the rename is synced too. The file
// keeps its permission bits (a new one gets those the umask leaves).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace payroll {

// The step of a replace that failed.
enum class ReplaceStep {
  kCreate,       // the temporary file could not be made
  kPermissions,  // its permission bits could not be set
  kWrite,
  kFlush,        // syncing it to the disk
  kClose,
  kRename,       // putting it in the place of the file
};

struct ReplaceFailure {
  ReplaceStep step = ReplaceStep::kCreate;
  int error = 0;  // the errno of the failed call
};

// The folder of a file name: what stands before its last "/", "/" for a
// file in the root, "." for a name without a folder.
std::string DirectoryOf(const std::string& name);

// Whether the name `entry` (without its folder) is that of a temporary file
// of a replace of the file named `base` (without its folder too): "1234.YTD."
// and the six letters or digits mkstemp chose, "1234.YTD.k3X9aZ".
bool IsTemporaryFileOf(std::string_view entry, std::string_view base);

// When a replaced file reaches the disk. kLater: neither the temporary
// file nor the rename is synced; a crash still leaves the old file or the
// new one whole, but a power cut may lose the new one until SyncReplaced
// (record_file.h) has run. For a step that can be repeated from a record
// already on the disk (the commit journal).
enum class Durability { kSynced, kLater };

// Replaces `path` by `contents`; what failed, or nothing. After a failure
// the old file is untouched and the temporary file is gone.
std::optional<ReplaceFailure> ReplaceWholeFile(const std::string& path, std::string_view contents,
                                               Durability durability = Durability::kSynced);

}  // namespace payroll
