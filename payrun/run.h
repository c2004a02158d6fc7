// The payroll run: one pay period of one company, from the hand-over of the
// common block to the chain back to the menu program.
//
//   start-up           colours
//   check              the whole run worked out once, into its plan
//                      (plan.h): every entry's pay on copies in memory, the
//                      period's figures, the dates, counts and numbers of
//                      the run checked. Every problem found is shown at once
//                      and the run goes back to the menu, before anything is
//                      printed or stored; then the report printer is opened
//   year-end reminder  November and December; "P" prints the order form
//   register           pre-paid entries, then payroll entries, from the plan
//   later pages        departmental register, totals page, deposits, ledger
//   confirmation       anything but "y" returns to the menu, storing nothing;
//                      a new tax year is said there
//   files as read      a company file changed since the check stops the run
//                      before any cheque
//   cheque pass        alignment, cheques, history, from the plan; the work
//                      copies take the records the plan leaves
//   commit             the net-pay list and the ledger file, masters
//                      replaced by the work copies, then .TAX and the
//                      control record, department history, pay input
//                      deleted (one journaled step: commit_journal.h),
//                      chain back
//
// Until the confirmation a run writes its printers and nothing else:
// whatever the run would store (the new tax year, the zero deductions of
// blank records, the department history, the net-pay list, the ledger
// file) waits for the commit, so that a run refused, stopped or killed
// before it leaves the company as it was. After it, every form is noted as
// it takes its cheque number (last_cheque.h).
//
// A Ctrl-C (interrupt.h) before the confirmation stops the run at once:
// nothing of the period is stored. From the confirmation until the commit
// journal is on disk it would leave cheques printed and their pay not
// stored: it is held (the screen says so where the run waits for a key),
// and the run stops once the journal is written, its update left to the
// next start (commit_journal.h).
//
// The platform (screen, keys, clock, printers, the program starter) comes
// from outside so that a whole run can take place in a test. The pages
// after the earnings register are reached through LaterPages, so that a test
// can stop a run there as a crash or a changed file would.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/company.h"
#include "files/company_lock.h"
#include "files/last_cheque.h"
#include "files/tax.h"
#include "frame/chain.h"
#include "frame/clock.h"
#include "frame/colors.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/refusal.h"
#include "frame/screen.h"
#include "payrun/plan.h"
#include "payrun/reports/cheques.h"
#include "payrun/reports/register.h"
#include "payrun/reports/run_totals.h"

namespace payroll {

// The machine a run works on.
struct RunPlatform {
  Screen& screen;
  Keyboard& keys;
  const Clock& clock;
  PrinterOpener& printers;
  ProgramStarter& starter;
  std::ostream& err;
  std::string handover_file;  // the common block goes back here at the chain
};

// What a run knows, shared with the pages it prints.
struct RunState {
  CommonBlock common;
  Colors colors;
  // Everything the run prints and stores, worked out by the check before
  // the register is printed: plan.period holds the pages' figures.
  RunPlan plan;
};

// The channels and files of a run.
struct RunIo {
  Screen& screen;
  Keyboard& keys;
  const Clock& clock;
  ErrorTrap& trap;
  Printer& report;
  Printer& cheque;
  const CompanyFiles& files;
};

// The pages of a run after the earnings register, in calling order
// (StandardLaterPages, later_pages.h).
class LaterPages {
 public:
  virtual ~LaterPages() = default;

  // The departmental register when the department table holds a code.
  virtual void DepartmentalRegister(RunState& state, RunIo& io) = 0;
  // The totals page with the deposit requirements.
  virtual void TotalsAndDeposits(RunState& state, RunIo& io) = 0;
  // The general-ledger summary.
  virtual void Ledger(RunState& state, RunIo& io) = 0;
};

class PayrollRun {
 public:
  PayrollRun(CommonBlock common, RunPlatform platform, LaterPages& pages);
  ~PayrollRun();

  // The whole run. Returns the exit status once it has chained to the menu
  // program (or found it missing: kExitRefused for a refused run); a fatal
  // error or the end of the keys ends it through FatalStop / EndOfInput.
  int Run();

  ErrorTrap& trap() { return trap_; }

