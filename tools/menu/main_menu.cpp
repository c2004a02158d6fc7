/*
 * Runs the main menu: it reads the common block from the hand-over file, draws the choices, takes
 * one and either opens a data screen or starts payrun or taxforms in its own place. Before the
 * first choice it completes work that was stopped half way and keeps the printouts of the program
 * that came back. Changes to the company go through short-lived CompanyWrite objects, none of
 * which is held while the menu waits for a key. What a choice has to say is left in a message that
 * the next drawing shows once.
 */
#include "tools/menu/main_menu.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "files/change_journal.h"
#include "files/company.h"
#include "files/last_cheque.h"
#include "frame/errors.h"
#include "frame/numbers.h"
#include "frame/text.h"
#include "payrun/commit_journal.h"
#include "payrun/warnings.h"
#include "tools/menu/company_screen.h"
#include "tools/menu/editor.h"
#include "tools/menu/employee_list.h"
#include "tools/menu/menu_store.h"
#include "tools/menu/pay_entry.h"
#include "tools/menu/printouts.h"

namespace payroll::menu {

// Blanks around the text and the case of its letters do not count, so " Q " quits. Nothing is
// returned for a text that is no choice, and the caller words the refusal.
std::optional<MenuChoice> ParseMenuChoice(std::string_view text) {
  std::string t(Trim(text));
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "1" || t == "payroll") return MenuChoice::kPayroll;
  if (t == "2" || t == "quarter") return MenuChoice::kQuarterEnd;
  if (t == "3" || t == "year") return MenuChoice::kYearEnd;
  if (t == "4" || t == "earnings") return MenuChoice::kEarnings;
  if (t == "5" || t == "employees") return MenuChoice::kEmployees;
  if (t == "6" || t == "entry") return MenuChoice::kPayEntry;
  if (t == "7" || t == "company") return MenuChoice::kCompany;
  if (t == "8" || t == "printouts") return MenuChoice::kPrintouts;
  if (t == "q" || t == "quit") return MenuChoice::kQuit;
  return std::nullopt;
}

