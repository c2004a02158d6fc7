// The last cheque number put on a form, kept in the company's data folder
// (DataPath + AccountNumber + ".LCN"): five digits and a line end, "01017\n".
//
// A payroll run writes it as each form takes its number (every alignment
// test, every cheque), before the form is printed, so that the number of a
// form stopped halfway is used up too. The hand-over file carries the same
// number back to the menu, but it can be started again as it was; this file
// stays with the company. payrun refuses a first cheque number at or below
// it, and the menu starts after it.
//
// Every write of it goes through WriteLastChequeNumber, so that how it is
// written can change in one place.
#pragma once

#include <optional>
#include <string>

#include "files/company.h"

namespace payroll {

std::string LastChequeFileName(const CompanyFiles& files);

// The number kept, or nullopt when the file is not there. Anything but five
// digits and a line end is refused with PayrollError (err::kBadFileData)
// naming the file; a file that cannot be read is the error of reading it.
std::optional<long> ReadLastChequeNumber(const CompanyFiles& files);

// Replaces the file whole by `number` (0 to 99999): a crash leaves the old
// number or the new one.
void WriteLastChequeNumber(const CompanyFiles& files, long number);

}  // namespace payroll
