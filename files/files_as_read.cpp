#include "files/files_as_read.h"

#include <cerrno>
#include <utility>

#include "frame/errors.h"
#include "frame/fd_io.h"

namespace payroll {

FilesAsRead::Found FilesAsRead::Look(const std::string& name, std::string& content) {
  FileRead file = ReadRegularFile(name);
  if (file.outcome == FileRead::kRead) {
    content = std::move(file.bytes);
    return Found::kContent;
  }
  content.clear();
  const bool missing =
      file.outcome == FileRead::kFailed && (file.error == ENOENT || file.error == ENOTDIR);
  return missing ? Found::kMissing : Found::kUnreadable;
}

void FilesAsRead::Read(const std::string& name) {
  Seen& seen = files_.emplace_back();
  seen.name = name;
  std::string content;
  seen.found = Look(name, content);
  if (seen.found == Found::kContent) seen.content = std::move(content);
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
    const Found found = Look(seen.name, now);
    if (found != seen.found || (found == Found::kContent && now != *seen.content))
      return seen.name;
  }
  return std::nullopt;
}

}  // namespace payroll
