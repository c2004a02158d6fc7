// The common block of the fixture company, as the menu program hands it
// over: ORCHARD SUPPLY CO in Fresno, paid weekly, pay date 03/24/1989 for the
// week ending 03/17/1989, printers "REPORT" and "CHEQUE", the next cheque
// 01001. Each fixture starts from it and sets what its tests need
// otherwise.
#pragma once

#include <string>

#include "frame/common.h"

namespace payroll::testing {

// The program and data paths are the given directory (with its separator).
inline CommonBlock FixtureCommon(const std::string& directory = "") {
  CommonBlock c;
  c.AccountNumber = "1234";
  c.CompanyName = "ORCHARD SUPPLY CO";
  c.FederalId = "94-1234567";
  c.StateId = "123-4567-8";
  c.SuiRate = 0.034;
  c.TrainingTaxRate = 0.001;
  c.PayCycle = "W";
  c.CompanyAddress1 = "100 MAIN ST";
  c.CompanyAddress2 = "FRESNO, CA 93701";
  c.CompanyAddress3 = "";
  c.CompanyPhone = "209-555-0100";
  c.PayDate = "03/24/1989";
  c.PeriodEndingDate = "03/17/1989";
  c.NormalPitch = "\x12";
  c.CompressedPitch = "\x0f";
  c.ReportMargin = "  ";
  c.ProgramPath = directory;
  c.DataPath = directory;
  c.ColourFlag = "COL";
  c.ReportPrinterDevice = "REPORT";
  c.ChequePrinterDevice = "CHEQUE";
  c.DeductionName1 = "MEDICAL";
  c.DeductionName2 = "UNION";
  c.DeductionName3 = "LOAN";
  c.DeductionName4 = "ADVANCE";
  c.ChequeStock = "C";
  c.ChequeNumber = "01001";
  return c;
}

}  // namespace payroll::testing
