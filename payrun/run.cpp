#include "payrun/run.h"

#include <algorithm>
#include <ostream>

#include "files/emp.h"
#include "files/last_cheque.h"
#include "files/record_file.h"
#include "files/ytd.h"
#include "frame/numbers.h"
#include "frame/text.h"
#include "payrun/commit_journal.h"
#include "payrun/opening.h"
#include "payrun/reports/cheques.h"

namespace payroll {

namespace {

const std::string& BoxTop() {
  static const std::string s = Utf8ToCp437("┌─────────────────────────┐");
  return s;
}
const std::string& BoxBottom() {
  static const std::string s = Utf8ToCp437("└─────────────────────────┘");
  return s;
}
std::string BoxLine(std::string_view inner) {
  return Utf8ToCp437("│") + std::string(inner) + Utf8ToCp437("│");
}

// The two digits of the year after the tax year: "90".
std::string NextYearDigits() {
  return ZeroPad((std::stol(std::string(TaxYear)) + 1) % 100, 2);
}

// The employee and year-to-date work files as a pass reads and writes them.
class WorkFileStore : public EntryStore {
 public:
  explicit WorkFileStore(const CompanyFiles& files)
      : emp_(files.Open(CompanyFile::kEmployeeWork)), ytd_(files.Open(CompanyFile::kYtdWork)) {}
  EmployeeRecord ReadEmployee(long n) override { return DecodeEmployee(emp_.Read(n)); }
  YtdRecord ReadYtd(long n) override { return DecodeYtd(ytd_.Read(n)); }
  void WriteEmployee(long n, const EmployeeRecord& rec) override { emp_.Write(n, Encode(rec)); }
  void WriteYtd(long n, const YtdRecord& rec) override { ytd_.Write(n, Encode(rec)); }
  void Close() {
    emp_.Close();
    ytd_.Close();
  }

