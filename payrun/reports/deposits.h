// Deposit requirements: the tax deposit accumulator update of a payroll run,
// the state tax deposit box and the federal deposit schedule of the totals
// page, and the deposit instruction page.
//
// Employers deposit withheld federal taxes, the state withholding and SDI,
// and the federal unemployment tax on schedules that depend on how much has
// piled up. The accumulator record (record 1 of the .TAX file) keeps those
// liabilities per quarter, month and week of the tax year. A run changes it
// exactly once, in memory, while the totals page is printed; the driver
// writes the changed record only in the commit of a confirmed run, so an
// abandoned run leaves the stored record as it was.
//
// The update is a pure function of the stored record and the run's figures
// (UpdateTaxAccumulator). The pages are printed from its result: the state
// box and the schedule on the totals page (PrintDepositSections, passed to
// PrintTotalsPage as its deposit sections), then the instruction page
// (PrintDepositInstructionPage), whose filler lines put the general-ledger
// summary that follows it on line 44 of the page.
//
// Deposit amounts on the instruction page are two-decimal texts; a negative
// amount (a run made up of voids) keeps its minus sign, and the paragraph
// conditions compare the signed value, so that a negative liability never
// reads as a deposit due.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/tax.h"
#include "frame/common.h"
#include "frame/printer.h"
#include "payrun/reports/run_totals.h"

namespace payroll {

// The run's figures the accumulator update takes.
struct DepositFigures {
  std::string pay_date;            // MM/DD/YYYY
  int quarter = 1;                 // the quarter of the pay date, 1 to 4
  double federal_liability = 0;    // employee FICA + federal tax + employer FICA
  double state_tax = 0;            // current-run SWT
  double sdi_tax = 0;              // current-run SDI
  double sui_wages = 0;            // current-run SUI wages
  double futa_wages = 0;           // current-run FUTA wages
  double year_futa_wages = 0;      // year-to-date FUTA wages, this run included
};

// The figures of a run from its totals; employer_fica as EmployerFica
// (totals.h) gives it.
DepositFigures DepositFiguresOf(const CommonBlock& common, const RunTotals& totals,
                                double employer_fica, int quarter);

// Where a pay date falls in its quarter.
struct DepositPeriod {
  int quarter = 1;     // 1 to 4
  int month = 1;       // month of the quarter, 1 to 3
  int day_offset = 0;  // days from the first day of the quarter
  int week = 1;        // 1 to 13; the 14th week (day offset 91) counts as 13
};

// The period of pay_date (MM/DD/YYYY) in the given quarter. Throws
// PayrollError(err::kBadInput) for a date that is not MM/DD/YYYY or does not
// lie in that quarter of its year.
DepositPeriod DepositPeriodOf(std::string_view pay_date, int quarter);

// The accumulator record after the run, and what the pages need to know.
struct DepositUpdate {
  TaxAccumulatorRecord record;
  DepositPeriod period;
  bool month_over_3000 = false;  // a monthly federal liability of the quarter above 3000
  std::string pay_date;          // MM/DD/YYYY
};

// The update of the accumulator record, in its order:
//   1  federal liability, SWT, SDI and SUI wages into the month (rounded)
//   3  a FUTA deposit above 100 of an earlier quarter is taken as made
//   4  the FUTA wages are seeded once, in the first quarter
//   5  federal above 3000: the three-day deposit is taken as made
//   6  SWT above 350: the state deposit is taken as made
//   7  federal liability into the week (rounded), the week's pay date
//   8  federal (rounded), SWT, SDI and FUTA wages into the undeposited sums
//   9, 10  a month below 500 is carried into the next month
//   11 month over 3000
//   12 under the monthly rule the latest month's liability is what is
//      undeposited
// "Rounded" amounts go through AddToSingle; the others are plain sums
// narrowed to single precision. Throws PayrollError(err::kBadInput) for a
// pay date DepositPeriodOf refuses and std::range_error for a sum a single
// cannot hold; the stored record is never touched.
DepositUpdate UpdateTaxAccumulator(const TaxAccumulatorRecord& stored, const DepositFigures& run);

// Lines of the totals page's deposit sections as Printer::PrintLine takes
// them (without ReportMargin; empty lines are empty texts).
// The state tax deposit box, 10 lines; sui_rate is SuiRate + TrainingTaxRate.
void AddStateDepositBoxLines(LineBlock& lines, const TaxAccumulatorRecord& rec, int quarter,
                             double sui_rate);
// The federal deposit schedule, 16 lines: 3 heading lines and 13 week rows.
// Week row 1 carries the three-day deposit with the pay date between the
// pitch strings.
void AddFederalScheduleLines(LineBlock& lines, const TaxAccumulatorRecord& rec, int quarter,
                             const CommonBlock& common);
// Both, printed with the report margin: the deposit sections of the totals
// page.
void PrintDepositSections(Printer& printer, const DepositUpdate& update, const CommonBlock& common);

// Blanks of the instruction page's own margin: the length of ReportMargin
// times 0.65, rounded to the nearest whole number, a half rounded down
// (10 gives 6, 4 gives 3).
std::string InstructionMargin(std::string_view report_margin);

// "1234.50", ".50", "0.00"; a negative amount has its "-" in front.
std::string DepositAmountText(double amount);

// The deposit instruction page up to the general-ledger summary: 43 lines,
// non-empty ones led by InstructionMargin, empty ones empty; printed as
// they are, without the report margin.
void AddDepositInstructionLines(LineBlock& lines, const DepositUpdate& update,
                                const CommonBlock& common);
void PrintDepositInstructionPage(Printer& printer, const DepositUpdate& update,
                                 const CommonBlock& common);

// The line of the instruction page on which the general-ledger summary
// starts.
inline constexpr int kLedgerSummaryLine = 44;

}  // namespace payroll
