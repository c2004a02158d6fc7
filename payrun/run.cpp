#include "payrun/run.h"

#include <algorithm>
#include <functional>
#include <ostream>

#include "files/company_lock.h"
#include "files/emp.h"
#include "files/last_cheque.h"
#include "files/record_file.h"
#include "files/ytd.h"
#include "frame/interrupt.h"
#include "frame/numbers.h"
#include "frame/refusal.h"
#include "frame/text.h"
#include "payrun/commit_journal.h"
#include "payrun/later_pages.h"
#include "payrun/opening.h"
#include "payrun/reports/cheques.h"

namespace payroll {

namespace {

// The two digits of the year after the tax year: "90".
std::string NextYearDigits() {
  return ZeroPad((std::stol(std::string(TaxYear)) + 1) % 100, 2);
}

}  // namespace

void AddOrderFormLines(LineBlock& lines, const CommonBlock& c, std::string_view today) {
  const std::string blanks14(14, ' ');
  lines.AddEmpty(18);
  lines.Add("    SEND TO:  BRIMLEY, INC.");
  lines.Add(blanks14 + "14 MILL POND ROAD");
  lines.Add(blanks14 + "SPRINGFIELD, IL 62704");
  lines.AddEmpty(3);
  lines.Add("       FROM:  " + c.CompanyName + "  DATE: " + std::string(today));
  lines.Add(blanks14 + c.CompanyAddress1);
  lines.Add(blanks14 + c.CompanyAddress2);
  lines.Add(blanks14 + c.CompanyAddress3);
  lines.AddEmpty(7);
  lines.Add("           PLEASE INDICATE QUANTITY BELOW:");
  lines.AddEmpty(2);
  lines.Add("     19" + NextYearDigits() + " PAYROLL UPDATE PROGRAM @ $54.95 ea. _________  ");
  lines.AddEmpty();
  lines.Add("       DE-3B FORMS (Set of 100)  @ $25.00 ea. _________");
  lines.AddEmpty();
  lines.Add("        1099 FORMS (Set of 100)  @ $25.00 ea. _________");
  lines.AddEmpty();
  lines.Add("         W-2 FORMS (Set of  50)  @ $25.00 ea. _________");
  lines.AddEmpty();
  lines.Add("                        TOTAL AMOUNT ENCLOSED _________");
  lines.AddEmpty(6);
  lines.Add("     PLEASE ALLOW 2-4 WEEKS FOR SHIPPING.");
}

PayrollRun::PayrollRun(CommonBlock common, RunPlatform platform, LaterPages& pages)
    : platform_(std::move(platform)),
      pages_(pages),
      keys_(platform_.keys, [this] { SendHeldOutput(); }),
      trap_(platform_.screen, keys_, ColorsFor(common.ColourFlag)),
      report_(platform_.printers, trap_, common.ReportPrinterDevice, kReportPrinterWidth),
      cheque_(platform_.printers, trap_, common.ChequePrinterDevice, kChequePrinterWidth) {
  state_.common = std::move(common);
  state_.colors = ColorsFor(state_.common.ColourFlag);
  // A printer file takes its pages in large pieces; everything held goes
  // out before the operator is asked for a key.
  report_.HoldOutput(true);
  cheque_.HoldOutput(true);
  // No line of a form reaches the printer before its number is noted.
  cheque_.BeforeOutput([this] { NoteFormsUsed(); });
}

void PayrollRun::SendHeldOutput() {
  report_.Flush();
  cheque_.Flush();
  platform_.screen.Flush();
}

PayrollRun::~PayrollRun() = default;

int PayrollRun::Run() {
  StartUp();
  // Refused without touching anything, the hand-over file included: it may
  // be the one the program holding the company writes.
  if (std::optional<std::string> locked_out = LockCompany()) return RefuseRun({*locked_out}, false);
  if (FinishInterruptedRun()) return ChainBack();
  if (!CheckRun()) return RefuseRun(state_.plan.AllProblems(), true);
  if (state_.common.PayDate.substr(0, 2) > "10") YearEndReminder();
  ShowProgressScreen();
  PrintRegister();
  PrintLaterPages();
  if (!Confirm()) return ReturnUnconfirmed();
  PrintCheques();
  Commit();
  return ChainBack();
}

int PayrollRun::ReturnUnconfirmed() {
  // The work copies as after every run that stored nothing: copies of the
  // masters.
  files_->RefreshWorkFiles(state_.plan.counts.employee_count);
  HandBackUnusedChequeNumber();
  CloseAll();
  return ChainBack();
}

int PayrollRun::RefuseRun(const Problems& problems, bool hand_back) {
  ShowRefusal(platform_.screen, keys_, state_.colors,
              "PAYROLL NOT PROCESSED - NOTHING HAS BEEN PRINTED OR STORED.", problems);
  // Seen and dismissed: the problems go to the log on a clear screen, each
  // on a line of its own from the bottom row up, so that they stay in view
  // above what the menu shows next.
  for (const std::string& p : problems) platform_.err << "payrun: run refused: " << p << "\n";
  if (hand_back) HandBackUnusedChequeNumber();
  CloseAll();
  return ChainBack(kExitRefused, hand_back);
}

std::optional<std::string> PayrollRun::LockCompany() {
  try {
    lock_.emplace(*files_, LockMode::kExclusive, "payrun");
  } catch (const PayrollError& e) {
    // Another program has the company, or its lock file cannot be used.
    return e.what();
  }
  RemoveStrayTemporaryFiles(*lock_, *files_, platform_.handover_file);
  return std::nullopt;
}

void PayrollRun::HandBackUnusedChequeNumber() {
  // Only a cheque number the run could have used is lowered; any other text
  // goes back as it came.
  std::string& number = state_.common.ChequeNumber;
  try {
    ValidateChequeNumbers(number, 0);
    number = ZeroPad(static_cast<long long>(ReadNumber(number)) - 1, 5);
  } catch (const PayrollError&) {
  }
}

void PayrollRun::StartUp() {
  state_.colors = ColorsFor(state_.common.ColourFlag);
  UseNormal(platform_.screen, state_.colors);
  files_ = std::make_unique<CompanyFiles>(state_.common);
  last_cheque_note_.emplace(*files_);
  if (!platform_.handover_file.empty())
    handover_note_ = std::make_unique<HandOverNote>(platform_.handover_file);
  io_ = std::make_unique<RunIo>(
      RunIo{platform_.screen, keys_, platform_.clock, trap_, report_, cheque_, *files_});
}

bool PayrollRun::CheckRun() {
  RunPlan& plan = state_.plan;
  plan = PlanRun(state_.common, *files_, platform_.clock.Today());
  CheckRunOutputs(state_.common, platform_.handover_file, plan.run_problems);
  if (!plan.ok()) return false;
  // The report printer is opened only for a run that will print.
  report_.set_margin(state_.common.ReportMargin);
  report_.Open();
  return true;
}

void PayrollRun::YearEndReminder() {
  Screen& s = platform_.screen;
  s.Clear();
  s.ShowCursor(false);
  UseHighlight(s, state_.colors, true);
  ShowTitleBox(s, "  * I M P O R T A N T *  ");
  UseNormal(s, state_.colors);
  s.Locate(7, 5);
  s.Print("YEAR END IS APPROACHING.  IF YOU NEED TO UPDATE YOUR SOFTWARE FOR 19" +
          NextYearDigits() + ",");
  s.Locate(9, 5);
  s.Print("OR ORDER DE-3B'S, 1099'S, W-2'S, PRESS P TO PRINT AN ORDER FORM OR");
  s.Locate(11, 5);
  s.Print("ANY OTHER KEY TO CONTINUE.  THANK YOU FOR USING WAGEMARK (TM).");
  const std::string key = keys_.ReadKey();
  if (key == "p" || key == "P") PrintOrderForm();
}

void PayrollRun::PrintOrderForm() {
  LineBlock lines;
  AddOrderFormLines(lines, state_.common, platform_.clock.Today());
  report_.PrintLinesNoMargin(lines);
  report_.FormFeed();
}

void PayrollRun::ShowProgressScreen() {
  Screen& s = platform_.screen;
  s.Clear();
  s.ShowCursor(false);
  UseHighlight(s, state_.colors);
  ShowTitleBox(s, "   PROCESSING PAYROLL    ");
  UseNormal(s, state_.colors);
  static const char* const kLabels[5] = {
      "Currently processing employee #:", "               Employee's gross:",
      "          Employee's Net to pay:", "                  Company gross:",
      "                    Company net:"};
  for (int i = 0; i < 5; ++i) {
    s.Locate(9 + i, 1);
    s.Print(kLabels[i]);
  }
}

void PayrollRun::ShowEntry(const EntryPay& e) {
  Screen& s = platform_.screen;
  const EmployeeFigures& emp = e.employee;
  // The progress screen shows every entry: its texts are made in one buffer.
  std::string& text = progress_text_;
  text.assign(emp.EmployeeNumber);
  text += " - ";
  text += TrimmedRight(emp.FirstName);
  text += ' ';
  text += emp.MiddleInitial;
  text += ' ';
  text += TrimmedRight(emp.LastName);
  text.append(15, ' ');
  s.Locate(9, 34);
  s.Print(text);
}

void PayrollRun::ShowPay(const EntryPay& e, std::size_t k) {
  Screen& s = platform_.screen;
  const Period::SoFar& company = state_.plan.period.company_so_far.at(k);
  const auto show = [&](int row, std::string_view picture, double value) {
    s.Locate(row, 34);
    progress_text_.clear();
    AppendPicture(progress_text_, picture, {value});
    s.Print(progress_text_);
  };
  show(10, " ########,.##", e.pay.gross_pay);
  show(11, " ########,.##", e.pay.net_pay);
  show(12, "#########,.##", company.gross_pay);
  show(13, "#########,.##", company.net_pay);
}

void PayrollRun::PrintRegister() {
  Screen& s = platform_.screen;
  const RunPlan& plan = state_.plan;
  report_.Print(state_.common.CompressedPitch);
  std::size_t k = 0;  // the entry's place in register order
  for (Pass pass : kPasses) {
    UseNormal(s, state_.colors, true);
    s.Locate(16, 25);
    s.Print(pass == Pass::kPrepay ? "Processing PREPAY data... " : "Processing PAYROLL data...");
    UseNormal(s, state_.colors);
    register_.StartPass(pass, static_cast<long>(plan.counts.voucher_number),
                        plan.counts.prepaid_count, plan.input(pass).VoidEntries());
    for (; k < plan.entries.size() && plan.entries[k].pass == pass; ++k) {
      const EntryPay& e = plan.entries[k];
      ShowEntry(e);
      register_.PageHeader(report_, state_.common);
      register_.PrintEntry(report_, {e.employee, e.entry, e.pay, e.ytd_after});
      ShowPay(e, k);
      register_.FinishEntry(report_);
    }
    register_.EndPass(report_);
  }
  register_.EndRegister(report_, state_.common);
}

void PayrollRun::PrintLaterPages() {
  pages_.DepartmentalRegister(state_, *io_);
  Screen& s = platform_.screen;
  UseNormal(s, state_.colors, true);
  s.Locate(16, 25);
  s.Print("    Processing TOTALS page...        ");
  UseNormal(s, state_.colors);
  pages_.TotalsAndDeposits(state_, *io_);
  pages_.Ledger(state_, *io_);
  report_.Close();
}

namespace {

constexpr std::string_view kNewTaxYearNotice =
    "NEW TAX YEAR: NO TAX DEPOSIT FILE WAS FOUND, THE YEAR TO DATE STARTS AT ZERO";

}  // namespace

bool PayrollRun::Confirm() {
  Screen& s = platform_.screen;
  UseHighlight(s, state_.colors, true);
  ShowCentred(s, 16, "    * * *  IMPORTANT  * * *    ");
  UseNormal(s, state_.colors);
  s.PrintLine();
  s.PrintLine();
  s.PrintLine("   At this point, you may load the printer with checks or stubs and print ");
  s.PrintLine("   the pay checks.  Please check the register CAREFULLY as this routine   ");
  s.PrintLine("   will update the quarter and year to date records and is non-reversable.");
  s.PrintLine();
  s.Print("             Press 'y' to continue or any other key to abort...");
  UseNormal(s, state_.colors, true);
  s.Print(Utf8ToCp437("█"));
  UseNormal(s, state_.colors);
  if (state_.plan.new_tax_year) {
    // Said before it happens: any key but "y" keeps last year's files.
    const int row = s.row(), column = s.column();
    UseHighlight(s, state_.colors);
    ShowCentred(s, 24, kNewTaxYearNotice);
    UseNormal(s, state_.colors);
    s.Locate(row, column);
  }
  const std::string key = keys_.ReadKey();
  s.Locate(s.row(), s.column() - 1);
  s.Print(key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 ? key : " ");
  if (key != "y" && key != "Y") return false;

  RequireFilesAsRead();
  // From here until the commit journal is on disk a Ctrl-C would leave
  // cheques printed and their pay not stored: it waits for the journal
  // (CommitRun), and the run then stops, its update left to the next start.
  HoldInterrupt(interrupted::kNothingStored, [this] { ShowStopNotice(); });

  cheque_.Open();
  // The forms take the numbers after the one before the first cheque, and
  // never one at or below the last number put on a form: the check refused
  // such a first cheque; a run without cheques goes on after it, so that
  // its alignment tests cannot use a number again.
  cheque_number_ = ChequeNumberBeforeRun(state_.common, state_.plan);
  voucher_ = static_cast<long>(state_.plan.counts.voucher_number);
  // From here the hand-over file always names the last form used.
  HandOverChequeNumber();
  AlignmentDialogue(s, keys_, state_.colors, cheque_, state_.common.ChequeStock,
                    cheque_number_, state_.plan.counts.payroll_count, [this] { FormUsed(); });
  return true;
}

void PayrollRun::RequireFilesAsRead() {
  // The plan is what the files held when the check read them: the cheques
  // and the commit may store it only while they still hold that.
  if (const std::optional<std::string> changed = state_.plan.read.Changed())
    throw PayrollError(err::kBadFileData, *changed + " was changed during the run");
}

void PayrollRun::ShowStopNotice() {
  Screen& s = platform_.screen;
  const int row = s.row(), column = s.column();
  const int foreground = s.foreground(), background = s.background();
  UseHighlight(s, state_.colors);
  ShowCentred(s, 25, kStopNotice);
  s.SetColor(foreground, background);
  s.Locate(row, column);
  s.Flush();
}

void PayrollRun::PrintCheques() {
  // The work copies take the records the plan leaves, which the commit
  // stores: written first, they go out to the disk while the cheques print.
  WriteWorkCopies(*files_, state_.plan.records);
  history_.emplace(*files_);
  for (const EntryPay& e : state_.plan.entries) {
    NoticeHeldInterrupt();
    if (e.pass != Pass::kPayroll) continue;
    const ChequeEntry cheque{e.entry, e.employee, e.ytd_after, e.pay};
    PrintPayCheque(state_.common, cheque, cheque_number_, voucher_, cheque_,
                   [this](long voucher, std::string_view bytes) { HoldChequeRecord(voucher, bytes); },
                   [this] { FormUsed(); });
  }
  cheque_.Flush();
  NoteFormsUsed();
}

void PayrollRun::HoldChequeRecord(long voucher, std::string_view bytes) {
  const long held = static_cast<long>(held_records_.size() / ChequeRecord::kLength);
  if (held > 0 && voucher != held_first_voucher_ + held) NoteFormsUsed();
  if (held_records_.empty()) held_first_voucher_ = voucher;
  held_records_ += bytes;
}

void PayrollRun::NoteFormsUsed() {
  // The cheque history records of the cheques before, with one write, and
  // the last number a form took, in the company's note first: the hand-over
  // file can be started again as it was.
  if (!held_records_.empty()) {
    history_->Store(held_first_voucher_, held_records_);
    held_records_.clear();
  }
  if (!note_due_) return;
  last_cheque_note_->Write(static_cast<long>(ReadNumber(cheque_number_)));
  HandOverChequeNumber();
  note_due_ = false;
}

void PayrollRun::SaveChequeNumber() {
  // The last number used goes back to the menu program at once, so that a
  // run stopped halfway never leaves a printed cheque number to be printed
  // again.
  if (handover_note_) handover_note_->Write(state_.common);
}

void PayrollRun::HandOverChequeNumber() {
  state_.common.ChequeNumber = cheque_number_;
  SaveChequeNumber();
}

void PayrollRun::FormUsed() {
  // Called as soon as a form takes its number (an alignment test, or a
  // cheque before its stub prints), not once it is printed whole: a form
  // stopped halfway is spoilt and its number must not come again. It is
  // noted before the next output goes to the printer (NoteFormsUsed): a
  // printer file that holds its output writes the notes of all its forms
  // just before their lines.
  note_due_ = true;
}

void PayrollRun::Commit() {
  cheque_.Close();
  // The last form used; with none, the number before this run's first (or
  // the last one put on a form, when that is higher): never lower than the
  // last cheque number noted for the company.
  CommitRun(*files_, CommitOf(state_.plan, voucher_, cheque_number_));
}

bool PayrollRun::FinishInterruptedRun() {
  // A journal that cannot be read stops the program: only support can tell
  // how far that commit went.
  const std::optional<CommitJournal> j = ReadCommitJournal(*files_);
  if (!j) return false;
  SayOnInterrupt(interrupted::kNextStartCompletes);
  Screen& s = platform_.screen;
  s.Clear();
  UseHighlight(s, state_.colors);
  s.Locate(5, 1);
  s.PrintLine("THE LAST PAYROLL RUN STOPPED AFTER ITS CHECKS WERE PRINTED.");
  UseNormal(s, state_.colors);
  s.PrintLine();
  platform_.err << "payrun: finishing the interrupted commit of " << JournalFileName(*files_) << "\n";
  FinishCommit(*files_, *j);
  state_.common.ChequeNumber = j->cheque_number;
  SaveChequeNumber();
  s.PrintLine("Its records have now been stored; the pay input of that run is deleted.");
  s.PrintLine("Last check number used: " + j->cheque_number + ".  Press any key to return to the menu.");
  keys_.ReadKey();
  return true;
}

void PayrollRun::CloseAll() {
  report_.Close();
  cheque_.Close();
}

int PayrollRun::ChainBack(int status_if_no_menu, bool write_back) {
  CloseAll();
  platform_.screen.Flush();
  if (platform_.handover_file.empty()) return status_if_no_menu;
  if (!write_back)
    return StartMenu(state_.common, platform_.handover_file, platform_.starter, platform_.err,
                     status_if_no_menu);
  return ChainToMenu(state_.common, platform_.handover_file, platform_.starter, platform_.err,
                     status_if_no_menu);
}

std::optional<CommonBlock> ReadRunBlock(const std::string& handover_file, std::ostream& err) {
  try {
    return ReadPayRunHandOver(handover_file);
  } catch (const PayrollError& e) {
    err << "payrun: " << e.what() << "\n";
    return std::nullopt;
  }
}

int RunPayrollProgram(CommonBlock block, const std::string& handover_file, RunPlatform platform,
                      LaterPages& pages) {
  platform.handover_file = handover_file;
  SayOnInterrupt(interrupted::kNothingStored);
  PayrollRun run(std::move(block), platform, pages);
  return RunProgram("payrun", run.trap(), platform.err, [&] { return run.Run(); });
}

}  // namespace payroll