namespace {

// A cheque number as five digits or fewer; -1 when the text is not one.
long ChequeValue(std::string_view text) {
  text = Trim(text);
  // Six characters still pass, so the result can reach 999999; the limit of five digits is
  // enforced by NextRunChequeNumber.
  if (text.empty() || text.size() > 6) return -1;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

// Takes the highest number found in the block, control record 4, the last-number note and the
// history, and adds one, so that no number known to any of them is used again. With 00120 in the
// block, 118 in the control record and 125 in the history, the result is "00126". Only an
// unreadable number in the block is an error; the other sources are passed over when they cannot
// be read.
std::string NextRunChequeNumber(const CommonBlock& block) {
  long last = ChequeValue(block.ChequeNumber);
  if (last < 0)
    throw PayrollError(err::kBadInput,
                       "ChequeNumber " + QuoteText(block.ChequeNumber) + " is not a check number");
  try {
    const CompanyFiles files(block);
    if (files.Exists(CompanyFile::kControl)) {
      const long stored = ChequeValue(files.ReadControlRecord(4).Second);
      // An unreadable stored number is -1 and cannot lower the result, as the block's number is at
      // least 0 here.
      last = std::max(last, stored);
    }
  } catch (const PayrollError&) {
    // No control record 4 yet: the block alone says what was used.
  }
  // Each source has its own try, so a failure in the note does not keep the history from being
  // asked.
  for (const auto& used : {ReadLastChequeNumber, HighestHistoryChequeNumber}) {
    try {
      if (const std::optional<long> number = used(CompanyFiles(block)))
        last = std::max(last, *number);
    } catch (const PayrollError&) {
      // A damaged note or history: payrun's check names it and refuses the run.
    }
  }
  // 99998 still gives 99999; after 99999 there is no number left that fits five digits.
  if (last + 1 > 99999)
    throw PayrollError(err::kBadInput, "check number " + std::to_string(last) +
                                           " is the last five-digit number; set a new series");
  return ZeroPad(last + 1, 5);
}

// Changes the block in memory only and returns the path of the program to start; the caller has to
// write the block to the hand-over file. The quarter-end, year-end and earnings choices share one
// program, which is told them apart by ReportSelector. Choices that open a screen of the menu must
// not come here: they throw.
std::string PrepareMenuChoice(CommonBlock& block, MenuChoice choice) {
  switch (choice) {
    case MenuChoice::kPayroll:
      block.ChequeNumber = NextRunChequeNumber(block);
      return block.ProgramPath + "payrun";
    case MenuChoice::kQuarterEnd:
      block.ReportSelector = 1;
      return block.ProgramPath + "taxforms";
    case MenuChoice::kYearEnd:
      block.ReportSelector = 2;
      return block.ProgramPath + "taxforms";
    case MenuChoice::kEarnings:
      block.ReportSelector = 3;
      return block.ProgramPath + "taxforms";
    default:
      break;
  }
  throw PayrollError(err::kInternal, "no program for this choice");
}

namespace {

constexpr int kChoiceRow = 17;
constexpr int kChoiceColumn = 30;
constexpr std::string_view kPrompt = "Choice: ";
constexpr std::string_view kChoices[] = {
    "1  Run payroll", "2  Quarter-end reports", "3  Year-end reports", "4  Earnings report",
    "5  Employees",   "6  Pay entry",           "7  Company settings", "8  Printouts kept",
    "Q  Quit",
};
constexpr std::string_view kStoppedChange =
    "THE LAST CHANGE OF THE PAY INPUT WAS STOPPED HALF WAY; IT IS NOW COMPLETE.";
constexpr std::string_view kStoppedRun =
    "THE LAST PAYROLL RUN STOPPED AFTER ITS CHECKS WERE PRINTED. ITS RECORDS HAVE NOW BEEN "
    "STORED; ITS PAY INPUT IS DELETED.";

// One object lives for one run of the menu. Its block is a copy for drawing and for the first
// tests; whatever is to be changed is read again under a CompanyWrite, and the copy is then
// refreshed from it.
class MainMenu {
 public:
  MainMenu(std::string handover_file, MenuPlatform& platform)
      : handover_(std::move(handover_file)), p_(platform) {}

  int Run(const std::optional<std::string>& once);

 private:
  void Draw();
  // Says on the screen, and on err, why something was not done.
  void Refused(const std::string& why);
  // Finishes the commit of a payroll run that was stopped, as payrun would.
  void FinishStoppedRun();
  // Keeps what the program that came back printed (printouts.h).
  void KeepReturnedPrintouts();
  // The warnings of the period before a payroll run (warnings.h), if any,
  // and the clerk's answer: true for a Y, or when there are none.
  bool WarningsAnswered(const std::vector<std::string>& warnings);
  // Starts payrun or taxforms; returns the exit status when the menu is to
  // end, nothing when it goes on.
  std::optional<int> Start(MenuChoice choice, bool once);

  std::string handover_;
  // Held by reference: the platform must outlive the menu.
  MenuPlatform& p_;
  CommonBlock block_;  // as last read, for the screen
  // Shown by the next Draw, which clears it.
  std::string message_;
  // Makes Draw highlight the message; cleared together with it.
  bool refusal_ = false;
};

// The reason goes to err at once as well, because a choice given at the start can end the program
// before the screen is drawn again.
void MainMenu::Refused(const std::string& why) {
  message_ = why;
  refusal_ = true;
  p_.err << "paymenu: " << why << "\n";
}

void MainMenu::Draw() {
  const Colors colors = ColorsFor(block_.ColourFlag);
  Screen& s = p_.screen;
  UseNormal(s, colors);
  s.Clear();
  UseHighlight(s, colors);
  ShowTitleBox(s, TrimRight(block_.CompanyName) + " (" + block_.AccountNumber + ")");
  UseNormal(s, colors);
  ShowCentred(s, 5, "Last check used: " + block_.ChequeNumber);
  for (std::size_t k = 0; k < std::size(kChoices); ++k) {
    // A blank row parts the started programs from the menu's own screens: choices 1 to 4 stand on
    // rows 6 to 9, choice 5 and those after it on rows 11 to 15, clear of the prompt on row 17.
    s.Locate(6 + static_cast<int>(k) + (k >= 4 ? 1 : 0), kChoiceColumn);
    s.Print(kChoices[k]);
  }
  if (!message_.empty()) {
    if (refusal_) UseHighlight(s, colors);
    const std::vector<std::string> lines = WrapText(message_, Screen::kColumns);
    // The message ends on row 24 and takes four rows at most: two lines stand on rows 23 and 24,
    // while of six lines only the last four are shown, on rows 21 to 24.
    int row = 24 - static_cast<int>(std::min<std::size_t>(lines.size(), 4)) + 1;
    for (std::size_t k = lines.size() > 4 ? lines.size() - 4 : 0; k < lines.size(); ++k)
      ShowOnRow(s, row++, lines[k]);
    UseNormal(s, colors);
  }
  ShowOnRow(s, 25, "TYPE THE NUMBER OF A CHOICE AND PRESS ENTER");
  s.Locate(kChoiceRow, kChoiceColumn);
  s.Print(kPrompt);
  // Cleared after it was shown, or an old message would come back on every later drawing.
  message_.clear();
  refusal_ = false;
}

void MainMenu::FinishStoppedRun() {
  try {
    const CompanyFiles files(block_);
    // Looks for the journals first, so that a start with nothing to finish does not open the
    // company for writing.
    if (!Exists(JournalFileName(files)) && !Exists(ChangeJournalFileName(files))) return;
    // Opening the company for writing is what completes the stopped work; the two flags below only
    // tell what was done. If both were finished, the message of the payroll run replaces the other
    // on the screen, and err gets both.
    CompanyWrite write(handover_);
    block_ = write.block();
    if (write.finished_change()) {
      message_ = kStoppedChange;
      p_.err << "paymenu: completed the change of the pay input a kill stopped\n";
    }
    if (write.finished_commit()) {
      message_ = kStoppedRun;
      p_.err << "paymenu: finished the stopped payroll run's commit\n";
    }
  } catch (const PayrollError& e) {
    Refused(e.what());
  }
}

// Only y or Y goes on; any other key counts as a no and leaves a refusal for the next drawing.
bool MainMenu::WarningsAnswered(const std::vector<std::string>& warnings) {
  if (warnings.empty()) return true;
  const std::string key =
      ShowLines(p_.screen, p_.keys, ColorsFor(block_.ColourFlag), "WARNINGS BEFORE THE PAYROLL RUN",
                warnings, "PRESS Y TO RUN THE PAYROLL ALL THE SAME, ANY OTHER KEY TO GO BACK");
  if (key == "y" || key == "Y") return true;
  Refused("the payroll run was not started: " + std::to_string(warnings.size()) +
          (warnings.size() == 1 ? " warning" : " warnings") + " (choice 6 shows them)");
  return false;
}

void MainMenu::KeepReturnedPrintouts() {
  if (!PrintoutsWaiting(block_)) return;
  try {
    CompanyWrite write(handover_);
    const std::string folder = KeepPrintouts(write, p_.runner);
    block_ = write.block();
    // A message already set, such as the one about a stopped run, is not overwritten.
    if (!folder.empty() && message_.empty()) message_ = "THE PRINTOUTS ARE KEPT IN " + folder + " (CHOICE 8)";
  } catch (const PayrollError& e) {
    Refused(e.what());
  }
}

// Works in two steps, each with its own CompanyWrite: the first keeps old printouts and gathers
// the warnings, the second prepares the hand-over file. The clerk's answer comes between them, so
// the second step reads the block anew instead of trusting what the first one saw.
std::optional<int> MainMenu::Start(MenuChoice choice, bool once) {
  // A refusal ends the program when the choice was given at the start; otherwise the empty result
  // sends the clerk back to the menu.
  const std::optional<int> refused = once ? std::optional<int>(kExitFatal) : std::nullopt;
  std::vector<std::string> warnings;
  try {
    CompanyWrite write(handover_);
    // What an earlier program printed is kept before this one empties its
    // printers.
    KeepPrintouts(write, p_.runner);
    if (choice == MenuChoice::kPayroll) warnings = PeriodWarnings(write.block());
  } catch (const PayrollError& e) {
    Refused(e.what());
    return refused;
  }
  // Asked with the company given up, as every key is.
  if (!WarningsAnswered(warnings)) return refused;
  std::string program;
  std::string cheque_before;
  double selector_before = 0;
  try {
    CompanyWrite write(handover_);
    // Remembered before the update, for the case that the program turns out not to be installed.
    cheque_before = write.block().ChequeNumber;
    selector_before = write.block().ReportSelector;
    // The check number or report selector and the note of what kind of printouts will come are set
    // in a single update of the file.
    write.UpdateHandOver([&](CommonBlock& b) {
      program = PrepareMenuChoice(b, choice);
      SetMenuLine(b, kPrintoutLine, PrintoutKind(choice));
    });
    block_ = write.block();
    write.Release();
  } catch (const PayrollError& e) {
    Refused(e.what());
    if (once) return kExitFatal;
    return std::nullopt;
  }
  // A program that starts takes over this process, so output still waiting in the screen's buffer
  // has to go out now.
  p_.screen.Flush();
  const int e = p_.starter.Exec(program, {program, handover_});
  if (e == 0) return kExitOk;  // a stand-in starter in a test
  // Exec comes back with an error number when the program could not be started. A missing program
  // lets an interactive menu go on; any other error, or a choice given at the start, ends it with
  // kExitFatal.
  if (e == ENOENT && !once) {
    // Not installed: the members set for it go back as they were.
    try {
      CompanyWrite write(handover_);
      write.UpdateHandOver([&](CommonBlock& b) {
        // Without this the next try would count on from a number never used: 00120 was raised to
        // 00121, and NextRunChequeNumber would then give 00122.
        b.ChequeNumber = cheque_before;
        b.ReportSelector = selector_before;
        SetMenuLine(b, kPrintoutLine, std::nullopt);
      });
      block_ = write.block();
    } catch (const PayrollError& failed) {
      p_.err << "paymenu: " << failed.what() << "\n";
    }
    Refused(QuoteText(program) + " is not installed");
    return std::nullopt;
  }
  p_.err << "paymenu: cannot start " << QuoteText(program) << ": " << std::strerror(e) << "\n";
  return kExitFatal;
}

// The choice given at the start, if any, serves as the first line typed. After one that opened a
// screen the menu goes on with the keyboard; one that is not a choice ends the program with
// kExitBadStart.
int MainMenu::Run(const std::optional<std::string>& once) {
  try {
    block_ = ReadHandOver(handover_);
  } catch (const PayrollError& e) {
    p_.err << "paymenu: " << e.what() << "\n";
    return kExitBadStart;
  }
  // The stopped run comes first: its message then stands, since the printouts are announced only
  // when there is none.
  FinishStoppedRun();
  KeepReturnedPrintouts();
  std::optional<std::string> pending = once;
  for (;;) {
    std::string line;
    const bool from_once = pending.has_value();
    if (pending) {
      line = *pending;
      pending.reset();
    } else {
      try {
        // Read anew on each round, because the screens write to the company and the drawing shows
        // its name and last check number.
        block_ = ReadHandOver(handover_);
      } catch (const PayrollError& e) {
        Refused(e.what());  // shown with the block as it was last read
      }
      Draw();
      try {
        line = *ReadLine(p_.screen, p_.keys, kChoiceRow, kChoiceColumn + static_cast<int>(kPrompt.size()),
                         10, false);
      } catch (const EndOfInput&) {
        // Keys that run out at the prompt are an ordinary end, as no work is open there; inside a
        // screen the same exception gives kExitEndOfInput.
        return kExitOk;
      }
    }
    const std::optional<MenuChoice> choice = ParseMenuChoice(line);
    if (!choice) {
      Refused(QuoteExcerpt(line) + " is not a choice");
      if (from_once) return kExitBadStart;
      continue;
    }
    try {
      switch (*choice) {
        case MenuChoice::kQuit:
          return kExitOk;
        case MenuChoice::kEmployees:
          message_ = EmployeesScreen(handover_, p_);
          break;
        case MenuChoice::kPayEntry:
          message_ = PayEntryScreen(handover_, p_);
          break;
        case MenuChoice::kPrintouts:
          message_ = PrintoutsScreen(handover_, p_);
          break;
        case MenuChoice::kCompany:
          message_ = CompanySettingsScreen(handover_, p_);
          break;
        default:
          // Only the choices for payrun and taxforms get here. A status ends the menu; without one
          // the loop goes on and draws what Start refused.
          if (const std::optional<int> status = Start(*choice, from_once))
            return *status;
          break;
      }
    } catch (const EndOfInput&) {
      p_.err << "paymenu: the keys ran out on a screen; nothing of it was stored\n";
      return kExitEndOfInput;
    }
  }
}

}  // namespace

// The menu object lives only for this call, so the platform has to last no longer than that.
int RunMenu(const std::string& handover_file, const std::optional<std::string>& once,
            MenuPlatform& platform) {
  return MainMenu(handover_file, platform).Run(once);
}

// Leaving the company screen without a new company is an ordinary end, and no menu follows.
// Otherwise the menu opens on the same hand-over file with no choice made beforehand.
int NewCompanyMenu(const std::string& handover_file, MenuPlatform& platform) {
  try {
    if (!NewCompanyScreen(handover_file, platform)) return kExitOk;
  } catch (const EndOfInput&) {
    platform.err << "paymenu: the keys ran out on the company screen; nothing was written\n";
    return kExitEndOfInput;
  }
  return RunMenu(handover_file, std::nullopt, platform);
}

}  // namespace payroll::menu
