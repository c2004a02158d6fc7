#include "payrun/reports/ytd_figures.h"

#include <stdexcept>
#include <string>

#include "frame/numbers.h"

namespace payroll {

YtdFigures YtdFiguresOf(const YtdRecord& ytd, int quarter) {
  if (quarter < 1 || quarter > 4)
    throw std::invalid_argument("quarter " + std::to_string(quarter) + " is not 1 to 4");
  const auto q = static_cast<std::size_t>(quarter - 1);
  YtdFigures f;
  f.quarter = quarter;
  f.gross_q = ReadNumber(ytd.GrossQ[q]);
  f.federal_tax_q = ReadNumber(ytd.FederalTaxQ[q]);
  f.fica_q = ReadNumber(ytd.FicaQ[q]);
  f.state_tax_q = ReadNumber(ytd.StateTaxQ[q]);
  f.sdi_q = ReadNumber(ytd.SdiQ[q]);
  f.tips_q = ReadNumber(ytd.TipsQ[q]);
  f.meals_q = ReadNumber(ytd.MealsQ[q]);
  f.gross = ReadNumber(ytd.GrossYtd);
  f.federal_tax = ReadNumber(ytd.FederalTaxYtd);
  f.fica = ReadNumber(ytd.FicaYtd);
  f.state_tax = ReadNumber(ytd.StateTaxYtd);
  f.sdi = ReadNumber(ytd.SdiYtd);
  f.tips = ReadNumber(ytd.TipsYtd);
  f.meals = ReadNumber(ytd.MealsYtd);
  f.deduction_3 = ytd.Deduction3Ytd;
  f.deduction_4 = ytd.Deduction4Ytd;
  return f;
}

}  // namespace payroll
