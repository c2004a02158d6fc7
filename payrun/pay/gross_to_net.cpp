/*
 * Turns one pay input entry into gross, taxes, deductions and net, then builds the employee record
 * to store. LoadEntry checks the field widths and flips the amounts of a void, so that ComputePay
 * can take payroll and void entries through largely the same steps. ComputePay changes its own
 * copy of the employee record to the values in force for the pay and fills the PayResult as it
 * goes: gross first, then deductions, withholding wages, taxes and net. UpdateEmployeeAfterPay
 * starts again from the stored record and takes the balances from that result.
 */
#include "payrun/pay/gross_to_net.h"

#include <string_view>
#include <utility>

#include "files/encoding.h"
#include "frame/numbers.h"
#include "frame/rules89.h"

namespace payroll {

namespace {

// PaySlot picks its rule by FrequencyIndex, not by searching, so a row out of place would pay
// overtime by another frequency's rule. The static_assert below stops the build instead.
constexpr bool RulesInFrequencyOrder() {
  for (int i = 0; i < kFrequencyCount; ++i)
    if (FrequencyIndex(kSalaryOvertime89[i].frequency) != i) return false;
  return true;
}
static_assert(RulesInFrequencyOrder(), "salary rules must follow the Frequency order");

// Input fields that a void entry carries negated.
constexpr InputField kVoidAmountFields[] = {
    BonusBase,          Tips,          Meals,         GrossOverride,      FederalOverride,
    FicaOverride,       StateOverride, SdiOverride,   Deduction1Override, Deduction2Override,
    Deduction3Override, Deduction4Override,
};

// The single held in the last 4 characters of a 7-character field.
float StoredSingle(const std::string& field) { return DecodeSingle(std::string_view(field).substr(3, 4)); }

// PeriodEndingDate as stored in a record date: MMDDYYYY.
std::string RecordDate(const CommonBlock& common, std::string_view employee_number) {
  const std::string& d = common.PeriodEndingDate;
  auto digits = [&](std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < from + n; ++i)
      if (d[i] < '0' || d[i] > '9') return false;
    return true;
  };
  // The size test comes first, so that digits never reads past the end of a short date.
  // "03/15/1989" passes and is returned as "03151989".
  if (d.size() < 10 || !digits(0, 2) || !digits(3, 2) || !digits(6, 4)) {
    throw PayrollError(err::kBadInput, EmployeeLabel(employee_number) +
                                           ": the period-ending date \"" + d +
                                           "\" is not MM/DD/YYYY");
  }
  return d.substr(0, 2) + d.substr(3, 2) + d.substr(6, 4);
}

// The frequency entered for this pay wins over the employee's own, and the company's pay cycle
// serves when the employee's is blank. The code found is also written into e, so the record and
// the returned value agree; source serves the error text.
Frequency ResolveFrequency(EmployeeRecord& e, const LoadedEntry& in, const CommonBlock& common) {
  std::string code = e.PayFrequency;
  const char* source = "the employee's pay frequency";
  if (IsBlank(code)) {
    code = TrimRight(common.PayCycle);
    source = "the company's pay cycle";
  }
  if (!IsBlank(in[FrequencyOverride])) {
    code = in[FrequencyOverride];
    source = "the frequency entered for this pay";
  }
  const std::optional<Frequency> f = FrequencyFromCode(code);
  if (!f) {
    throw PayrollError(err::kBadInput, EmployeeLabel(e.EmployeeNumber) + ": pay frequency \"" +
                                           code + "\" (" + source +
                                           ") is not D, W, B, S, M or A");
  }
  PutText(e.PayFrequency, code);
  return *f;
}

struct SlotPay {
  double regular = 0;
  double overtime = 0;
  double double_time = 0;
};

// Member pointers and field numbers of one rate slot, so that PaySlot can work either slot with
// the same code.
struct SlotFields {
  std::string EmployeeRecord::*rate;
  std::string EmployeeRecord::*rate_type;
  InputField regular_hours, overtime_hours, double_time_hours, rate_this_pay, new_rate;
};

constexpr SlotFields kSlot1 = {&EmployeeRecord::PayRate1, &EmployeeRecord::RateType1,
                               RegularHours1, OvertimeHours1, DoubleTimeHours1,
                               RateThisPay1, NewRate1};
constexpr SlotFields kSlot2 = {&EmployeeRecord::PayRate2, &EmployeeRecord::RateType2,
                               RegularHours2, OvertimeHours2, DoubleTimeHours2,
                               RateThisPay2, NewRate2};

// Works out one rate slot and leaves the rate it used in e, where ComputePay reads it back for the
// result. A rate type other than "H" or "S" pays nothing here.
SlotPay PaySlot(const SlotFields& slot, EmployeeRecord& e, const LoadedEntry& in,
                Frequency frequency, const CommonBlock& common, PayResult& r) {
  std::string& rate_text = e.*slot.rate;
  // Dates the change and sets master_changed even when a rate for this pay then replaces the new
  // one. With 10.00 stored, 11.00 new and 12.00 for this pay, the slot pays at 12.00 and
  // UpdateEmployeeAfterPay stores 11.00.
  if (!IsBlank(in[slot.new_rate])) {
    PutText(rate_text, in[slot.new_rate]);
    e.RateChangeDate = RecordDate(common, e.EmployeeNumber);
    r.master_changed = true;
  }
  // A rate for this pay wins over a new rate for this pay only.
  if (!IsBlank(in[slot.rate_this_pay])) PutText(rate_text, in[slot.rate_this_pay]);

  const double rate = ReadNumber(rate_text);
  const double regular_hours = ReadNumber(in[slot.regular_hours]);
  const double overtime_hours = ReadNumber(in[slot.overtime_hours]);
  const double double_time_hours = ReadNumber(in[slot.double_time_hours]);
  const std::string& type = e.*slot.rate_type;

  SlotPay pay;
  if (type == "H") {
    pay.regular = RoundCents(rate * regular_hours);
    // 4 overtime hours at 10.00 give 10 x 4 x 1.5 = 60.00.
    pay.overtime = RoundCents(rate * overtime_hours * 1.5);
    pay.double_time = RoundCents(rate * double_time_hours * 2);
  } else if (type == "S") {
    pay.regular = rate;  // the salary of the period
    const SalaryOvertimeRule& rule = kSalaryOvertime89[FrequencyIndex(frequency)];
    switch (rule.kind) {
      case SalaryOvertimeRule::kNone:
        break;
      case SalaryOvertimeRule::kDivide:
        // A weekly salary of 400 with 2 overtime hours gives 400 x 2 x 1.5 / 40 = 30. Unlike the
        // hourly amounts, this is left unrounded.
        pay.overtime = rate * overtime_hours * 1.5 / rule.hours_per_period;
        pay.double_time = rate * double_time_hours * 2 / rule.hours_per_period;
        break;
      case SalaryOvertimeRule::kFactor:
        // The factors already contain the 1.5 or 2 and the division by the hours of the period, so
        // neither appears here.
        pay.overtime = rate * overtime_hours * static_cast<double>(rule.overtime_factor);
        pay.double_time = rate * double_time_hours * static_cast<double>(rule.double_time_factor);
        break;
    }
  }
  return pay;
}

// Counts a balance down by the deduction; a deduction that would carry the
// balance past zero is cut to what is left of it.
void CountDown(double balance, double& deduction, double& new_balance) {
  // With a balance of 100, a deduction of 30 leaves 70; one of 150 would leave -50, so it is cut
  // to 100 and the balance becomes 0. A negated deduction of -30 in a void raises 70 back to 100.
  // A negative balance is stopped at zero in the same way from below.
  new_balance = balance - deduction;
  if ((balance < 0 && new_balance > 0) || (balance > 0 && new_balance < 0)) {
    deduction = new_balance + deduction;
    new_balance = 0;
  }
}

}  // namespace

