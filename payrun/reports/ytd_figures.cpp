/*
 * Converts an employee's year-to-date record into plain numbers for printing, taking one quarter's
 * figures and the year's.
 */
#include "payrun/reports/ytd_figures.h"

#include "frame/dates.h"
#include "frame/errors.h"
#include "frame/numbers.h"

namespace payroll {

YtdFigures::YtdFigures(const YtdRecord& ytd, int quarter) {
  // Comes first because q indexes every quarter array below; a bad quarter throws here before any
  // figure is read.
  const std::size_t q = QuarterIndex(quarter, "year-to-date figures: ", err::kInternal);
  gross_q = ReadNumber(ytd.GrossQ[q]);
  federal_tax_q = ReadNumber(ytd.FederalTaxQ[q]);
  fica_q = ReadNumber(ytd.FicaQ[q]);
  state_tax_q = ReadNumber(ytd.StateTaxQ[q]);
  sdi_q = ReadNumber(ytd.SdiQ[q]);
  tips_q = ReadNumber(ytd.TipsQ[q]);
  meals_q = ReadNumber(ytd.MealsQ[q]);
  gross = ReadNumber(ytd.GrossYtd);
  federal_tax = ReadNumber(ytd.FederalTaxYtd);
  fica = ReadNumber(ytd.FicaYtd);
  state_tax = ReadNumber(ytd.StateTaxYtd);
  sdi = ReadNumber(ytd.SdiYtd);
  tips = ReadNumber(ytd.TipsYtd);
  meals = ReadNumber(ytd.MealsYtd);
  // These two are copied without ReadNumber, being numbers in the record already.
  deduction_3 = ytd.Deduction3Ytd;
  deduction_4 = ytd.Deduction4Ytd;
}

}  // namespace payroll
