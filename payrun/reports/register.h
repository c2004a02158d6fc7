// The earnings register: the first printed output of a payroll run.
//
// The register prints an entry of 11 or 12 lines for every pay input entry,
// the pre-paid file first (PREPAY pass) and the payroll file second
// (PAYROLL pass), on the report printer (compressed pitch, which the driver
// sends before the PREPAY pass). Five entries fill a page; every page
// starts with a header. (The net-pay list of the register entries is the
// period's, period.h.)
//
// As every page of the run, it is figures, then lines, then printing: the
// run totals are added up from the pay results before anything is printed
// (AddPayToRunTotals), an entry's lines are a function of its pay
// (AddRegisterEntryLines), and EarningsRegister only prints them, numbering
// the vouchers and breaking the pages. The driver calls, once per run and
// per entry, in this order:
//
//   EarningsRegister reg;
//   for pass in kPasses:
//     reg.StartPass(pass, voucher_number, prepaid_count, void_entries);
//     for every entry of the pass:
//       reg.PageHeader(printer, common);        // only when a page is due
//       reg.PrintEntry(printer, {employee, entry, pay, ytd});
//       (progress display)
//       reg.FinishEntry(printer);
//     reg.EndPass(printer);
//   reg.EndRegister(printer, common);
//
// `employee` is of the employee master record as in force for the pay (as
// loaded does as well: the register reads only fields the pay computation
// leaves alone, and takes the rest from the entry and the pay result).
// Every line starts with the printer's margin (ReportMargin),
// except the empty ones, which the printer sends without it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/company.h"
#include "files/emp.h"
#include "frame/common.h"
#include "frame/errors.h"
#include "frame/line_parts.h"
#include "frame/printer.h"
#include "payrun/pay/frequency.h"
#include "payrun/pay/gross_to_net.h"
#include "payrun/pay/pay_result.h"
#include "payrun/reports/employee_figures.h"
#include "payrun/reports/entry_figures.h"
#include "payrun/reports/pass.h"
#include "payrun/reports/run_totals.h"
#include "payrun/reports/ytd_figures.h"

namespace payroll {

inline constexpr int kEntriesPerRegisterPage = 5;

// ---------------------------------------------------------------- pieces of lines

// "     PRE PAID EARNINGS REGISTER" or "     CURRENT EARNINGS REGISTER ".
std::string_view RegisterTitle(Pass pass);

// Added to `out`: the trimmed FirstName, " ", MiddleInitial, " ", the
// trimmed LastName and blanks up to 28 characters.
void AppendNamePart(std::string& out, const EmployeeFigures& employee);

// Added to `out`: the trimmed Street, "  ", the trimmed City, ", ", State,
// "  ", Zip and blanks up to 63 characters.
void AppendAddressPart(std::string& out, const EmployeeFigures& employee);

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
long StartingVoucher(Pass pass, long voucher_number, long prepaid_count, long void_entries);

// ---------------------------------------------------------------- figures

// Adds one register entry into the run totals: nothing for a contractor
// (ContractorFlag "1"); otherwise the current-run group, the company
// quarter-to-date and year-to-date groups and the FUTA wages of `quarter`
// (1 to 4) and of the year. Tips and meals are those of the pay input
// (PayResult::tips, meals). Throws PayrollError(err::kInternal) for a
// quarter outside 1 to 4, before adding anything.
void AddPayToRunTotals(RunTotals& totals, const EmployeeFigures& employee, const PayResult& pay,
                       int quarter);

// ---------------------------------------------------------------- lines

// Adds the lines of a page header to `lines`: an empty line, the title
// line, the three address lines, an empty line and the 131 hyphens.
void AddRegisterHeaderLines(LineBlock& lines, Pass pass, const CommonBlock& common);

// Added to `out`: "  VOUCHER NUMBER: " and the voucher number, or "VOID"
// for none.
void AppendVoucherText(std::string& out, std::optional<long> voucher);

// One register entry as its pay was worked out.
struct RegisterEntry {
  const EmployeeFigures& employee;  // as in force for this pay
  const EntryFigures& entry;
  const PayResult& pay;
  const YtdFigures& ytd;  // the year to date after this pay, of its quarter
};

// Entry lines 1 to 11: an empty line; employee number, name, address and
// pay frequency; department, SSN, status, exemptions, the two pay rates in
// force for this pay (PayResult::pay_rate_1/2) with their type words, and
// the voucher text; the column heading; the hours of both slots; this pay;
// the quarter to date; the year to date, whose line also holds line 9
// unless the year-to-date meals are not zero (line 9 is then an empty line
// of its own); the balances of deductions 3 and 4, or two empty lines. A
// void prints the department of the entry (LoadedEntry::void_department).
// The lines are added to `lines`; when they cannot be made, it throws, and
// `lines` may hold a part of them.
void AddRegisterEntryLines(LineBlock& lines, const RegisterEntry& entry, std::string_view voucher);

// ---------------------------------------------------------------- printing

class EarningsRegister {
 public:
  // Sets the voucher counter (StartingVoucher) and starts the pass on a new
  // page (entries on page 0).
  void StartPass(Pass pass, long voucher_number, long prepaid_count, long void_entries);

  // The page header, printed only when entries on page is 0: its first two
  // lines again whenever either did not go out (the printer was off line),
  // then the rest of it.
  void PageHeader(Printer& printer, const CommonBlock& common);

  // Entry lines 1 to 11 (AddRegisterEntryLines) with the next voucher number;
  // a void of the PREPAY pass takes none and prints "VOID". Entries on page
  // go up by 1. Nothing is printed or counted for an entry whose lines
  // cannot be made.
  void PrintEntry(Printer& printer, const RegisterEntry& entry);

  // After the entry's lines: entry line 12 (131 hyphens) and, when the
  // page holds 5 entries, a form feed.
  void FinishEntry(Printer& printer);

  // A form feed when the page holds entries; a pass without entries prints
  // nothing.
  void EndPass(Printer& printer);

  // After the PAYROLL pass: NormalPitch with no line end.
  void EndRegister(Printer& printer, const CommonBlock& common);

  int entries_on_page() const { return entries_on_page_; }
  // The last voucher number shown in the current pass.
  long voucher_counter() const { return voucher_counter_; }

 private:
  Pass pass_ = Pass::kPrepay;
  int entries_on_page_ = 0;
  long voucher_counter_ = 0;
  LineBlock lines_;  // the lines of the header or the entry being printed
  std::string voucher_text_;
};

}  // namespace payroll