 private:
  // The steps of Run(), in order.
  void StartUp();
  // Takes the company for the whole run (its lock, exclusive, held until the
  // chain to the menu) and removes what replaces killed half way left; the
  // problem when it cannot be taken (another program holds the company).
  std::optional<std::string> LockCompany();
  // A commit that an earlier run left unfinished is finished, and the run
  // ends there. True when there was one.
  bool FinishInterruptedRun();
  // The check; false when it found problems (plan.AllProblems()).
  bool CheckRun();
  // The problems on as many screens as they need, a key for each; then
  // back to the menu, with `hand_back` as after a run refused at the
  // confirmation, without it leaving the hand-over file as it was.
  int RefuseRun(const Problems& problems, bool hand_back);
  void YearEndReminder();
  void PrintOrderForm();
  void PrintRegister();
  void PrintLaterPages();
  bool Confirm();
  // The files the check read must hold what it read: a file changed since
  // stops the run (err::kBadFileData) before the first cheque.
  void RequireFilesAsRead();
  // Refused at the confirmation: nothing is stored, back to the menu.
  int ReturnUnconfirmed();
  // On row 25, once a Ctrl-C is held after the confirmation.
  void ShowStopNotice();
  void PrintCheques();
  void Commit();
  // Without `write_back` the hand-over file is left as it is.
  int ChainBack(int status_if_no_menu = kExitOk, bool write_back = true);

  void ShowProgressScreen();
  void ShowEntry(const EntryPay& e);
  // The pay of entry k and the company's so far, on rows 10 to 13.
  void ShowPay(const EntryPay& e, std::size_t k);
  // The number before the one we were given, the last one used, as after a
  // run that printed cheques: the menu's next start gives the same number.
  void HandBackUnusedChequeNumber();
  void CloseAll();
  // What the screen and the printers hold goes out (before every key).
  void SendHeldOutput();
  void SaveChequeNumber();
  // The cheque number as it stands goes back to the menu program.
  void HandOverChequeNumber();
  // A form (an alignment test or a cheque) has taken cheque_number_: it is
  // noted for the company and handed over before the form is printed
  // (NoteFormsUsed, before every output to the cheque printer).
  void FormUsed();
  void NoteFormsUsed();
  // A cheque's history record, written with the next note.
  void HoldChequeRecord(long voucher, std::string_view bytes);

  RunState state_;
  RunPlatform platform_;
  LaterPages& pages_;
  FlushBeforeKeys keys_;  // the platform's keys, after SendHeldOutput
  ErrorTrap trap_;
  std::unique_ptr<CompanyFiles> files_;
  std::optional<CompanyLock> lock_;  // from the start to the chain
  std::optional<LastChequeNote> last_cheque_note_;
  std::unique_ptr<HandOverNote> handover_note_;  // none without a hand-over file
  Printer report_;
  Printer cheque_;
  std::unique_ptr<RunIo> io_;
  EarningsRegister register_;
  std::string progress_text_;  // what ShowEntry and ShowPay show, made in place
  std::string cheque_number_;
  long voucher_ = 0;
  bool note_due_ = false;  // a form took a number not noted yet
  std::optional<ChequeHistory> history_;  // through the cheque pass
  std::string held_records_;  // cheque history records from held_first_voucher_ on
  long held_first_voucher_ = 0;
};

// What the screen says when a Ctrl-C comes after the confirmation.
inline constexpr std::string_view kStopNotice = "CTRL-C: THE RUN WILL STOP ONCE ITS CHECKS ARE STORED";

// The lines of the order form, without line ends; the form feed follows.
void AddOrderFormLines(LineBlock& lines, const CommonBlock& common, std::string_view today);

// payrun's main, in two steps. First the hand-over file read, or its error
// told on err (nullopt: the exit status is kExitBadStart): main reads it
// before it takes over the terminal, so that a bad file leaves the screen as
// it was.
std::optional<CommonBlock> ReadRunBlock(const std::string& handover_file, std::ostream& err);

// Then the run with the block read from handover_file, to the chain back.
// Returns the exit status (errors.h).
int RunPayrollProgram(CommonBlock block, const std::string& handover_file, RunPlatform platform,
                      LaterPages& pages);

}  // namespace payroll