LoadedEntry LoadEntry(const PayInputRecord& raw) {
  // Must run before the singles are decoded, because StoredSingle cuts at fixed positions and
  // relies on the full width.
  for (int i = 0; i < kInputFieldCount; ++i) {
    if (raw.InputFields[i].size() != static_cast<std::size_t>(PRE[i].width)) {
      throw PayrollError(err::kBadFileData,
                         EmployeeLabel(raw.EmployeeNumber) + ": pay input field " + PRE[i].name +
                             " holds " + std::to_string(raw.InputFields[i].size()) +
                             " characters instead of " + std::to_string(PRE[i].width));
    }
  }
  LoadedEntry entry;
  entry.employee_number = raw.EmployeeNumber;
  entry.fields = raw.InputFields;
  entry.is_void = raw.VoidFlag == "1";
  entry.void_department = raw.VoidDepartment;
  if (entry.is_void) {
    entry.void_regular_pay = StoredSingle(entry.fields[RateThisPay1]);
    entry.void_overtime_pay = StoredSingle(entry.fields[NewRate1]);
    entry.void_double_time_pay = StoredSingle(entry.fields[RateThisPay2]);
    // The rate fields decoded above are not in the list, since in a void they hold binary singles,
    // not decimal text. BonusPercent is not in it either: negating both factors of the bonus would
    // make it positive again.
    for (InputField f : kVoidAmountFields) entry.fields[f] = AmountText(-ReadNumber(entry.fields[f]));
  }
  return entry;
}

