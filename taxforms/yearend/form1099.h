// The 1099 forms of the contractors.
//
// A 1099 goes to every record whose ContractorFlag is "1" and whose
// GrossYtd is at least 600. It prints on continuous 1099 stock, 23 lines a
// form, after the alignment dialogue; when the count of forms is not a
// multiple of 3 a form feed moves the partly used last page out.
#pragma once

#include <string>
#include <vector>

#include "frame/common.h"
#include "taxforms/report_io.h"

namespace payroll {

// True for a record that gets a 1099.
bool Gets1099(const EmployeeYear& e);

// The 23 lines of one 1099 form, as PrintLine takes them.
void AddForm1099Lines(LineBlock& lines, const EmployeeYear& e, const CommonBlock& common);

// The lines of the 1099 alignment test page, before its form feed.
void AddForm1099TestPageLines(LineBlock& lines, const CommonBlock& common);

// Year-end menu item 2: the 1099 forms of records 1 to the employee count,
// read whole before the printer is opened.
void Print1099Forms(ReportIo& io);

}  // namespace payroll
