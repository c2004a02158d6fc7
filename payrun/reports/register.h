// The earnings register: the first printed output of a payroll run.
//
// In the register pass the driver visits every pay input entry, the pre-paid
// file first (PREPAY pass) and the payroll file second (PAYROLL pass), and
// for each one the register prints an entry of 11 or 12 lines on the report
// printer (compressed pitch, which the driver sends before the PREPAY pass),
// and adds the pay into the run totals (the net-pay list of the register
// entries is the period's, period.h). Five entries fill a page; every page
// starts with a header.
//
// The driver calls, once per run and per entry, in this order:
//
//   EarningsRegister reg;
//   for pass in {kPrepay, kPayroll}:
//     reg.StartPass(pass, voucher_number, prepaid_count, void_entries);
//     for every entry of the pass:
//       reg.PageHeader(printer, trap, common);            // only when a page is due
//       ComputedPay pay = ComputePay(...);
//       reg.PrintLines1To3(printer, employee, entry, pay.result);
//       (PAYROLL pass: the employee master update)
//       reg.PrintLines4To5(printer, entry);
//       ytd = UpdateYearToDate(ytd, pay.result, quarter);
//       reg.PrintLines6To11(printer, employee, entry, pay.result, ytd, quarter, totals);
//       (department table, progress display, year-to-date work record)
//       reg.FinishEntry(printer);
//     reg.EndPass(printer);
//   reg.EndRegister(printer, common);
//
// `employee` is the employee master record as loaded for the entry (a
// ComputedPay::employee does as well: the register reads only fields the
// pay computation leaves alone, and takes the rest from the entry and the
// pay result). Every line starts with the printer's margin (ReportMargin),
// except the empty ones, which the printer sends without it.
#pragma once

#include <string>
#include <string_view>

#include "files/company.h"
#include "files/emp.h"
#include "files/ytd.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/printer.h"
#include "payrun/pay/frequency.h"
#include "payrun/pay/pay_result.h"
#include "payrun/pay/pr_check.h"
#include "payrun/reports/run_totals.h"

namespace payroll {

// The two passes of a run; the value is the pass digit of the net-pay list.
enum class RegisterPass : int { kPayroll = 1, kPrepay = 2 };

inline constexpr int kEntriesPerRegisterPage = 5;

// ---------------------------------------------------------------- pieces of lines

// "     PRE PAID EARNINGS REGISTER" or "     CURRENT EARNINGS REGISTER ".
std::string_view RegisterTitle(RegisterPass pass);

// The trimmed FirstName, " ", MiddleInitial, " ", the trimmed LastName and
// blanks up to 28 characters.
std::string NamePart(const EmployeeRecord& employee);

// The trimmed Street, "  ", the trimmed City, ", ", State, "  ", Zip and
// blanks up to 63 characters.
std::string AddressPart(const EmployeeRecord& employee);

// "WEEKLY      ", "BI-WEEKLY   ", "SEMI-MONTHLY", "MONTHLY     ",
// "ANNUALLY    "; a daily pay has no word (the empty text).
std::string_view FrequencyWord(Frequency frequency);

// "   SINGLE-", "  MARRIED-", "     HEAD-" for MaritalStatus S, M, H;
// nothing for any other code.
std::string_view StatusWord(std::string_view marital_status);

// Exemptions as two digits: a whole number from 0 to 9 (a blank field is 0)
// prints "0" and its digit; anything else prints the two stored characters.
std::string ExemptionsText(std::string_view exemptions);

// " SAL  " for RateType1 "S", else " HRLY ".
std::string_view RateType1Word(std::string_view rate_type_1);
// " SAL   " for RateType2 "S", " HRLY  " for "H", else " UNION ".
std::string_view RateType2Word(std::string_view rate_type_2);

// The voucher counter at the start of a pass. PREPAY: the last voucher
// number (control record 4) less the prepaid count plus the void entries of
// the pre-paid file, so that the pre-paid vouchers end at the stored number.
// PAYROLL: the last voucher number; the payroll vouchers continue from it.
long StartingVoucher(RegisterPass pass, long voucher_number, long prepaid_count,
                     long void_entries);

// Adds one register entry into the run totals: nothing for a contractor
// (ContractorFlag "1"); otherwise the current-run group, the company
// quarter-to-date and year-to-date groups and the FUTA wages of `quarter`
// (1 to 4) and of the year. Tips and meals are those of the pay input
// (PayResult::tips, meals). Throws PayrollError(err::kInternal) for a
// quarter outside 1 to 4, before adding anything.
void AddPayToRunTotals(RunTotals& totals, const EmployeeRecord& employee, const PayResult& pay,
                       int quarter);

// ---------------------------------------------------------------- the register

class EarningsRegister {
 public:
  // Sets the voucher counter (StartingVoucher) and starts the pass on a new
  // page (entries on page 0).
  void StartPass(RegisterPass pass, long voucher_number, long prepaid_count, long void_entries);

  // The page header, printed only when entries on page is 0: the last error
  // is reset, an empty line and the title line are printed, and when a
  // printer error was recorded meanwhile the header starts again; then the
  // three address lines, an empty line and the 131 hyphens.
  void PageHeader(Printer& printer, ErrorTrap& trap, const CommonBlock& common);

  // Entry lines 1 to 3: an empty line; employee number, name, address and
  // pay frequency; department, SSN, status, exemptions, the two pay rates in
  // force for this pay (PayResult::pay_rate_1/2) with their type words, and
  // the voucher text. The voucher counter goes up by 1 for every entry but a
  // void of the PREPAY pass, which prints "VOID" instead of a number. A void
  // prints the department of the entry (LoadedEntry::void_department).
  void PrintLines1To3(Printer& printer, const EmployeeRecord& employee, const LoadedEntry& entry,
                      const PayResult& pay);

  // Entry line 4 (the column heading) and line 5 (the hours of both slots).
  void PrintLines4To5(Printer& printer, const LoadedEntry& entry);

  // Entry lines 6 to 11, then the accumulation: entries on page goes up by 1
  // and the pay is added into `totals` (AddPayToRunTotals). `ytd` is the
  // year-to-date record after this pay's update; `quarter` (1 to 4) the
  // quarter of the pay date. The department table is not touched here.
  // Throws PayrollError(err::kInternal) for a quarter outside 1 to 4 before
  // printing anything.
  void PrintLines6To11(Printer& printer, const EmployeeRecord& employee, const LoadedEntry& entry,
                       const PayResult& pay, const YtdRecord& ytd, int quarter,
                       RunTotals& totals);

  // After the driver has written the year-to-date work record: entry line
  // 12 (131 hyphens) and, when the page holds 5 entries, a form feed.
  void FinishEntry(Printer& printer);

  // A form feed when the page holds entries; a pass without entries prints
  // nothing.
  void EndPass(Printer& printer);

  // After the PAYROLL pass: NormalPitch with no line end.
  void EndRegister(Printer& printer, const CommonBlock& common);

  RegisterPass pass() const { return pass_; }
  int entries_on_page() const { return entries_on_page_; }
  // The last voucher number shown in the current pass.
  long voucher_counter() const { return voucher_counter_; }

 private:
  RegisterPass pass_ = RegisterPass::kPrepay;
  int entries_on_page_ = 0;
  long voucher_counter_ = 0;
};

}  // namespace payroll