ComputedPay ComputePay(EmployeeRecord employee, const YtdRecord& ytd, const LoadedEntry& in,
                       const CommonBlock& common) {
  // The record as loaded becomes the one in force for this pay.
  ComputedPay out{{}, std::move(employee)};
  EmployeeRecord& e = out.employee;
  PayResult& r = out.result;
  r.employee_number = e.EmployeeNumber;
  r.is_void = in.is_void;
  r.contractor = e.ContractorFlag == "1";
  // Done on the copy alone, so the void prints with its own department while the stored record
  // keeps the present one.
  if (in.is_void) PutText(e.Department, in.void_department);

  if (!IsBlank(in[ChequeCodeOverride])) PutText(e.ChequeCode, in[ChequeCodeOverride]);
  r.cheque_code = e.ChequeCode;
  const Frequency frequency = ResolveFrequency(e, in, common);
  r.pay_frequency = frequency;

  // UpdateEmployeeAfterPay returns early unless this flag is set, so without it a termination
  // would never be dated.
  if (!IsBlank(in[StatusCode])) r.master_changed = true;

  const bool union_member = e.RateType2 == "U";
  // For a union member PayRate2 is an amount per hour, not a second wage rate. It is paid on slot
  // 1 hours of each kind without a premium: 40 regular and 5 overtime hours at 0.50 give 22.50. In
  // a void the override is in force, so the hours are not used.
  if (union_member) {
    r.union_amount = !IsBlank(in[Deduction4Override])
                         ? ReadNumber(in[Deduction4Override])
                         : (ReadNumber(in[RegularHours1]) + ReadNumber(in[OvertimeHours1]) +
                            ReadNumber(in[DoubleTimeHours1])) *
                               ReadNumber(e.PayRate2);
    // The new union rate is stored after the pay; this pay keeps the old one.
    if (!in.is_void && !IsBlank(in[NewRate2])) {
      e.RateChangeDate = RecordDate(common, e.EmployeeNumber);
      r.master_changed = true;
    }
  }

  if (in.is_void) {
    // The voided cheque's pay, taken back. 0.0 - x keeps a zero positive.
    r.regular_pay = 0.0 - RoundCents(in.void_regular_pay);
    r.overtime_pay = 0.0 - RoundCents(in.void_overtime_pay);
    r.double_time_pay = 0.0 - RoundCents(in.void_double_time_pay);
  } else {
    for (const SlotFields* slot : {&kSlot1, &kSlot2}) {
      if (slot == &kSlot2 && union_member) break;
      const SlotPay pay = PaySlot(*slot, e, in, frequency, common, r);
      r.regular_pay += pay.regular;
      r.overtime_pay += pay.overtime;
      r.double_time_pay += pay.double_time;
    }
  }
  // Read after the slots have run, so that a new rate or a rate for this pay shows in the result.
  r.pay_rate_1 = ReadNumber(e.PayRate1);
  r.pay_rate_2 = ReadNumber(e.PayRate2);
  r.regular_hours = ReadNumber(in[RegularHours1]) + ReadNumber(in[RegularHours2]);
  r.overtime_hours = ReadNumber(in[OvertimeHours1]) + ReadNumber(in[OvertimeHours2]);
  r.double_time_hours = ReadNumber(in[DoubleTimeHours1]) + ReadNumber(in[DoubleTimeHours2]);

  // A base of 200 at 10 percent gives 20; in a void the base is -200 and the bonus -20.
  r.bonus_pay = ReadNumber(in[BonusBase]) * ReadNumber(in[BonusPercent]) / 100;
  r.tips = ReadNumber(in[Tips]);
  r.meals = ReadNumber(in[Meals]);
  double gross = r.tips + r.meals + r.regular_pay + r.overtime_pay + r.double_time_pay +
                 r.bonus_pay + r.union_amount;
  // Replaces the whole sum but leaves the single parts as they are, so these need not add up to
  // gross. A void takes its gross from here, as LoadEntry has filled the field.
  if (!IsBlank(in[GrossOverride])) gross = ReadNumber(in[GrossOverride]);
  // Must follow the sum above, or the amount would be counted twice.
  if (r.regular_pay == 0) r.regular_pay = gross;

  // A field counts as entered when it is not blank, so an entered 0 suspends the standing
  // deduction for this pay.
  auto deduction = [&](InputField override_field, const std::string& standing) {
    return ReadNumber(!IsBlank(in[override_field]) ? in[override_field] : standing);
  };
  r.deduction_1 = deduction(Deduction1Override, e.Deduction1);
  r.deduction_2 = deduction(Deduction2Override, e.Deduction2);
  r.deduction_3 = deduction(Deduction3Override, e.Deduction3);
  r.deduction_4 = deduction(Deduction4Override, e.Deduction4);
  if (union_member) r.deduction_4 = r.union_amount;

  const double balance_3 = ReadNumber(e.Balance3);
  const double balance_4 = ReadNumber(e.Balance4);
  // A balance of 0 means there is nothing to count down, and the deduction is taken in full. This
  // comes before the withholding wages and the net because CountDown may cut the deduction they
  // use.
  if (balance_3 != 0 || balance_4 != 0) {
    if (balance_3 != 0) {
      CountDown(balance_3, r.deduction_3, r.new_balance_3);
      PutAmountOrThrow(e.Balance3, r.new_balance_3, e.EmployeeNumber, "Balance3");
    }
    if (balance_4 != 0) {
      CountDown(balance_4, r.deduction_4, r.new_balance_4);
      PutAmountOrThrow(e.Balance4, r.new_balance_4, e.EmployeeNumber, "Balance4");
    }
    r.master_changed = true;
  }

  double wages = gross;
  if (IsPlanDeduction(common.DeductionName3)) wages -= r.deduction_3;
  if (IsPlanDeduction(common.DeductionName4)) wages -= r.deduction_4;
  // A void's negative gross ends at 0 here; the tax it takes back comes from the negated overrides
  // instead.
  if (wages < 0) wages = 0;
  r.withholding_wages = wages;

  double federal = FederalWithholding(wages, frequency, e, in[FederalOverride]);
  double state = StateWithholding(wages, frequency, e, in[StateOverride]);
  // Takes gross, not wages, so plan deductions lower the withholding wages but not FICA or SDI.
  FicaSdi fica_sdi = FicaAndSdiOfPay(gross, r.meals, e, in[FicaOverride], in[SdiOverride]);
  // Placed after the overrides have been applied, so a contractor pays none of these taxes even
  // when an amount was entered.
  if (r.contractor) federal = state = fica_sdi.fica_tax = fica_sdi.sdi_tax = 0;

  // The limits need the year to date without this pay; a ytd already updated would count the pay
  // twice.
  const WageLimits limits =
      ApplyWageLimits(gross, r.meals, fica_sdi.fica_tax, fica_sdi.sdi_tax, e, ytd);
  r.futa_wages = limits.futa_wages;
  r.sui_wages = limits.sui_wages;

  r.gross_pay = RoundCents(gross);
  r.federal_tax = RoundCents(federal);
  r.fica_tax = RoundCents(limits.fica_tax);
  r.state_tax = RoundCents(state);
  r.sdi_tax = RoundCents(limits.sdi_tax);

  // Tips and meals were added to gross to be taxed, and are taken out again here. The taxes go in
  // already rounded, so the net agrees with the figures shown.
  r.net_pay = RoundCents(r.gross_pay - r.tips - r.meals - r.federal_tax - r.fica_tax -
                         r.state_tax - r.sdi_tax - r.deduction_1 - r.deduction_2 -
                         r.deduction_3 - r.deduction_4);
  r.total_deductions = r.deduction_1 + r.deduction_2 + r.deduction_3 + r.deduction_4;
  return out;
}

