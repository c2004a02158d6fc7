#include "files/printer_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/company.h"
#include "frame/printer.h"
#include "frame/replace_file.h"
#include "frame/text.h"

namespace payroll {

namespace {

namespace fs = std::filesystem;

// Where the names of one check lead: the folders of the company's files
// are looked up once, not once for each file.
class Resolver {
 public:
  // The file a name would open: absolute, its folders' links and ".." taken
  // as the system takes them, and a link in its own place followed to
  // where it points, even when nothing is there yet (opening it would make
  // that).
  fs::path OpenedPath(const std::string& name) {
    std::error_code ec;
    fs::path p = fs::absolute(name, ec);
    if (ec) p = name;
    // Links of links, as far as the system follows them.
    for (int hops = 0; hops < 40; ++hops) {
      const fs::path leaf = p.filename();
      if (leaf.empty() || leaf == "." || leaf == "..") {
        const fs::path folder = fs::weakly_canonical(p, ec);
        return ec ? p.lexically_normal() : folder;
      }
      const fs::path folder = Folder(p.parent_path());
      p = folder / leaf;
      if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
      const fs::path target = fs::read_symlink(p, ec);
      if (ec) return p;
      p = target.is_absolute() ? target : folder / target;
    }
    return p;
  }

 private:
  const fs::path& Folder(const fs::path& named) {
    for (const auto& [name, folder] : folders_)
      if (name == named) return folder;
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(named, ec);
    if (ec) folder = named.lexically_normal();
    return folders_.emplace_back(named, std::move(folder)).second;
  }

  std::vector<std::pair<fs::path, fs::path>> folders_;
};

struct Opened {
  fs::path path;
  bool exists = false;
  struct stat st {};
};

Opened Open(Resolver& resolver, const std::string& name) {
  Opened o;
  o.path = resolver.OpenedPath(name);
  o.exists = ::stat(o.path.c_str(), &o.st) == 0;
  return o;
}

bool SameFile(const Opened& a, const Opened& b) {
  if (a.path == b.path) return true;
  return a.exists && b.exists && a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino;
}

// "1234.YTD.k3X9aZ" beside "1234.YTD": what a replace of it writes first.
bool IsTemporaryOf(const Opened& printer, const Opened& file) {
  return printer.path.parent_path() == file.path.parent_path() &&
         IsTemporaryFileOf(printer.path.filename().string(), file.path.filename().string());
}

}  // namespace

std::optional<PrinterConflict> FindPrinterConflict(const CommonBlock& block, std::string_view member,
                                                   const std::string& handover_file) {
  const CommonMember* m = FindCommonMember(member);
  if (m == nullptr || m->text == nullptr) return std::nullopt;
  const PrinterTarget target = ResolvePrinter(block.*m->text, 0);
  if (target.kind != PrinterKind::kFile || target.path.empty()) return std::nullopt;
  Resolver resolver;
  const Opened printer = Open(resolver, target.path);

  // The company's files and the hand-over file, each with its description.
  std::vector<std::pair<std::string, std::string>> files;
  if (IsSafeAccountNumber(block.AccountNumber)) {
    for (const std::string& name : CompanyFiles(block).AllFileNames())
      files.emplace_back(name, "the company file");
  }
  if (!handover_file.empty()) files.emplace_back(handover_file, "the hand-over file");
  for (const auto& [name, description] : files) {
    const Opened file = Open(resolver, name);
    if (SameFile(printer, file)) return PrinterConflict{description, file.path.string()};
    if (IsTemporaryOf(printer, file))
      return PrinterConflict{"a temporary file of " + description, file.path.string()};
  }
  if (printer.exists && S_ISREG(printer.st.st_mode) && (printer.st.st_mode & 0111) != 0)
    return PrinterConflict{"the program", printer.path.string()};
  // A printout the menu keeps is never printed over.
  if (IsSafeAccountNumber(block.AccountNumber)) {
    const Opened kept = Open(resolver, CompanyFiles(block).PrintoutsFolder());
    const auto [in_kept, in_printer] = std::mismatch(kept.path.begin(), kept.path.end(),
                                                     printer.path.begin(), printer.path.end());
    if (in_kept == kept.path.end() && in_printer != printer.path.end())
      return PrinterConflict{"a file in the printouts kept", printer.path.string()};
  }
  return std::nullopt;
}

std::optional<std::string> PrinterDeviceProblem(const CommonBlock& block, std::string_view member,
                                                const std::string& handover_file) {
  const std::optional<PrinterConflict> c = FindPrinterConflict(block, member, handover_file);
  if (!c) return std::nullopt;
  const std::string& device = block.*FindCommonMember(member)->text;
  return "the printer " + std::string(member) + " " + QuoteExcerpt(device, 100) + " is " + c->what +
         " " + QuoteText(c->file) + "; printing there would destroy it";
}

}  // namespace payroll
