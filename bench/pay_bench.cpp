// Pays per second of the gross-to-net computation and the year-to-date
// update over a mixed company: hourly, salaried at every frequency, union,
// balances, 401 plans, caps nearly reached, voids and contractors.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "files/encoding.h"
#include "files/ytd.h"
#include "frame/common.h"
#include "payrun/pay/gross_to_net.h"

namespace payroll {
namespace {

// Right-aligns text in a field, taking the width from the field's present size, so the record
// keeps its fixed layout: "30" in a field of five becomes three blanks and "30". The text must not
// be longer than the field, because the unsigned subtraction would wrap.
void Right(std::string& field, const std::string& text) {
  field = std::string(field.size() - text.size(), ' ') + text;
}

// What one ComputePay call needs besides the common block. The entry is held already loaded, so
// the timed loops do not pay for LoadEntry.
struct Case {
  EmployeeRecord employee;
  YtdRecord ytd;
  LoadedEntry entry;
};

// Builds the cases from the index alone, so every run times the same mix. Each trait has its own
// modulus, which lets traits overlap: employee 0 is a contractor with a bonus, tips and a union
// amount at once.
std::vector<Case> MixedCompany(int count) {
  static const char* kFrequencies[] = {"W", "B", "S", "M", "A", "D"};
  static const char* kStatus[] = {"S", "M", "H"};
  std::vector<Case> cases;
  for (int i = 0; i < count; ++i) {
    EmployeeRecord e;
    Right(e.EmployeeNumber, std::to_string(1000 + i));
    PutText(e.MaritalStatus, kStatus[i % 3]);
    Right(e.Exemptions, std::to_string(i % 5));
    PutText(e.PayFrequency, kFrequencies[i % 6]);
    PutText(e.FicaFlag, i % 11 == 0 ? "N" : "Y");
    PutText(e.SdiFlag, i % 13 == 0 ? "N" : "Y");
    PutText(e.ContractorFlag, i % 17 == 0 ? "1" : " ");
    const bool salaried = i % 4 == 1;
    PutText(e.RateType1, salaried ? "S" : "H");
    // Employee 1 is salaried at 807.50, employee 2 hourly at 10.25.
    Right(e.PayRate1, salaried ? std::to_string(800 + i * 7) + ".50"
                               : std::to_string(8 + i % 20) + ".25");
    PutText(e.RateType2, i % 7 == 0 ? "U" : "H");
    Right(e.PayRate2, i % 7 == 0 ? "1.25" : "12.00");
    Right(e.Deduction1, "15.00");
    Right(e.Deduction3, "40.00");
    // The balances of employees 0, 3, 6 and 9 (30.00 to 39.00) are smaller than the deduction of
    // 40.00.
    if (i % 3 == 0) Right(e.Balance3, std::to_string(30 + i) + ".00");
    if (i % 9 == 0) Right(e.ExtraFederalTax, "10.00");

    YtdRecord y = BlankYtdRecord();
    Right(y.GrossYtd, std::to_string(i * 300) + ".00");
    Right(y.FicaYtd, i % 10 == 0 ? "3600" : "900");
    Right(y.FutaWagesYtd, i % 5 == 0 ? "7000" : "3000");
    Right(y.SuiWagesYtd, i % 5 == 0 ? "7000" : "3000");

    PayInputRecord in;
    in.EmployeeNumber = e.EmployeeNumber;
    Right(in[RegularHours1], std::to_string(30 + i % 11));
    if (i % 3 == 0) Right(in[OvertimeHours1], "4.5");
    if (i % 8 == 0) Right(in[DoubleTimeHours1], "2");
    if (i % 6 == 0) Right(in[RegularHours2], "8");
    if (i % 10 == 0) Right(in[RateThisPay1], "14.00");
    if (i % 12 == 0) Right(in[NewRate1], "13.00");
    if (i % 5 == 0) {
      Right(in[BonusPercent], "5");
      Right(in[BonusBase], "1000.00");
    }
    if (i % 4 == 0) Right(in[Tips], "35.50");
    // A void carries regular, overtime and double-time pay as singles behind three blanks in the
    // rate fields. They must add up to the gross override: 400.10 + 20.00 + 0 = 420.10. No index
    // ending a group of 20 also gets a rate above, so nothing is overwritten.
    if (i % 20 == 19) {
      in.VoidFlag = "1";
      in[RateThisPay1] = "   " + EncodeSingle(400.10f);
      in[NewRate1] = "   " + EncodeSingle(20.00f);
      in[RateThisPay2] = "   " + EncodeSingle(0.0f);
      Right(in[GrossOverride], "420.10");
      Right(in[FederalOverride], "41.00");
    }
    cases.push_back({e, y, LoadEntry(in)});
  }
  return cases;
}

CommonBlock Company() {
  CommonBlock c;
  c.PayCycle = "W";
  c.PayDate = "05/12/1989";
  c.PeriodEndingDate = "05/06/1989";
  c.DeductionName3 = "401K";
  c.DeductionName4 = "LOAN";
  return c;
}

void BM_ComputePay(benchmark::State& state) {
  const std::vector<Case> cases = MixedCompany(static_cast<int>(state.range(0)));
  const CommonBlock common = Company();
  for (auto _ : state) {
    for (const Case& c : cases) {
      ComputedPay pay = ComputePay(c.employee, c.ytd, c.entry, common);
      benchmark::DoNotOptimize(pay);
    }
  }
  // One iteration pays the whole company, so the count is iterations times cases: 1000 iterations
  // over 300 cases are 300000 pays.
  state.counters["pays/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * cases.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComputePay)->Arg(300);

// One full pay as both passes do it: compute, year-to-date update and the
// employee update.
void BM_PayAndUpdate(benchmark::State& state) {
  const std::vector<Case> cases = MixedCompany(static_cast<int>(state.range(0)));
  const CommonBlock common = Company();
  for (auto _ : state) {
    for (const Case& c : cases) {
      ComputedPay pay = ComputePay(c.employee, c.ytd, c.entry, common);
      // Both updates start from the unchanged case, not from the previous iteration's result, so
      // the totals do not grow and every iteration does the same work.
      YtdRecord ytd = UpdateYearToDate(c.ytd, pay.result, 2);
      EmployeeRecord stored = UpdateEmployeeAfterPay(c.employee, c.entry, pay.result, common);
      benchmark::DoNotOptimize(ytd);
      benchmark::DoNotOptimize(stored);
    }
  }
  state.counters["pays/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * cases.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PayAndUpdate)->Arg(300);

}  // namespace
}  // namespace payroll

BENCHMARK_MAIN();