 private:
  RecordFile emp_;
  RecordFile ytd_;
};

RegisterPass RegisterPassOf(int pass) {
  return pass == kPrepayPass ? RegisterPass::kPrepay : RegisterPass::kPayroll;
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
      trap_(platform_.screen, platform_.keys, ColorsFor(common.ColourFlag)),
      report_(platform_.printers, trap_, common.ReportPrinterDevice, kReportPrinterWidth),
      cheque_(platform_.printers, trap_, common.ChequePrinterDevice, kChequePrinterWidth) {
  state_.common = std::move(common);
  state_.colors = ColorsFor(state_.common.ColourFlag);
}

PayrollRun::~PayrollRun() = default;

int PayrollRun::Run() {
  StartUp();
  if (FinishInterruptedRun()) return ChainBack();
  if (!CheckEntries()) return RefuseRun();
  if (state_.common.PayDate.substr(0, 2) > "10") YearEndReminder();
  PrepareFiles();
  OpenRunTotals();
  report_.Print(state_.common.CompressedPitch);
  pages_.LoadDepartmentTable(state_, *io_);
  RegisterPass(kPrepayPass);
  RegisterPass(kPayrollPass);
  AfterRegister();
  PrepareCommit();
  if (!Confirm()) {
    // Fresh copies of the masters again: the new tax year's blank records
    // and the zero deductions were never stored.
    files_->RefreshWorkFiles(state_.counts.employee_count);
    HandBackUnusedChequeNumber();
    CloseAll();
    return ChainBack();
  }
  ChequePass(kPrepayPass);
  ChequePass(kPayrollPass);
  Commit();
  return ChainBack();
}

std::vector<std::vector<std::string>> RefusalScreens(const Problems& problems, std::size_t rows,
                                                     std::size_t width) {
  std::vector<std::vector<std::string>> screens(1);
  for (const std::string& problem : problems) {
    // The problem in lines broken at blanks; a word longer than a line is cut.
    std::vector<std::string> lines;
    std::string rest = problem;
    std::string indent;
    while (!rest.empty()) {
      const std::size_t room = width - indent.size();
      std::size_t cut = rest.size();
      if (cut > room) {
        cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut == 0) cut = room;
      }
      lines.push_back(indent + rest.substr(0, cut));
      rest.erase(0, cut);
      while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      indent = "  ";
    }
    if (screens.back().size() + lines.size() > rows && !screens.back().empty())
      screens.emplace_back();
    for (std::string& line : lines) {
      if (screens.back().size() == rows) screens.emplace_back();
      screens.back().push_back(std::move(line));
    }
  }
  return screens;
}

namespace {

// The refusal screen: the heading on row 2, the problems from row 4, the
// prompt on row 24.
constexpr int kRefusalFirstRow = 4;
constexpr std::size_t kRefusalRows = 19;
constexpr std::size_t kRefusalWidth = 78;

}  // namespace

int PayrollRun::RefuseRun() {
  const Problems problems = plan_.AllProblems();
  const auto screens = RefusalScreens(problems, kRefusalRows, kRefusalWidth);
  Screen& s = platform_.screen;
  for (std::size_t n = 0; n < screens.size(); ++n) {
    s.Clear();
    s.ShowCursor(false);
    UseHighlight(s, state_.colors);
    s.Locate(2, 1);
    s.Print("PAYROLL NOT PROCESSED - NOTHING HAS BEEN PRINTED OR STORED.");
    UseNormal(s, state_.colors);
    int row = kRefusalFirstRow;
    for (const std::string& line : screens[n]) {
      s.Locate(row++, 1);
      s.Print(line);
    }
    s.Locate(24, 1);
    UseHighlight(s, state_.colors);
    if (n + 1 < screens.size()) {
      s.Print("PRESS ANY KEY FOR THE NEXT SCREEN (" + std::to_string(n + 1) + " OF " +
              std::to_string(screens.size()) + ")");
    } else {
      s.Print("PRESS ANY KEY TO RETURN TO THE MENU");
    }
    UseNormal(s, state_.colors);
    platform_.keys.ReadKey();
  }
  // Seen and dismissed: the problems go to the log on a clear screen, each
  // on a line of its own from the bottom row up, so that they stay in view
  // above what the menu shows next.
  s.Clear();
  s.Locate(25, 1);
  for (const std::string& p : problems) platform_.err << "payrun: run refused: " << p << "\n";
  HandBackUnusedChequeNumber();
  CloseAll();
  return ChainBack(kExitRefused);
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
  io_ = std::make_unique<RunIo>(RunIo{platform_.screen, platform_.keys, platform_.clock, trap_,
                                      report_, cheque_, *files_});
  state_.sui_rate = state_.common.SuiRate + state_.common.TrainingTaxRate;
  state_.quarter = QuarterOf(state_.common.PayDate);
}

bool PayrollRun::CheckEntries() {
  plan_ = PlanRun(state_.common, *files_);
  state_.counts = plan_.counts;
  state_.new_tax_year = plan_.new_tax_year;
  pages_.Check(state_, *io_, plan_);
  if (!platform_.handover_file.empty()) {
    if (std::optional<std::string> p = HandOverWriteProblem(platform_.handover_file))
      plan_.run_problems.push_back(*p);
  }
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
  ShowCentred(s, 1, BoxTop());
  ShowCentred(s, 2, BoxLine("  * I M P O R T A N T *  "));
  ShowCentred(s, 3, BoxBottom());
  UseNormal(s, state_.colors);
  s.Locate(7, 5);
  s.Print("YEAR END IS APPROACHING.  IF YOU NEED TO UPDATE YOUR SOFTWARE FOR 19" +
          NextYearDigits() + ",");
  s.Locate(9, 5);
  s.Print("OR ORDER DE-3B'S, 1099'S, W-2'S, PRESS P TO PRINT AN ORDER FORM OR");
  s.Locate(11, 5);
  s.Print("ANY OTHER KEY TO CONTINUE.  THANK YOU FOR USING WAGEMARK (TM).");
  const std::string key = platform_.keys.ReadKey();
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
  ShowCentred(s, 1, BoxTop());
  ShowCentred(s, 2, BoxLine("   PROCESSING PAYROLL    "));
  ShowCentred(s, 3, BoxBottom());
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
  const long count = state_.counts.employee_count;
  ShowProgressScreen();
  trap_.ResetLastError();
  if (!files_->Exists(CompanyFile::kTaxAccumulator)) trap_.Report(err::kFileNotFound);
  // A new tax year: the year to date starts blank and the accumulators at
  // zero. Only the work copy is blanked now; the commit stores the blank
  // records with the run's pay and creates .TAX, so that a clerk who
  // refuses at the confirmation, where the new year is said, loses nothing.
  state_.new_tax_year = trap_.last_error() == err::kFileNotFound;
  PrepareWorkCopies();
  // The index is taken from the fresh work copy, so that it always matches
  // the records the passes read.
  std::vector<std::string> numbers;
  if (count > 0) {
    const RecordFile work = files_->Open(CompanyFile::kEmployeeWork);
    for (long n = 1; n <= count; ++n) numbers.push_back(DecodeEmployee(work.Read(n)).EmployeeNumber);
  }
  state_.index = EmployeeIndex(std::move(numbers));
  state_.paid_this_run.assign(static_cast<std::size_t>(count), false);
}

void PayrollRun::PrepareWorkCopies() {
  const long count = state_.counts.employee_count;
  files_->RefreshWorkFiles(count);
  if (!state_.new_tax_year && zeroed_deductions_.empty()) return;
  RecordFile ytd = files_->Open(CompanyFile::kYtdWork);
  if (state_.new_tax_year) {
    const std::string blank(YtdRecord::kLength, ' ');
    for (long n = 1; n <= count; ++n) ytd.Write(n, blank);
  }
  for (const auto& [n, bytes] : zeroed_deductions_) ytd.Write(n, bytes);
}

void PayrollRun::OpenRunTotals() {
  const long count = state_.counts.employee_count;
  zeroed_deductions_.clear();
  if (count == 0) return;
  const RecordFile emp = files_->Open(CompanyFile::kEmployee, RecordFile::Access::kReadOnly);
  // The year-to-date records as the run starts from them: the fresh work
  // copy holds them (blank in a new tax year).
  const RecordFile ytd_file = files_->Open(CompanyFile::kYtdWork, RecordFile::Access::kReadOnly);
  for (long n = 1; n <= count; ++n) {
    const EmployeeRecord employee = DecodeEmployee(emp.Read(n));
    const std::string bytes = ytd_file.Read(n);
    if (employee.ContractorFlag == "1") continue;
    YtdRecord ytd = DecodeYtd(bytes);
    if (HasBlankDeductions(bytes)) {
      // Stored with the run's pay: the work copy of the cheque pass takes
      // them (PrepareWorkCopies after the reports); the register pass, like
      // the check before it, sees the record as stored.
      ZeroDeductions(ytd);
      zeroed_deductions_.emplace_back(n, Encode(ytd));
    }
    AddOpeningFigures(state_.totals, ytd, state_.quarter);
  }
}

void PayrollRun::ShowEntry(const EntryPay& e) {
  Screen& s = platform_.screen;
  const EmployeeRecord& emp = e.pay.employee;
  s.Locate(9, 34);
  s.Print(emp.EmployeeNumber + " - " + TrimRight(emp.FirstName) + " " + emp.MiddleInitial + " " +
          TrimRight(emp.LastName) + std::string(15, ' '));
}

void PayrollRun::CheckSameAsPlan(const EntryPay& e, std::size_t k) {
  // The passes must pay exactly what the check worked out: anything else
  // means a file changed under the run.
  if (!e.problems.empty())
    throw PayrollError(err::kBadFileData, e.problems.front() +
                                              "; a company file was changed during the run");
  if (k >= plan_.entries.size() || !(plan_.entries[k].pay.result == e.pay.result) ||
      plan_.entries[k].employee_record != e.employee_record) {
    const PassInput& in = plan_.inputs[e.pass == kPrepayPass ? 0 : 1];
    throw PayrollError(err::kBadFileData,
                       EntryName(in, e.record_number) +
                           ": the pay differs from the one worked out at the start of the run; "
                           "a company file was changed during the run");
  }
}

void PayrollRun::RegisterPass(int pass) {
  state_.pass = pass;
  Screen& s = platform_.screen;
  UseNormal(s, state_.colors, true);
  s.Locate(16, 25);
  s.Print(pass == kPrepayPass ? "Processing PREPAY data... " : "Processing PAYROLL data...");
  UseNormal(s, state_.colors);

  const PassInput& input = plan_.inputs[pass == kPrepayPass ? 0 : 1];
  WorkFileStore store(*files_);
  register_.StartPass(RegisterPassOf(pass), static_cast<long>(state_.counts.voucher_number),
                      state_.counts.prepaid_count, input.VoidEntries());
  std::size_t k = pass == kPrepayPass ? 0 : plan_.inputs[0].order.size();
  for (long record : input.order) {
    const EntryPay e = ComputeEntry(state_.common, state_.index, store, input, record, state_.quarter);
    CheckSameAsPlan(e, k++);
    state_.paid_this_run[static_cast<std::size_t>(e.employee_record - 1)] = true;
    ShowEntry(e);
    const EmployeeRecord& employee = e.pay.employee;
    const PayResult& pay = e.pay.result;
    register_.PageHeader(report_, trap_, state_.common);
    register_.PrintLines1To3(report_, employee, e.entry, pay);
    if (pass == kPayrollPass && pay.master_changed) store.WriteEmployee(e.employee_record, e.stored_after);
    register_.PrintLines4To5(report_, e.entry);
    register_.PrintLines6To11(report_, employee, e.entry, pay, e.ytd_after, state_.quarter,
                              state_.totals);
    pages_.AddToDepartmentTable(state_, *io_, employee.Department, pay);
    s.Locate(10, 34);
    s.Print(Picture(" ########,.##", {pay.gross_pay}));
    s.Locate(11, 34);
    s.Print(Picture(" ########,.##", {pay.net_pay}));
    s.Locate(12, 34);
    s.Print(Picture("#########,.##", {state_.totals.current.gross_pay}));
    s.Locate(13, 34);
    s.Print(Picture("#########,.##", {state_.totals.current.net_pay}));
    store.WriteYtd(e.employee_record, e.ytd_after);
    register_.FinishEntry(report_);
  }
  store.Close();
  register_.EndPass(report_);
}

void PayrollRun::AfterRegister() {
  register_.EndRegister(report_, state_.common);
  state_.inactive_count = 0;
  for (bool paid : state_.paid_this_run)
    if (!paid) ++state_.inactive_count;
  pages_.DepartmentalRegister(state_, *io_);
  Screen& s = platform_.screen;
  UseNormal(s, state_.colors, true);
  s.Locate(16, 25);
  s.Print("    Processing TOTALS page...        ");
  UseNormal(s, state_.colors);
  // In a new tax year the accumulators start from a new record, which the
  // commit stores.
  state_.tax = DecodeTaxAccumulator(
      state_.new_tax_year
          ? Encode(files_->NewTaxAccumulatorRecord())
          : files_->Open(CompanyFile::kTaxAccumulator, RecordFile::Access::kReadOnly).Read(1));
  pages_.TotalsAndDeposits(state_, *io_);
  pages_.Ledger(state_, *io_);
  report_.Close();
  PrepareWorkCopies();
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
  const std::string key = platform_.keys.ReadKey();
  s.Locate(s.row(), s.column() - 1);
  s.Print(key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 ? key : " ");
  if (key != "y" && key != "Y") return false;

  cheque_.Open();
  // The forms take the numbers after the one before the first cheque, and
  // never one at or below the last number put on a form: the check refused
  // such a first cheque; a run without cheques goes on after it, so that
  // its alignment tests cannot use a number again.
  cheque_number_ = ChequeNumberBeforeRun(state_.common, plan_);
  voucher_ = static_cast<long>(state_.counts.voucher_number);
  // From here the hand-over file always names the last form used.
  HandOverChequeNumber();
  AlignmentDialogue(s, platform_.keys, state_.colors, cheque_, state_.common.ChequeStock,
                    cheque_number_, state_.counts.payroll_count, [this] { FormUsed(); });
  return true;
}

void PayrollRun::ChequePass(int pass) {
  state_.pass = pass;
  const PassInput& input = plan_.inputs[pass == kPrepayPass ? 0 : 1];
  WorkFileStore store(*files_);
  std::size_t k = pass == kPrepayPass ? 0 : plan_.inputs[0].order.size();
  for (long record : input.order) {
    const EntryPay e = ComputeEntry(state_.common, state_.index, store, input, record, state_.quarter);
    CheckSameAsPlan(e, k++);
    if (pass == kPayrollPass) {
      const ChequeEntry cheque{e.entry, e.pay.employee, e.ytd_after, e.pay.result};
      PrintPayCheque(state_.common, cheque, cheque_number_, voucher_, cheque_, trap_, *files_,
                     [this] { FormUsed(); });
      if (e.pay.result.master_changed) store.WriteEmployee(e.employee_record, e.stored_after);
    }
    store.WriteYtd(e.employee_record, e.ytd_after);
  }
  store.Close();
}

void PayrollRun::SaveChequeNumber() {
  // The last number used goes back to the menu program at once, so that a
  // run stopped halfway never leaves a printed cheque number to be printed
  // again.
  if (!platform_.handover_file.empty()) WriteHandOver(platform_.handover_file, state_.common);
}

void PayrollRun::HandOverChequeNumber() {
  state_.common.ChequeNumber = cheque_number_;
  SaveChequeNumber();
}

void PayrollRun::FormUsed() {
  // Called as soon as a form takes its number (an alignment test, or a
  // cheque before its stub prints), not once it is printed whole: a form
  // stopped halfway is spoilt and its number must not come again. The
  // company's own note comes first: the hand-over file can be started again
  // as it was.
  WriteLastChequeNumber(*files_, static_cast<long>(ReadNumber(cheque_number_)));
  HandOverChequeNumber();
}

void PayrollRun::PrepareCommit() {
  period_ = WorkOutPeriod(state_.common, *files_, plan_, platform_.clock.Today());
}

void PayrollRun::Commit() {
  cheque_.Close();
  // The last form used; with none, the number before this run's first (or
  // the last one put on a form, when that is higher): never lower than the
  // last cheque number noted for the company.
  CommitRun(*files_, CommitOf(period_, plan_, voucher_, cheque_number_));
}

bool PayrollRun::FinishInterruptedRun() {
  // A journal that cannot be read stops the program: only support can tell
  // how far that commit went.
  const std::optional<CommitJournal> j = ReadCommitJournal(*files_);
  if (!j) return false;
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
  platform_.keys.ReadKey();
  return true;
}

void PayrollRun::CloseAll() {
  report_.Close();
  cheque_.Close();
}

int PayrollRun::ChainBack(int status_if_no_menu) {
  CloseAll();
  if (platform_.handover_file.empty()) return status_if_no_menu;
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
  PayrollRun run(std::move(block), platform, pages);
  return RunProgram("payrun", run.trap(), platform.err, [&] { return run.Run(); });
}

int RunPayrollProgram(const std::string& handover_file, RunPlatform platform, LaterPages& pages) {
  std::optional<CommonBlock> block = ReadRunBlock(handover_file, platform.err);
  if (!block) return kExitBadStart;
  return RunPayrollProgram(std::move(*block), handover_file, platform, pages);
}

}  // namespace payroll
