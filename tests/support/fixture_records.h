// The employee and year-to-date records the fixture companies are built
// from, as the files store them.
#pragma once

#include <string>
#include <string_view>

#include "files/cheque.h"
#include "files/emp.h"
#include "files/ytd.h"
#include "tests/support/record_fields.h"

namespace payroll::testing {

// An employee subject to every tax and paid weekly: PAT Q and the last
// name, 1 ELM ST, FRESNO, CA 93701, single.
inline EmployeeRecord Worker(std::string_view number, std::string_view last,
                             std::string_view ssn = "123456789") {
  EmployeeRecord e;
  Num(e.EmployeeNumber, number);
  Txt(e.LastName, last);
  Txt(e.FirstName, "PAT");
  Txt(e.MiddleInitial, "Q");
  Txt(e.Street, "1 ELM ST");
  Txt(e.City, "FRESNO");
  Txt(e.State, "CA");
  Txt(e.Zip, "93701");
  Txt(e.Ssn, ssn);
  Txt(e.MaritalStatus, "S");
  Txt(e.PayFrequency, "W");
  Txt(e.FicaFlag, "Y");
  Txt(e.SdiFlag, "Y");
  return e;
}

// A year-to-date record whose every text number is 0 ("0" right-aligned).
inline YtdRecord ZeroYtd() {
  YtdRecord y;
  for (auto* group : {&y.GrossQ, &y.FederalTaxQ, &y.StateTaxQ, &y.SdiQ, &y.FicaQ, &y.TipsQ,
                      &y.MealsQ, &y.FutaWagesQ, &y.SuiWagesQ, &y.WeeksQ})
    for (std::string& f : *group) Num(f, "0");
  for (auto* f : {&y.GrossYtd, &y.FederalTaxYtd, &y.StateTaxYtd, &y.SdiYtd, &y.FicaYtd,
                  &y.TipsYtd, &y.MealsYtd, &y.FutaWagesYtd, &y.SuiWagesYtd})
    Num(*f, "0");
  return y;
}

// A check of the history as a run leaves it: paid on `pay_date` (MM/DD/YY)
// to `employee` (4 characters as stored), department 01, its gross all
// regular pay, the federal tax and net pay given, status "N".
inline ChequeRecord PaidCheque(std::string_view pay_date, std::string_view employee,
                               std::string_view number, float gross, float federal, float net) {
  ChequeRecord c;
  c.PayDate = std::string(pay_date);
  c.EmployeeNumber = std::string(employee);
  c.ChequeNumber = std::string(number);
  c.Department = "01";
  c.Status = "N";
  c.GrossPay = gross;
  c.FederalTax = federal;
  c.NetPay = net;
  c.RegularPay = gross;
  return c;
}

}  // namespace payroll::testing
