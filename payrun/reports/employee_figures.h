// What the earnings register, the cheque stub, the cheque, the progress
// screen and the run totals take of the employee record in force for a pay
// (a void's carries the entry's department): a run keeps these for every
// entry it has worked out, not the whole record. Each is the record's
// field, as stored.
#pragma once

#include <string>

#include "files/emp.h"

namespace payroll {

struct EmployeeFigures {
  EmployeeFigures() = default;
  // Not explicit: whoever holds the record prints from it as from its
  // figures.
  EmployeeFigures(const EmployeeRecord& employee);  // NOLINT(google-explicit-constructor)

  std::string EmployeeNumber, FirstName, MiddleInitial, LastName, Street, City, State, Zip, Ssn,
      Department, MaritalStatus, Exemptions, RateType1, RateType2, ContractorFlag;
  bool operator==(const EmployeeFigures&) const = default;
};

}  // namespace payroll
