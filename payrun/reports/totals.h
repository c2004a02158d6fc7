// The totals page of a payroll run and the page footer it shares with the
// deposit instruction page.
//
// The upper half of the totals page sums up the period from the run totals
// of the register's entries: the current-run earnings, the current, quarter and
// year-to-date taxes and deductions, the current liabilities, the FUTA tax
// by quarter, the employee counts and the company's identifiers. The
// deposit sections (state box and federal schedule) follow it, then the
// page footer, which ends the page with its one form feed.
//
// Every line goes to the report printer through Printer::PrintLine, so it
// starts with ReportMargin, except the empty lines and the first line, which
// holds only NormalPitch and is printed without the margin whatever bytes
// the pitch string holds.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/common.h"
#include "frame/printer.h"
#include "payrun/reports/run_totals.h"

namespace payroll {

// The employer's share of FICA: equal to the FICA withheld in this run
// (current-run FICA). The driver takes it once, before the totals page is
// printed, and hands the same value to the deposits and the ledger summary.
double EmployerFica(const RunTotals& totals);

// A deduction name as the totals page labels it: a name that is not all
// blanks has its leading blanks moved to its end, then one blank goes in
// front. "   UNION DUES  " gives " UNION DUES     "; 15 blanks give 16.
// A name shorter than 15 characters is first padded with blanks to 15; a
// longer one keeps its characters but not its trailing blanks beyond 15.
std::string DeductionLabel(std::string_view name);

// "WEEKLY", "BI-WEEKLY", "SEMI-MONTHLY", "MONTHLY", "ANNUALLY" for the pay
// cycle codes W, B, S, M, A; the empty text for any other code.
std::string PayCycleWord(std::string_view pay_cycle);

// The counts the totals page prints, from the control file and the run.
struct TotalsPageCounts {
  long employee_count = 0;  // control record 1
  long inactive_count = 0;  // employee records without an entry in the run
  long prepaid_count = 0;   // control record 3
  long payroll_count = 0;   // control record 2
};

// Lines 1 to 30 of the totals page as PrintLine takes them (without the
// margin). Line 1 is NormalPitch alone. run_date is the system date as
// MM-DD-YYYY; employer_fica as EmployerFica gives it.
void AddTotalsBlockLines(LineBlock& lines, const CommonBlock& common, const RunTotals& totals,
                         const TotalsPageCounts& counts, double employer_fica,
                         std::string_view run_date);

// The product notice of the page footer, printed after three blanks in
// compressed pitch; the notice itself starts with its first letter.
inline constexpr std::string_view kProductNotice =
    "PAYROLL SYSTEM 1989 - PROGRAM LICENSED FOR USE BY THE REGISTERED COMPANY ONLY";

// The page footer, without a margin: the company name and its three address
// lines after 45 blanks each, two empty lines, CompressedPitch, three
// blanks, the product notice and NormalPitch (no line end), then NormalPitch
// and a form feed (no line end).
void PrintPageFooter(Printer& printer, const CommonBlock& common);

// The whole totals page: the totals block, then deposit_sections (the
// deposit update with the state box and the federal schedule, printed by
// the deposit requirements), then the page footer with its form feed.
void PrintTotalsPage(Printer& printer, const CommonBlock& common, const RunTotals& totals,
                     const TotalsPageCounts& counts, double employer_fica,
                     std::string_view run_date, const std::function<void()>& deposit_sections);

}  // namespace payroll
