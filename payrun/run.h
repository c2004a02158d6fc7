// The payroll run: one pay period of one company, from the hand-over of the
// common block to the chain back to the menu program.
//
//   start-up           colours, quarter
//   check              every entry computed on copies in memory, the dates,
//                      counts and numbers of the run checked: every problem
//                      found is shown at once and the run goes back to the
//                      menu, before anything is printed or stored; then the
//                      report printer is opened
//   year-end reminder  November and December; "P" prints the order form
//   file preparation   work copies refreshed (in a new tax year, one with
//                      no .TAX, with blank year-to-date records), employee
//                      index
//   run totals         opened from the year-to-date records
//   register pass      pre-paid entries, then payroll entries, on the work
//                      copies (a trial: thrown away afterwards)
//   later pages        departmental register, totals page, deposits, ledger
//   the period         what the commit will store, worked out (period.h)
//   confirmation       anything but "y" returns to the menu, storing nothing;
//                      a new tax year is said there
//   cheque pass        from fresh work copies: alignment, cheques, history
//   commit             the net-pay list and the ledger file, masters
//                      replaced by the work copies, then .TAX and the
//                      control record, department history, pay input
//                      deleted (one journaled step: commit_journal.h),
//                      chain back
//
// Until the confirmation a run writes its work copies (.WRK, .BAK) and its
// printers and nothing else: whatever the run would store (the new tax
// year, the zero deductions of blank records, the department history, the
// net-pay list, the ledger file) waits for the commit, so that a run
// refused, stopped or killed before it leaves the company as it was. After
// it, every form is noted as it takes its cheque number (last_cheque.h).
//
// The platform (screen, keys, clock, printers, the program starter) comes
// from outside so that a whole run can take place in a test. The pages
// after the earnings register are reached through LaterPages.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/company.h"
#include "files/tax.h"
#include "frame/chain.h"
#include "frame/clock.h"
#include "frame/colors.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/keys.h"
#include "frame/printer.h"
#include "frame/screen.h"
#include "payrun/entries.h"
#include "payrun/period.h"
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
  int quarter = 1;
  double sui_rate = 0;  // SuiRate + TrainingTaxRate
  RunCounts counts;
  bool new_tax_year = false;
  EmployeeIndex index;
  std::vector<bool> paid_this_run;  // by employee record
  long inactive_count = 0;
  RunTotals totals;
  TaxAccumulatorRecord tax;  // as stored (a new one in a new tax year), for the deposit step
  int pass = kPrepayPass;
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

// The pages of a run after the earnings register, and the department
// table behind one of them, in calling order. Every step does nothing
// unless overridden, so that a run works while a page is missing.
class LaterPages {
 public:
  virtual ~LaterPages() = default;

  // The check before anything is printed or stored, given every entry's pay
  // as the run will work it out (plan.entries, register order; a void's
  // employee carries its VoidDepartment). A problem added to
  // plan.run_problems refuses the run.
  virtual void Check(RunState&, RunIo&, RunPlan& /*plan*/) {}
  // Before the register pass.
  virtual void LoadDepartmentTable(RunState&, RunIo&) {}
  // Every register entry, contractors too: its department (as loaded; a
  // void's VoidDepartment) and its pay.
  virtual void AddToDepartmentTable(RunState&, RunIo&, std::string_view /*department*/,
                                    const PayResult& /*pay*/) {}
  // After the register: the departmental register when the table holds a
  // code.
  virtual void DepartmentalRegister(RunState&, RunIo&) {}
  // The totals page with the deposit requirements worked out from
  // state.tax.
  virtual void TotalsAndDeposits(RunState&, RunIo&) {}
  // The general-ledger summary.
  virtual void Ledger(RunState&, RunIo&) {}
};

class PayrollRun {
 public:
  PayrollRun(CommonBlock common, RunPlatform platform, LaterPages& pages);
  ~PayrollRun();

  // The whole run. Returns the exit status once it has chained to the menu
  // program (or found it missing: kExitRefused for a refused run); a fatal
  // error or the end of the keys ends it through FatalStop / EndOfInput.
  int Run();

  // The steps, in order.
  void StartUp();
  // A commit that an earlier run left unfinished is finished, and the run
  // ends there. True when there was one.
  bool FinishInterruptedRun();
  // The check pass; false when it found problems (plan().AllProblems()).
  bool CheckEntries();
  // The problems on as many screens as they need, a key for each; then
  // back to the menu as after a run refused at the confirmation.
  int RefuseRun();
  void YearEndReminder();
  void PrintOrderForm();
  void PrepareFiles();
  void OpenRunTotals();
  void RegisterPass(int pass);
  void AfterRegister();
  void PrepareCommit();
  bool Confirm();
  void ChequePass(int pass);
  void Commit();
  int ChainBack(int status_if_no_menu = kExitOk);

  const RunState& state() const { return state_; }
  const RunPlan& plan() const { return plan_; }
  ErrorTrap& trap() { return trap_; }

 private:
  void ShowProgressScreen();
  // The work copies fresh from the masters, with what the run would have
  // stored before its confirmation: the blank records of a new tax year and
  // the zero deductions of opening the run totals (once they are known).
  void PrepareWorkCopies();
  void ShowEntry(const EntryPay& e);
  void CheckSameAsPlan(const EntryPay& e, std::size_t k);
  // The number before the one we were given, the last one used, as after a
  // run that printed cheques: the menu's next start gives the same number.
  void HandBackUnusedChequeNumber();
  void CloseAll();
  void SaveChequeNumber();
  // The cheque number as it stands goes back to the menu program.
  void HandOverChequeNumber();
  // A form (an alignment test or a cheque) has taken cheque_number_: it is
  // noted for the company and handed over before the form is printed.
  void FormUsed();

  RunState state_;
  RunPlatform platform_;
  LaterPages& pages_;
  ErrorTrap trap_;
  std::unique_ptr<CompanyFiles> files_;
  Printer report_;
  Printer cheque_;
  std::unique_ptr<RunIo> io_;
  EarningsRegister register_;
  RunPlan plan_;
  std::string cheque_number_;
  long voucher_ = 0;
  // The year-to-date records whose blank deduction singles opening the run
  // totals set to 0, as the work copy takes them after the register pass.
  std::vector<std::pair<long, std::string>> zeroed_deductions_;
  // What the commit stores besides the work files (period.h), worked out
  // before any cheque is printed, so that nothing can stop the run between
  // its cheques and its commit.
  Period period_;
};

// The lines of the order form, without line ends; the form feed follows.
std::vector<std::string> OrderFormLines(const CommonBlock& common, std::string_view today);

// The problems of a refused run as the screens that show them: each problem
// broken at blanks into lines of at most `width` characters (the lines after
// its first indented by two blanks), at most `rows` lines to a screen, a
// problem kept whole on one screen whenever it fits on one.
std::vector<std::vector<std::string>> RefusalScreens(const Problems& problems, std::size_t rows,
                                                     std::size_t width);

// payrun's main: reads the hand-over file, runs, chains back. Returns the
// exit status (errors.h).
int RunPayrollProgram(const std::string& handover_file, RunPlatform platform, LaterPages& pages);

// The hand-over file read, or its error told on err (nullopt): main reads it
// before it takes over the terminal, so that a bad file leaves the screen as
// it was.
std::optional<CommonBlock> ReadRunBlock(const std::string& handover_file, std::ostream& err);

// Runs with a block already read from handover_file.
int RunPayrollProgram(CommonBlock block, const std::string& handover_file, RunPlatform platform,
                      LaterPages& pages);

}  // namespace payroll
