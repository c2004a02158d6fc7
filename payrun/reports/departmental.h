// The departmental register: the run's sums by department code, with each
// department's year-to-date sums (the history plus this run) beside them,
// and the totals of both. Printed on the report printer in compressed pitch
// after the earnings register, when the run has met at least one code.
//
// The register prints what the department table (payrun/department_table.h)
// hands it: the rows already in code order with their amounts. This file
// only lays the lines out and breaks the pages.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "files/department.h"
#include "frame/colors.h"
#include "frame/common.h"
#include "frame/printer.h"
#include "frame/screen.h"

namespace payroll {

// The eleven sums of a department as a run adds them up.
using DepartmentAmounts = DepartmentSums<double>;
DepartmentAmounts& operator+=(DepartmentAmounts& a, const DepartmentAmounts& b);
inline DepartmentAmounts operator+(DepartmentAmounts a, const DepartmentAmounts& b) {
  return a += b;
}

// One department of the register: its code, this run's sums and the
// year-to-date sums (this run plus the history, or this run alone for a
// department new to the history).
struct DepartmentRegisterRow {
  std::string code;
  DepartmentAmounts current;
  DepartmentAmounts year;
};

// The register's content: the rows in code order and the two total lines.
struct DepartmentRegister {
  std::vector<DepartmentRegisterRow> rows;
  DepartmentAmounts total;
  DepartmentAmounts year_total;
};

// The eleven amounts through the register's amount picture.
std::string DepartmentAmountsText(const DepartmentAmounts& amounts);

inline constexpr std::string_view kDepartmentHeading =
    "DEPARTMENT    REGULAR    OVERTIME       GROSS     FEDERAL      FICA       STATE       SDI"
    "      TIPS     MEALS  DED #1-4     NET PAY";
inline constexpr std::string_view kDepartmentDashLine =
    "---------- ----------  ----------  ----------  ----------  --------  ----------  --------"
    "  --------  --------  --------  ----------";

// A page breaks once the department lines on it (three per department)
// reach this many.
inline constexpr int kDepartmentLinesPerPage = 50;

// The register's pages, each without the form feed that ends it: the page
// header, three lines per department (the current line, the YTD line, an
// empty line), a new page whenever a page holds 50 such lines or more, and
// on the last page the dash line and the TOTAL and YTD-TOTAL lines.
std::vector<LineBlock> DepartmentalRegisterPages(const CommonBlock& common,
                                                 const DepartmentRegister& reg);

// Prints the register: "Processing DEPARTMENTAL Register..." on screen row
// 16, column 25 in blinking normal colour (normal colour after it),
// CompressedPitch, the page header, three lines per department (the current
// line, the YTD line, an empty line) with a form feed and a new page header
// whenever a page holds 50 lines or more, then the dash line, the TOTAL and
// YTD-TOTAL lines and a form feed. Every line is formatted before the first
// is printed.
void PrintDepartmentalRegister(Printer& printer, Screen& screen, const Colors& colors,
                               const CommonBlock& common, const DepartmentRegister& reg);

}  // namespace payroll
