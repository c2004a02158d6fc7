// The quarter and year-to-date earnings report: every record of the
// year-to-date file (contractors, terminated employees and records of all
// zeros included) with the employee's figures of each quarter and of the
// year, six employees to a page, on compressed-pitch lines of up to 106
// characters. A page is the 5 header lines and six blocks of 10 lines.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frame/common.h"
#include "taxforms/report_io.h"

namespace payroll {

inline constexpr int kEarningsBlocksPerPage = 6;

// One row of the report: gross, federal income tax, FICA, state income
// tax and SDI withheld, tips, meals, FUTA wages and SUI wages.
using EarningsRow = std::array<double, 9>;

// The rows of quarters 1 to 4 (0..3) and of the year (4).
struct EarningsFigures {
  std::array<EarningsRow, 5> rows{};
};

EarningsFigures EarningsOf(const YtdRecord& ytd);

// The page header: company name, first address line and the title, then
// two empty lines.
void AddEarningsHeaderLines(LineBlock& lines, const CommonBlock& common);

// The 10 lines of one employee's block.
void AddEarningsBlockLines(LineBlock& lines, const EmployeeRecord& employee,
                           const EarningsFigures& figures);

// ReportSelector 3: shows the message, reads the year-to-date file whole
// with the employee master, then prints the report between CompressedPitch
// and NormalPitch; a part-filled last page is moved out with a form feed.
void PrintEarningsReport(ReportIo& io);

}  // namespace payroll
