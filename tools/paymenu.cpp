#include "tools/paymenu.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include "files/company.h"
#include "files/company_lock.h"
#include "files/last_cheque.h"
#include "files/record_file.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "frame/text.h"
#include "payrun/commit_journal.h"

namespace payroll {

std::optional<MenuChoice> ParseMenuChoice(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string t(text);
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "1" || t == "payroll") return MenuChoice::kPayroll;
  if (t == "2" || t == "quarter") return MenuChoice::kQuarterEnd;
  if (t == "3" || t == "year") return MenuChoice::kYearEnd;
  if (t == "4" || t == "earnings") return MenuChoice::kEarnings;
  if (t == "q" || t == "quit") return MenuChoice::kQuit;
  return std::nullopt;
}

namespace {

// Esc typed at the prompt (alone, or more than once, blanks around it).
bool IsEscapeLine(std::string_view line) {
  const std::string_view t = Trim(line);
  return !t.empty() && t.find_first_not_of('\x1b') == std::string_view::npos;
}

// A payroll run stopped after its confirmation left its update to the next
// start: its commit journal is there.
bool HasUnfinishedUpdate(const CommonBlock& block) {
  try {
    return Exists(JournalFileName(CompanyFiles(block)));
  } catch (const PayrollError&) {
    return false;  // a block that names no company: the programs say so
  }
}

// A cheque number as five digits or fewer; -1 when the text is not one.
long ChequeValue(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.size() > 6) return -1;
  long v = 0;
  for (char c : text) {
    // A sign, point or inner blank makes the whole text invalid.
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

std::string NextRunChequeNumber(const CommonBlock& block) {
  long last = ChequeValue(block.ChequeNumber);
  if (last < 0)
    throw PayrollError(err::kBadInput,
                       "ChequeNumber " + QuoteExcerpt(block.ChequeNumber) + " is not a check number");
  try {
    const CompanyFiles files(block);
    if (files.Exists(CompanyFile::kControl)) {
      const long stored = ChequeValue(files.ReadControlRecord(4).Second);
      last = std::max(last, stored);
    }
  } catch (const PayrollError&) {
    // No control record 4 yet: the block alone says what was used.
  }
  for (const auto& used : {ReadLastChequeNumber, HighestHistoryChequeNumber}) {
    try {
      if (const std::optional<long> number = used(CompanyFiles(block)))
        last = std::max(last, *number);
    } catch (const PayrollError&) {
      // A damaged note or history: payrun's check names it and refuses the run.
    }
  }
  if (last + 1 > 99999)
    throw PayrollError(err::kBadInput, "check number " + std::to_string(last) +
                                           " is the last five-digit number; set a new series");
  return ZeroPad(last + 1, 5);
}

std::string PrepareMenuChoice(CommonBlock& block, MenuChoice choice) {
  switch (choice) {
    case MenuChoice::kPayroll:
      // From here on the block holds the next number to use, no longer the last one used.
      block.ChequeNumber = NextRunChequeNumber(block);
      return block.ProgramPath + "payrun";
    case MenuChoice::kQuarterEnd:
      // The three report choices start the same program and differ only in this selector.
      block.ReportSelector = 1;
      return block.ProgramPath + "taxforms";
    case MenuChoice::kYearEnd:
      block.ReportSelector = 2;
      return block.ProgramPath + "taxforms";
    case MenuChoice::kEarnings:
      block.ReportSelector = 3;
      return block.ProgramPath + "taxforms";
    case MenuChoice::kQuit:
      break;
  }
  // RunMenu handles quitting itself, so reaching this is an internal error.
  throw PayrollError(err::kInternal, "no program for this choice");
}

int RunMenu(const std::string& handover_file, const std::optional<std::string>& once,
            std::istream& in, std::ostream& out, std::ostream& err, ProgramStarter& starter) {
  CommonBlock block;
  try {
    block = ReadHandOver(handover_file);
  } catch (const PayrollError& e) {
    err << "paymenu: " << e.what() << "\n";
    return kExitBadStart;
  }
  std::optional<std::string> pending = once;
  // Before anything else, whatever the choice: payrun completes the update
  // and comes back to the menu, so that no report is printed from files
  // that lack a run whose cheques are out.
  if (HasUnfinishedUpdate(block)) {
    out << "\nThe last payroll run stopped before its update was complete: payrun completes it now.\n";
    pending = "payroll";
  }
  for (;;) {
    std::string line;
    if (pending) {
      line = *pending;
      pending.reset();
    } else {
      out << "\n" << block.CompanyName << " (" << block.AccountNumber << ")  last check "
          << block.ChequeNumber << "\n"
          << "  1  Run payroll\n"
          << "  2  Quarter-end reports\n"
          << "  3  Year-end reports\n"
          << "  4  Earnings report\n"
          << "  Q  Quit\n"
          << "Choice: " << std::flush;
      // Esc does nothing here, as on every other screen: the prompt stays.
      bool read = false;
      while ((read = static_cast<bool>(std::getline(in, line))) && IsEscapeLine(line))
        out << "Choice: " << std::flush;
      if (!read) {
        out << "\n";
        return kExitOk;
      }
    }
    const std::optional<MenuChoice> choice = ParseMenuChoice(line);
    if (!choice) {
      err << "paymenu: " << QuoteExcerpt(line) << " is not a choice\n";
      if (once) return kExitBadStart;
      continue;
    }
    if (*choice == MenuChoice::kQuit) return kExitOk;
    std::string program;
    const CommonBlock before = block;
    // The company is the menu's while it works out what the program starts
    // from and writes the hand-over file; the lock goes with the start of
    // the program (its descriptor is closed on exec), which takes it anew.
    std::optional<CompanyLock> lock;
    try {
      const CompanyFiles files(block);
      lock.emplace(files, LockMode::kExclusive, "paymenu");
      RemoveStrayTemporaryFiles(*lock, files, handover_file);
      if (std::optional<std::string> link = LinkProblem(handover_file))
        throw PayrollError(err::kBadFileData, "the hand-over file " + *link);
      program = PrepareMenuChoice(block, *choice);
      WriteHandOver(handover_file, block);
    } catch (const PayrollError& e) {
      err << "paymenu: " << e.what() << "\n";
      block = before;
      if (once) return kExitFatal;
      continue;
    }
    const int e = starter.Exec(program, {program, handover_file});
    if (e == 0) return kExitOk;  // a stand-in starter in a test
    if (e == ENOENT && !once) {
      // Not installed: the block goes back as it was and the menu stays.
      err << "paymenu: " << program << " is not installed\n";
      block = before;
      WriteHandOver(handover_file, block);
      continue;
    }
    err << "paymenu: cannot start " << program << ": " << std::strerror(e) << "\n";
    return kExitFatal;
  }
}

}  // namespace payroll
