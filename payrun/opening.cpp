/*
 * Builds the totals a run starts from by walking the employee store once. OpenRunTotals skips
 * contractors, sets blank deductions to 0 and hands each record to AddOpeningFigures. That order
 * matters, because the deductions are added as plain numbers while the other figures are read from
 * text.
 */
#include "payrun/opening.h"

#include "files/layout.h"
#include "frame/numbers.h"

namespace payroll {

bool HasBlankDeductions(std::string_view ytd_bytes) {
  static const int offset = FindField(LayoutOf(RecordKind::kYtd), "Deduction1Q")->offset;
  // Tested on the stored bytes, since decoding has already turned the blanks into some number.
  return IsBlank(ytd_bytes.substr(static_cast<std::size_t>(offset), 4));
}

void ZeroDeductions(YtdRecord& y) {
  y.Deduction1Q.fill(0);
  y.Deduction2Q.fill(0);
  y.Deduction3Q.fill(0);
  y.Deduction4Q.fill(0);
  y.Deduction1Ytd = y.Deduction2Ytd = y.Deduction3Ytd = y.Deduction4Ytd = 0;
}

void AddOpeningFigures(RunTotals& t, const YtdRecord& y, int quarter) {
  // Quarter 1 is index 0; the quarter must be 1 to 4, as nothing here checks it.
  const std::size_t q = static_cast<std::size_t>(quarter - 1);
  CompanyTotals& qtd = t.quarter_to_date;
  qtd.gross_pay += ReadNumber(y.GrossQ[q]);
  qtd.federal_tax += ReadNumber(y.FederalTaxQ[q]);
  qtd.fica_tax += ReadNumber(y.FicaQ[q]);
  qtd.state_tax += ReadNumber(y.StateTaxQ[q]);
  qtd.sdi_tax += ReadNumber(y.SdiQ[q]);
  qtd.tips += ReadNumber(y.TipsQ[q]);
  qtd.meals += ReadNumber(y.MealsQ[q]);
  qtd.deductions[0] += y.Deduction1Q[q];
  qtd.deductions[1] += y.Deduction2Q[q];
  qtd.deductions[2] += y.Deduction3Q[q];
  qtd.deductions[3] += y.Deduction4Q[q];

  CompanyTotals& ytd = t.year_to_date;
  ytd.gross_pay += ReadNumber(y.GrossYtd);
  ytd.federal_tax += ReadNumber(y.FederalTaxYtd);
  ytd.fica_tax += ReadNumber(y.FicaYtd);
  ytd.state_tax += ReadNumber(y.StateTaxYtd);
  ytd.sdi_tax += ReadNumber(y.SdiYtd);
  ytd.tips += ReadNumber(y.TipsYtd);
  ytd.meals += ReadNumber(y.MealsYtd);
  ytd.deductions[0] += y.Deduction1Ytd;
  ytd.deductions[1] += y.Deduction2Ytd;
  ytd.deductions[2] += y.Deduction3Ytd;
  ytd.deductions[3] += y.Deduction4Ytd;

  // All four quarters are added, whichever quarter the run is in.
  for (std::size_t i = 0; i < 4; ++i) t.futa_wages_by_quarter[i] += ReadNumber(y.FutaWagesQ[i]);
  t.futa_wages_ytd += ReadNumber(y.FutaWagesYtd);

  // Assigned from the running sums, not added, so the total agrees with its four parts after every
  // employee: sums of 10, 5, 0 and 0 give 15.
  qtd.total_deductions = qtd.deductions[0] + qtd.deductions[1] + qtd.deductions[2] + qtd.deductions[3];
  ytd.total_deductions = ytd.deductions[0] + ytd.deductions[1] + ytd.deductions[2] + ytd.deductions[3];
}

RunTotals OpenRunTotals(RecordStore& store, int quarter) {
  static const FieldSpec& contractor =
      *FindField(LayoutOf(RecordKind::kEmployee), "ContractorFlag");
  RunTotals totals;
  for (long n = 1; n <= store.size(); ++n) {
    // The flag is read from the stored bytes. A contractor's blank deductions stay as they are in
    // the store.
    if (store.Employee(n).substr(static_cast<std::size_t>(contractor.offset),
                                 static_cast<std::size_t>(contractor.width)) == "1")
      continue;
    YtdRecord ytd = DecodeYtd(store.Ytd(n));
    if (HasBlankDeductions(store.Ytd(n))) {
      ZeroDeductions(ytd);
      store.StoreYtd(n, Encode(ytd));
    }
    AddOpeningFigures(totals, ytd, quarter);
  }
  return totals;
}

}  // namespace payroll
