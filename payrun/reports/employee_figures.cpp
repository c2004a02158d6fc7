/*
 * Copies the fifteen fields kept for printing out of an employee record, one by one, so that the
 * figures stay as they are when the record is later changed or released.
 */
#include "payrun/reports/employee_figures.h"

namespace payroll {

EmployeeFigures::EmployeeFigures(const EmployeeRecord& e)
    : EmployeeNumber(e.EmployeeNumber),
      FirstName(e.FirstName),
      MiddleInitial(e.MiddleInitial),
      LastName(e.LastName),
      Street(e.Street),
      City(e.City),
      State(e.State),
      Zip(e.Zip),
      Ssn(e.Ssn),
      Department(e.Department),
      MaritalStatus(e.MaritalStatus),
      Exemptions(e.Exemptions),
      RateType1(e.RateType1),
      RateType2(e.RateType2),
      ContractorFlag(e.ContractorFlag) {}

}  // namespace payroll
