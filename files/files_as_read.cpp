#include "files/files_as_read.h"

#include <utility>

#include "files/record_file.h"
#include "frame/errors.h"

namespace payroll {

namespace {

// Whether the file reads, and what it holds: into `content`, whose room is
// used again from one file to the next; empty when it is missing.
bool Look(const std::string& name, std::string& content, bool& there) {
  try {
    there = ReadWholeFileInto(name, content);
    return true;
  } catch (const PayrollError&) {
    there = false;
    content.clear();
    return false;
  }
}

}  // namespace

void FilesAsRead::Read(const std::string& name) {
  Seen& seen = files_.emplace_back();
  seen.name = name;
  std::string content;
  bool there = false;
  seen.readable = Look(name, content, there);
  if (there) seen.content = std::move(content);
}

const std::optional<std::string>& FilesAsRead::Content(std::string_view name) const {
  static const std::optional<std::string> kNone;
  for (const Seen& seen : files_)
    if (seen.name == name) return seen.content;
  return kNone;
}

std::string FilesAsRead::Records(std::string_view name, std::size_t length, long count) const {
  if (count <= 0) return {};
  const std::optional<std::string>& content = Content(name);
  const std::size_t size = static_cast<std::size_t>(count) * length;
  if (!content || content->size() < size)
    throw PayrollError(err::kBadFileData, std::string(name) + " was changed during the run");
  return content->substr(0, size);
}

std::optional<std::string> FilesAsRead::Changed() const {
  std::string now;
  for (const Seen& seen : files_) {
    bool there = false;
    const bool readable = Look(seen.name, now, there);
    if (readable != seen.readable || there != seen.content.has_value() ||
        (there && now != *seen.content))
      return seen.name;
  }
  return std::nullopt;
}

}  // namespace payroll
