// The general-ledger posting summary of a payroll run and the general-ledger
// file "000001.GL".
//
// Both carry the period's postings for the company's books, from the
// current-run totals (employees whose ContractorFlag is not "1") and the
// employer FICA of the totals page. The summary is printed on the lower part
// of the deposit instruction page, from line 44, and ends that page with the
// page footer; then the report printer is closed. The file's content is made
// then, and the run writes it in its commit, so that a run that stores
// nothing leaves the last confirmed run's file as it was.
//
// The file's name holds no account number: every run of any company
// replaces the same file. It holds 13 lines, each an amount through
// "########.##" (11 characters) and CR LF: gross pay, federal withholding,
// employer FICA, employee FICA, employer FUTA, state withholding, state
// disability, state unemployment, deductions 1 to 4, net check.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frame/common.h"
#include "frame/printer.h"
#include "payrun/reports/run_totals.h"

namespace payroll {

struct LedgerAmounts {
  double gross_wages = 0;          // gross pay less meals and tips (summary only)
  double gross_pay = 0;            // (file only)
  double federal_withholding = 0;
  double employer_fica = 0;
  double employee_fica = 0;
  double employer_futa = 0;        // 0.008 x FUTA wages
  double state_withholding = 0;
  double state_unemployment = 0;   // (SuiRate + TrainingTaxRate) x SUI wages
  double state_disability = 0;
  std::array<double, 4> deductions{};
  double net_check = 0;
};

// The postings of a run; employer_fica as EmployerFica (totals.h) gives it.
LedgerAmounts LedgerAmountsOf(const CommonBlock& common, const RunTotals& totals,
                              double employer_fica);

// The summary's 13 lines, printed without any margin (empty lines are
// empty texts); the page footer follows them.
void AddLedgerSummaryLines(LineBlock& lines, const CommonBlock& common, const LedgerAmounts& a);

// The summary and the page footer (totals.h), which ends the page.
void PrintLedgerSummary(Printer& printer, const CommonBlock& common, const LedgerAmounts& a);

// The content of the general-ledger file. Throws PayrollError
// (err::kBadInput) for an amount that does not fit its 11 characters, which
// would leave the file unreadable for the books.
std::string LedgerFileContents(const LedgerAmounts& a);

// The ledger step of a run: the summary with the page footer, the report
// printer closed. Returns the content of "000001.GL", which is formatted
// before anything is printed (LedgerFileContents).
std::string PrintLedgerStep(Printer& printer, const CommonBlock& common, const LedgerAmounts& a);

}  // namespace payroll