EmployeeRecord UpdateEmployeeAfterPay(const EmployeeRecord& stored, const LoadedEntry& in,
                                      const PayResult& pay, const CommonBlock& common) {
  if (!pay.master_changed) return stored;
  // Starts from stored, not from ComputedPay's employee, so a rate for this pay, an entered
  // frequency or a cheque code override does not become permanent.
  EmployeeRecord e = stored;
  // A void's rate fields carry the voided pay, and a void changes no rate.
  if (!in.is_void) {
    if (!IsBlank(in[NewRate1])) {
      PutText(e.PayRate1, in[NewRate1]);
      e.RateChangeDate = RecordDate(common, e.EmployeeNumber);
    }
    if (!IsBlank(in[NewRate2])) {
      PutText(e.PayRate2, in[NewRate2]);
      e.RateChangeDate = RecordDate(common, e.EmployeeNumber);
    }
  }
  if (in[StatusCode] == "T") e.TerminationDate = RecordDate(common, e.EmployeeNumber);
  // A deduction whose balance is paid off stops.
  if (pay.new_balance_3 == 0 && ReadNumber(stored.Balance3) != 0) e.Deduction3 = "   0.00";
  if (pay.new_balance_4 == 0 && ReadNumber(stored.Balance4) != 0) e.Deduction4 = "   0.00";
  // Safe to write after a mere rate change too: when the stored balance was 0, the new one is
  // still 0.
  PutAmountOrThrow(e.Balance3, pay.new_balance_3, e.EmployeeNumber, "Balance3");
  PutAmountOrThrow(e.Balance4, pay.new_balance_4, e.EmployeeNumber, "Balance4");
  return e;
}

}  // namespace payroll
