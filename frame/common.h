// The common block: the run parameters the menu program hands to payrun and
// taxforms, and that they hand back when they chain to it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace payroll {

struct CommonBlock {
  std::string AccountNumber;
  std::string CompanyName;
  std::string FederalId;
  std::string StateId;
  double SuiRate = 0;
  double TrainingTaxRate = 0;
  std::string PayCycle;
  std::string CompanyAddress1;
  std::string CompanyAddress2;
  std::string CompanyAddress3;
  std::string CompanyPhone;
  double ReportSelector = 0;
  double MinimumFee = 0;
  double FeePerCheque = 0;
  std::string PayDate;           // MM/DD/YYYY
  std::string PeriodEndingDate;  // MM/DD/YYYY
  std::string NormalPitch;
  std::string CompressedPitch;
  std::string ReportMargin;
  std::string ProgramPath;  // ends with its separator
  std::string DataPath;     // ends with its separator
  std::string ColourFlag;
  std::string ReportPrinterDevice;
  std::string ChequePrinterDevice;
  std::string DeductionName1;
  std::string DeductionName2;
  std::string DeductionName3;
  std::string DeductionName4;
  std::string ChequeStock;
  std::string ChequeNumber;  // five digits, the next cheque to print

  // Every line of the hand-over file in its order: the name and, for a
  // menu-only member, its value text exactly as read. Members of this block
  // are written from the fields above in their place.
  std::vector<std::pair<std::string, std::string>> lines;
};

}  // namespace payroll
