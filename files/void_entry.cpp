/*
 * Builds the entry that takes back a printed cheque, and keeps the link between the two.
 * VoidEntryOf copies the cheque's figures and writes its history record number into Unused;
 * VoidedHistoryRecord reads that number back from an entry. WithVoidedStatus works on the other
 * side, changing the status in the raw bytes of the cheque's history record.
 */
#include "files/void_entry.h"

#include "files/encoding.h"
#include "files/layout.h"
#include "frame/errors.h"
#include "frame/numbers.h"

namespace payroll {

namespace {

// Writer and reader of Unused both count by these two widths, so a change here makes entries
// already written unreadable.
constexpr std::size_t kChequeDigits = 5;
constexpr std::size_t kRecordDigits = 6;

// The single in the last 4 characters of a 7-character input field.
std::string SingleField(float value) { return "   " + EncodeSingle(value); }

}  // namespace

PayInputRecord VoidEntryOf(const ChequeRecord& cheque, long history_record) {
  PayInputRecord v;
  v.EmployeeNumber = cheque.EmployeeNumber;
  const auto amount = [&](InputField f, float value) {
    // Rounding comes before the test for 0, so a stray 0.004 stays blank too. The length is
    // checked before PutNumber, so an amount too wide stops the void.
    const double cents = RoundCents(static_cast<double>(value));
    if (cents == 0) return;
    const std::string text = FieldNumberText(cents, v[f].size());
    if (text.size() > v[f].size())
      throw PayrollError(err::kBadInput, "the check's " + std::string(PRE[f].name) + " " +
                                             std::string(Trim(text)) + " does not fit the " +
                                             std::to_string(v[f].size()) +
                                             " characters of the void entry's field");
    PutNumber(v[f], cents);
  };
  amount(BonusBase, cheque.BonusPay);
  // Tests the rounded bonus as amount does, so the percent is set exactly when BonusBase is.
  if (RoundCents(static_cast<double>(cheque.BonusPay)) != 0) PutNumber(v[BonusPercent], 100);
  amount(Tips, cheque.Tips);
  amount(Meals, cheque.Meals);
  amount(GrossOverride, cheque.GrossPay);
  amount(FederalOverride, cheque.FederalTax);
  amount(FicaOverride, cheque.FicaTax);
  amount(StateOverride, cheque.StateTax);
  amount(SdiOverride, cheque.SdiTax);
  amount(Deduction1Override, cheque.Deduction1);
  amount(Deduction2Override, cheque.Deduction2);
  amount(Deduction3Override, cheque.Deduction3);
  amount(Deduction4Override, cheque.Deduction4);
  // These three skip the rounding and the test for 0: the single goes in as it is, even when it is
  // 0.
  v[RateThisPay1] = SingleField(cheque.RegularPay);
  v[NewRate1] = SingleField(cheque.OvertimePay);
  v[RateThisPay2] = SingleField(cheque.DoubleTimePay);
  v.VoidDepartment = cheque.Department;
  v.VoidFlag = "1";
  const std::string record = std::to_string(history_record);
  if (history_record < 1 || record.size() > kRecordDigits)
    throw PayrollError(err::kBadInput, "check history record " + record + " cannot be named");
  // Both replacements keep the length of Unused only if ChequeNumber has at least 5 characters.
  // Record 42 starts at 5 + 6 - 2 = 9 and fills positions 9 and 10.
  v.Unused.replace(0, kChequeDigits, cheque.ChequeNumber.substr(0, kChequeDigits));
  v.Unused.replace(kChequeDigits + kRecordDigits - record.size(), record.size(), record);
  return v;
}

std::optional<long> VoidedHistoryRecord(const PayInputRecord& entry) {
  if (entry.VoidFlag != "1") return std::nullopt;
  const std::string_view digits = Trim(std::string_view(entry.Unused).substr(kChequeDigits, kRecordDigits));
  // With digits alone, and 6 at most, stol can neither throw nor overflow.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return std::stol(std::string(digits));
}

std::string WithVoidedStatus(std::string record, bool voided) {
  // Looked up once and kept for later calls; the cheque layout must have a field named Status,
  // since the result is dereferenced at once.
  static const FieldSpec& status = *FindField(LayoutOf(RecordKind::kCheque), "Status");
  SetField(status, record, 0, voided ? kVoidedStatus : "N");
  return record;
}

}  // namespace payroll
