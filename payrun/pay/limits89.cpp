/*
 * Applies the yearly limits to one pay and adds the pay into the employee's quarter and year
 * totals. FicaAndSdiOfPay gives the uncapped taxes, which ApplyWageLimits then holds to the room
 * left in the year, along with working out the FUTA and SUI wages. UpdateYearToDate must come
 * last, since the caps are measured against totals that do not yet include the pay. It works
 * through YtdAdder, which adds each amount to a quarter and a year field and throws when a total
 * does not fit.
 */
#include "payrun/pay/limits89.h"

#include <cmath>

#include "files/encoding.h"
#include "frame/dates.h"
#include "frame/numbers.h"
#include "payrun/pay/pay_errors.h"

namespace payroll {

FicaSdi FicaAndSdiOfPay(double gross_pay, double meals, const EmployeeRecord& employee,
                        std::string_view fica_override, std::string_view sdi_override) {
  FicaSdi out;
  // An entered amount counts whatever the flag says. Without one, a gross of 1000 with 100 of
  // meals gives 900 x 7.51% = 67.59.
  if (!IsBlank(fica_override)) {
    out.fica_tax = ReadNumber(fica_override);
  } else if (employee.FicaFlag == "Y") {
    out.fica_tax = (gross_pay - meals) * kFicaRate;
  }
  if (!IsBlank(sdi_override)) {
    out.sdi_tax = ReadNumber(sdi_override);
  } else if (employee.SdiFlag == "Y") {
    // Meals stay in the SDI base: a gross of 1000 gives 9.00 whatever the meals.
    out.sdi_tax = gross_pay * kSdiRate;
  }
  return out;
}

namespace {

// With a maximum of 500, a year to date of 450 and a tax of 80, the total is 30 over and the tax
// becomes 50. When the year is already past the maximum the result is 0, not a refund.
double CapTax(double tax, double year_to_date, double maximum) {
  const double total = year_to_date + tax;
  if (total > maximum) {
    tax -= total - maximum;
    if (tax < 0) tax = 0;
  }
  return tax;
}

// FUTA or SUI wages of a pay, against the wage base.
double CappedWages(double wages, double gross_pay, double wages_ytd, double gross_ytd,
                   double base) {
  // For a base of 1000 with 900 already counted, wages of 300 overshoot by 200 and 100 still
  // count.
  const double total = wages_ytd + wages;
  if (total > base) {
    wages -= total - base;
    if (wages < 0) wages = 0;
  }
  // Replaces the result above for a negative pay, since capping alone cannot tell how much of a
  // void lay beyond the base.
  if (gross_pay < 0) {
    if (wages_ytd == base) {
      // With a base of 1000 reached and 1200 gross for the year, a void of -300 brings the gross
      // to 900 and takes back -100. A void of -150 leaves 1050, still above the base, and takes
      // back nothing.
      const double gross_total = gross_ytd + gross_pay;
      wages = gross_total < base ? gross_total - base : 0;
    } else {
      wages = gross_pay;
    }
  }
  return wages;
}

}  // namespace

WageLimits ApplyWageLimits(double gross_pay, double meals, double fica_tax, double sdi_tax,
                           const EmployeeRecord& employee, const YtdRecord& ytd) {
  WageLimits out;
  out.fica_tax = CapTax(fica_tax, ReadNumber(ytd.FicaYtd), kFicaMaximum);
  out.sdi_tax = CapTax(sdi_tax, ReadNumber(ytd.SdiYtd), kSdiMaximum);
  const bool contractor = employee.ContractorFlag == "1";
  const double gross_ytd = ReadNumber(ytd.GrossYtd);
  // A flag that is neither "Y" nor "N" still gives FUTA wages, although FicaAndSdiOfPay works out
  // no FICA for it.
  if (employee.FicaFlag != "N" && !contractor) {
    out.futa_wages = CappedWages(gross_pay - meals, gross_pay, ReadNumber(ytd.FutaWagesYtd),
                                 gross_ytd, kFutaWageBase);
  }
  if (employee.SdiFlag == "Y" && !contractor) {
    out.sui_wages = CappedWages(gross_pay, gross_pay, ReadNumber(ytd.SuiWagesYtd), gross_ytd,
                                kSuiWageBase);
  }
  return out;
}

namespace {

// Largest magnitude a single holds to the cent: from 2^17 on, neighbouring
// singles lie more than half a cent apart.
constexpr double kSingleCentLimit = 131072.0;

// Adds a pay into a year-to-date record, field by field: a total that does
// not fit throws, and the caller drops the record half updated.
class YtdAdder {
 public:
  // Keeps a reference and a view, so the record and the employee number must outlive the adder. q
  // must be 1 to 4, because it is used as q - 1 without a check.
  YtdAdder(YtdRecord& ytd, int q, std::string_view employee)
      : ytd_(ytd), q_(q), employee_(employee) {}

