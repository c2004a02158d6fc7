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

// The records of the employee and year-to-date work files that a run
// works on (1 to the employee count), each file read with one call.
RecordStore ReadWorkCopies(const CompanyFiles& files, long count) {
  if (count == 0) return RecordStore();
  return RecordStore(files.Open(CompanyFile::kEmployeeWork).ReadRecords(1, count),
                     files.Open(CompanyFile::kYtdWork).ReadRecords(1, count));
}

}  // namespace

std::vector<std::string> OrderFormLines(const CommonBlock& c, std::string_view today) {
  const std::string blanks14(14, ' ');
  std::vector<std::string> lines(18, "");
  lines.push_back("    SEND TO:  BRIMLEY, INC.");
  lines.push_back(blanks14 + "14 MILL POND ROAD");
  lines.push_back(blanks14 + "SPRINGFIELD, IL 62704");
  lines.insert(lines.end(), 3, "");
  lines.push_back("       FROM:  " + c.CompanyName + "  DATE: " + std::string(today));
  lines.push_back(blanks14 + c.CompanyAddress1);
  lines.push_back(blanks14 + c.CompanyAddress2);
  lines.push_back(blanks14 + c.CompanyAddress3);
  lines.insert(lines.end(), 7, "");
  lines.push_back("           PLEASE INDICATE QUANTITY BELOW:");
  lines.insert(lines.end(), 2, "");
  lines.push_back("     19" + NextYearDigits() + " PAYROLL UPDATE PROGRAM @ $54.95 ea. _________  ");
  lines.push_back("");
  lines.push_back("       DE-3B FORMS (Set of 100)  @ $25.00 ea. _________");
  lines.push_back("");
  lines.push_back("        1099 FORMS (Set of 100)  @ $25.00 ea. _________");
  lines.push_back("");
  lines.push_back("         W-2 FORMS (Set of  50)  @ $25.00 ea. _________");
  lines.push_back("");
  lines.push_back("                        TOTAL AMOUNT ENCLOSED _________");
  lines.insert(lines.end(), 6, "");
  lines.push_back("     PLEASE ALLOW 2-4 WEEKS FOR SHIPPING.");
  return lines;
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
  if (!CheckEntries()) return RefuseRun(plan_.AllProblems(), true);
  if (state_.common.PayDate.substr(0, 2) > "10") YearEndReminder();
  PrepareFiles();
  WorkOutFigures();
  PrintRegister();
  PrintLaterPages();
  PrepareCommit();
  if (!Confirm()) return ReturnUnconfirmed();
  PrintCheques();
  Commit();
  return ChainBack();
}

int PayrollRun::ReturnUnconfirmed() {
  // Fresh copies of the masters again: the new tax year's blank records and
  // the zero deductions were never stored.
  files_->RefreshWorkFiles(state_.counts.employee_count);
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
  io_ = std::make_unique<RunIo>(RunIo{platform_.screen, keys_, platform_.clock, trap_,
                                      report_, cheque_, *files_});
  state_.sui_rate = state_.common.SuiRate + state_.common.TrainingTaxRate;
  state_.quarter = QuarterOf(state_.common.PayDate);
}

