// The W-2 forms and the W-3 transmittal.
//
// A W-2 goes to every employee record with a gross above 0 that is not a
// contractor's (contractors get a 1099). It prints on continuous W-2 stock,
// 22 lines a form, three forms to the 66-line page, after the alignment
// dialogue; a partly used last page is moved out with a form feed.
//
// The W-3 sums up exactly the W-2 forms the same files give: the statement
// count and every total are those of the W-2s printed, so the transmittal
// always agrees with the statements it covers (an employee exempt from
// social security tax is on it with wages, tax withheld and social security
// wages 0, as on the W-2). It prints on plain paper, and only when there is
// at least one statement; without one the printer is not even opened.
//
// Social security wages and tips of the year, from W = GrossYtd - MealsYtd
// (wages subject to FICA, tips included), T = TipsYtd, N = W - T and the
// wage base of 48000:
//   wages  0, unless FicaYtd > 0 and FicaFlag is "Y": N, at most 48000
//   tips   0, unless FicaYtd > 0: T; but 0 when N reaches the base, and
//          what is left of the base (48000 - N) when W goes beyond it
// A deduction 3 or 4 whose name holds "401" is a 401(k) plan: its year's
// amount is taken out of the federal wages.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "frame/common.h"
#include "taxforms/report_io.h"

namespace payroll {

struct SocialSecurityAmounts {
  double wages = 0;
  double tips = 0;
  bool operator==(const SocialSecurityAmounts&) const = default;
};

// The split above: w = GrossYtd - MealsYtd, t = TipsYtd, fica = FicaYtd.
SocialSecurityAmounts W2SocialSecurity(double w, double t, double fica, bool fica_flag_yes);

// The figures of one W-2, amounts in dollars.
struct W2Figures {
  double gross = 0;        // GrossYtd
  double federal_tax = 0;  // FederalTaxYtd
  double fica_tax = 0;     // FicaYtd (FICA withheld)
  double state_tax = 0;    // StateTaxYtd
  double sdi_tax = 0;      // SdiYtd
  double plan_deduction_3 = 0;  // Deduction3Ytd of a 401 plan, else 0
  double plan_deduction_4 = 0;  // Deduction4Ytd of a 401 plan, else 0
  SocialSecurityAmounts social_security;

  double federal_wages() const { return gross - plan_deduction_4 - plan_deduction_3; }
  double plan_deductions() const { return plan_deduction_3 + plan_deduction_4; }
};

// True for a record that gets a W-2: GrossYtd above 0, ContractorFlag not "1".
bool GetsW2(const EmployeeYear& e);

// The W-2 figures of one record. The plan deductions are singles kept to
// the cent: they are taken at their whole cents.
W2Figures FiguresOfW2(const EmployeeYear& e, const CommonBlock& common);

// The 22 lines of one W-2 form, as PrintLine takes them.
void AddW2FormLines(LineBlock& lines, const EmployeeRecord& employee, const W2Figures& figures,
                    const CommonBlock& common);

// The lines of the W-2 alignment test page, before its form feed.
void AddW2TestPageLines(LineBlock& lines, const CommonBlock& common);

// The totals of a W-3: the sums of the W-2 figures of the records that get
// a W-2.
struct W3Totals {
  long count = 0;  // statements
  double gross = 0;
  double federal_tax = 0;
  double fica_tax = 0;
  double social_security_wages = 0;
  double social_security_tips = 0;
  double plan_deduction_3 = 0;
  double plan_deduction_4 = 0;

  double federal_wages() const { return gross - plan_deduction_4 - plan_deduction_3; }
};

W3Totals TotalsOfW3(std::span<const EmployeeYear> employees, const CommonBlock& common);

// The W-3 facsimile, before its form feed.
void AddW3Lines(LineBlock& lines, const W3Totals& totals, const CommonBlock& common);

// Year-end menu item 1: the W-2 forms of every employee record 1 to the
// employee count, read whole before the printer is opened.
void PrintW2Forms(ReportIo& io);

// Year-end menu item 3: the W-3 facsimile; nothing at all when no record
// gets a W-2.
void PrintW3(ReportIo& io);

}  // namespace payroll