  void Text(std::array<std::string, 4> YtdRecord::*quarter, std::string YtdRecord::*year,
            const char* quarter_name, const char* year_name, double amount) {
    // The quarter goes first, with its number for the error text; the year passes 0, which leaves
    // the index out of the name.
    AddToText((ytd_.*quarter)[q_ - 1], amount, quarter_name, q_);
    AddToText(ytd_.*year, amount, year_name, 0);
  }

  void Single(std::array<float, 4> YtdRecord::*quarter, float YtdRecord::*year,
              const char* quarter_name, const char* year_name, double amount) {
    float& qf = (ytd_.*quarter)[q_ - 1];
    qf = Add(qf, amount, quarter_name, q_);
    float& yf = ytd_.*year;
    yf = Add(yf, amount, year_name, 0);
  }

 private:
  // The new text is made and checked before PutRight touches the field, so a total that does not
  // fit leaves this field as it was. The text lies in room, which must therefore last until
  // PutRight has run.
  void AddToText(std::string& field, double amount, const char* name, int index) const {
    char room[kAmountTextRoom];
    PutRight(field,
             FittingAmountText(ReadNumber(field) + amount, field.size(), employee_, name, index, room));
  }

  float Add(float stored, double amount, const char* name, int index) const {
    const double total = RoundCents(static_cast<double>(stored) + amount);
    // Written as a negated "less than" so that a total that is not a number is refused as well.
    if (!(std::fabs(total) < kSingleCentLimit)) {
      std::string field(name);
      if (index != 0) field += "[" + std::to_string(index) + "]";
      throw PayrollError(err::kOverflow, EmployeeLabel(employee_) + ": " + field + " of " +
                                             AmountText2(total) +
                                             " is too large to be kept to the cent");
    }
    return AddToSingle(stored, amount);
  }

  YtdRecord& ytd_;
  int q_;
  std::string_view employee_;
};

}  // namespace

YtdRecord UpdateYearToDate(YtdRecord ytd, const PayResult& pay, int quarter) {
  // The result is not used; the call stands ahead of the adder and the weeks counter, which both
  // index with the quarter.
  QuarterIndex(quarter, EmployeeLabel(pay.employee_number) + ": ");
  YtdAdder add(ytd, quarter, pay.employee_number);
  add.Text(&YtdRecord::GrossQ, &YtdRecord::GrossYtd, "GrossQ", "GrossYtd", pay.gross_pay);
  add.Text(&YtdRecord::FederalTaxQ, &YtdRecord::FederalTaxYtd, "FederalTaxQ", "FederalTaxYtd",
           pay.federal_tax);
  add.Text(&YtdRecord::StateTaxQ, &YtdRecord::StateTaxYtd, "StateTaxQ", "StateTaxYtd",
           pay.state_tax);
  add.Text(&YtdRecord::SdiQ, &YtdRecord::SdiYtd, "SdiQ", "SdiYtd", pay.sdi_tax);
  add.Text(&YtdRecord::FicaQ, &YtdRecord::FicaYtd, "FicaQ", "FicaYtd", pay.fica_tax);
  add.Text(&YtdRecord::TipsQ, &YtdRecord::TipsYtd, "TipsQ", "TipsYtd", pay.tips);
  add.Text(&YtdRecord::MealsQ, &YtdRecord::MealsYtd, "MealsQ", "MealsYtd", pay.meals);
  // Deductions are kept as singles, not text, and so go through the other path with its own size
  // limit.
  add.Single(&YtdRecord::Deduction1Q, &YtdRecord::Deduction1Ytd, "Deduction1Q", "Deduction1Ytd",
             pay.deduction_1);
  add.Single(&YtdRecord::Deduction2Q, &YtdRecord::Deduction2Ytd, "Deduction2Q", "Deduction2Ytd",
             pay.deduction_2);
  add.Single(&YtdRecord::Deduction3Q, &YtdRecord::Deduction3Ytd, "Deduction3Q", "Deduction3Ytd",
             pay.deduction_3);
  add.Single(&YtdRecord::Deduction4Q, &YtdRecord::Deduction4Ytd, "Deduction4Q", "Deduction4Ytd",
             pay.deduction_4);
  add.Text(&YtdRecord::FutaWagesQ, &YtdRecord::FutaWagesYtd, "FutaWagesQ", "FutaWagesYtd",
           pay.futa_wages);
  add.Text(&YtdRecord::SuiWagesQ, &YtdRecord::SuiWagesYtd, "SuiWagesQ", "SuiWagesYtd",
           pay.sui_wages);

  // Weeks are counted for the quarter alone. A counter at 98 with 4 weeks to add would reach 102
  // and is held at 99, where the money totals would throw.
  std::string& weeks = ytd.WeeksQ[quarter - 1];
  double new_weeks = ReadNumber(weeks) + WeeksPerPay(pay.pay_frequency);
  if (new_weeks > 99) new_weeks = 99;
  PutNumber(weeks, new_weeks);
  return ytd;
}

}  // namespace payroll