bool PayrollRun::CheckEntries() {
  plan_ = CheckRun(state_.common, *files_, platform_.clock.Today());
  state_.counts = plan_.counts;
  state_.new_tax_year = plan_.new_tax_year;
  CheckRunOutputs(state_.common, platform_.handover_file, plan_.run_problems);
  if (!plan_.ok()) return false;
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
  for (const std::string& line : OrderFormLines(state_.common, platform_.clock.Today()))
    report_.PrintLineNoMargin(line);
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

void PayrollRun::PrepareFiles() {
  ShowProgressScreen();
  // A new tax year: the year to date starts blank and the accumulators at
  // zero. Only the work copy is blanked now; the commit stores the blank
  // records with the run's pay and creates .TAX, so that a clerk who
  // refuses at the confirmation, where the new year is said, loses nothing.
  state_.new_tax_year = !files_->Exists(CompanyFile::kTaxAccumulator);
  // The index is taken from the fresh work copy, so that it always matches
  // the records the passes read.
  state_.index = EmployeeIndex(EmployeeNumbers(PrepareWorkCopies(false)));
}

RecordStore PayrollRun::PrepareWorkCopies(bool with_zeroed_deductions) {
  // The masters' records as the work files' first records, each file
  // written with one call; the records after them stay.
  RecordStore work =
      ReadStartingRecords(*files_, state_.counts.employee_count, state_.new_tax_year,
                          with_zeroed_deductions ? plan_.zeroed_deductions : std::vector<long>{});
  WriteWorkCopies(*files_, work);
  return work;
}

void PayrollRun::WorkOutFigures() {
  // Everything the pages print and the commit stores, from the pay the
  // check worked out, before anything is printed. Blank deduction singles
  // are stored as 0 with the run's pay: the work copy of the cheque pass
  // takes them (PrepareWorkCopies after the reports); the register pass,
  // like the check before it, sees the record as stored.
  state_.period = WorkOutPeriod(state_.common, *files_, plan_, platform_.clock.Today());
  std::vector<bool> paid(static_cast<std::size_t>(state_.counts.employee_count), false);
  RunTotals so_far = plan_.opening;
  company_so_far_.clear();
  for (const EntryPay& e : plan_.entries) {
    paid[static_cast<std::size_t>(e.employee_record - 1)] = true;
    AddPayToRunTotals(so_far, e.pay.employee, e.pay.result, state_.quarter);
    company_so_far_.emplace_back(so_far.current.gross_pay, so_far.current.net_pay);
  }
  state_.inactive_count = std::count(paid.begin(), paid.end(), false);
}

void PayrollRun::ShowEntry(const EntryPay& e) {
  Screen& s = platform_.screen;
  const EmployeeRecord& emp = e.pay.employee;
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
  const auto& [company_gross, company_net] = company_so_far_.at(k);
  const auto show = [&](int row, std::string_view picture, double value) {
    s.Locate(row, 34);
    progress_text_.clear();
    AppendPicture(progress_text_, picture, {value});
    s.Print(progress_text_);
  };
  show(10, " ########,.##", e.pay.result.gross_pay);
  show(11, " ########,.##", e.pay.result.net_pay);
  show(12, "#########,.##", company_gross);
  show(13, "#########,.##", company_net);
}

void PayrollRun::CheckSameAsPlan(const EntryPay& e, std::size_t k) {
  // The passes must pay exactly what the check worked out: anything else
  // means a file changed under the run.
  if (!e.problems.empty())
    throw PayrollError(err::kBadFileData, e.problems.front() +
                                              "; a company file was changed during the run");
  // The plan's own entry, which the pass found as planned, agrees at once.
  if (k < plan_.entries.size() && &plan_.entries[k] == &e) return;
  if (k >= plan_.entries.size() || !(plan_.entries[k].pay.result == e.pay.result) ||
      plan_.entries[k].employee_record != e.employee_record) {
    throw PayrollError(err::kBadFileData,
                       EntryName(plan_.input(e.pass), e.record_number) +
                           ": the pay differs from the one worked out at the start of the run; "
                           "a company file was changed during the run");
  }
}

RecordStore PayrollRun::WalkWorkCopies(const EntryWalk& walk) {
  RecordStore store = ReadWorkCopies(*files_, state_.counts.employee_count);
  EntryWalk checked = walk;
  checked.entry = [&](const EntryPay& e, std::size_t k) {
    CheckSameAsPlan(e, k);
    walk.entry(e, k);
  };
  WalkEntries(state_.common, state_.index, store, plan_, state_.quarter, checked);
  return store;
}

void PayrollRun::PrintRegister() {
  Screen& s = platform_.screen;
  report_.Print(state_.common.CompressedPitch);
  EntryWalk work;
  work.start_pass = [&](Pass pass) {
    UseNormal(s, state_.colors, true);
    s.Locate(16, 25);
    s.Print(pass == Pass::kPrepay ? "Processing PREPAY data... " : "Processing PAYROLL data...");
    UseNormal(s, state_.colors);
    register_.StartPass(pass, static_cast<long>(state_.counts.voucher_number),
                        state_.counts.prepaid_count, plan_.input(pass).VoidEntries());
  };
  work.entry = [&](const EntryPay& e, std::size_t k) {
    ShowEntry(e);
    register_.PageHeader(report_, state_.common);
    register_.PrintEntry(report_, {e.pay.employee, e.entry, e.pay.result, e.ytd_after},
                         state_.quarter);
    ShowPay(e, k);
    register_.FinishEntry(report_);
  };
  work.end_pass = [&](Pass) { register_.EndPass(report_); };
  WalkWorkCopies(work);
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
  PrepareWorkCopies(true);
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
  if (state_.new_tax_year) {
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

  // From here until the commit journal is on disk a Ctrl-C would leave
  // cheques printed and their pay not stored: it waits for the journal
  // (CommitRun), and the run then stops, its update left to the next start.
  HoldInterrupt(interrupted::kNothingStored, [this] { ShowStopNotice(); });

  cheque_.Open();
  // The forms take the numbers after the one before the first cheque, and
  // never one at or below the last number put on a form: the check refused
  // such a first cheque; a run without cheques goes on after it, so that
  // its alignment tests cannot use a number again.
  cheque_number_ = ChequeNumberBeforeRun(state_.common, plan_);
  voucher_ = static_cast<long>(state_.counts.voucher_number);
  // From here the hand-over file always names the last form used.
  HandOverChequeNumber();
  AlignmentDialogue(s, keys_, state_.colors, cheque_, state_.common.ChequeStock,
                    cheque_number_, state_.counts.payroll_count, [this] { FormUsed(); });
  return true;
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
  history_.emplace(*files_);
  EntryWalk work;
  work.entry = [&](const EntryPay& e, std::size_t) {
    NoticeHeldInterrupt();
    if (e.pass != Pass::kPayroll) return;
    const ChequeEntry cheque{e.entry, e.pay.employee, e.ytd_after, e.pay.result};
    PrintPayCheque(state_.common, cheque, cheque_number_, voucher_, cheque_,
                   [this](long voucher, std::string_view bytes) { HoldChequeRecord(voucher, bytes); },
                   [this] { FormUsed(); });
  };
  // The work copies as the cheque pass leaves them: the commit stores them.
  WriteWorkCopies(*files_, WalkWorkCopies(work));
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

void PayrollRun::PrepareCommit() {
  // The commit stores the period the pages were printed from. The files it
  // was worked out from must still hold what they held then: one changed or
  // damaged since stops the run here, before any cheque.
  const Period now = WorkOutPeriod(state_.common, *files_, plan_, platform_.clock.Today());
  const auto changed = [&](CompanyFile f) {
    throw PayrollError(err::kBadFileData, files_->FileName(f) + " was changed during the run");
  };
  if (now.tax_record != state_.period.tax_record) changed(CompanyFile::kTaxAccumulator);
  if (now.department_history != state_.period.department_history)
    changed(CompanyFile::kDepartment);
}

void PayrollRun::Commit() {
  cheque_.Close();
  // The last form used; with none, the number before this run's first (or
  // the last one put on a form, when that is higher): never lower than the
  // last cheque number noted for the company.
  CommitRun(*files_, CommitOf(state_.period, plan_, voucher_, cheque_number_));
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
