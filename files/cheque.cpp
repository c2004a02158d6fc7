/*
 * Converts cheque history records between their fixed-length bytes and ChequeRecord, and rounds
 * hours for the three whole-hour fields. One table of names, offsets, lengths and encodings drives
 * decoding, encoding and the published layout, so a change to the table reaches all three.
 */
#include "files/cheque.h"

#include <cmath>

#include "files/record_codec.h"
#include "frame/errors.h"

namespace payroll {

namespace {

using detail::Field;
using C = ChequeRecord;

// Gives the accessor for one member in a form that lets text, float and integer members share one
// table type.
template <auto M>
constexpr auto Member = &detail::MemberSlot<C, M>;

using enum Encoding;

// Each offset is the previous offset plus the previous length: NetPay at 52 takes 4 bytes, so
// Status is at 56. The last field ends at 90 + 4 = 94, the record length. Resizing a field shifts
// those after it.
constexpr std::array<Field<C>, 25> kFields = {{
    {{"PayDate", 0, 8, kText}, Member<&C::PayDate>},
    {{"GrossPay", 8, 4, kSingle}, Member<&C::GrossPay>},
    {{"FederalTax", 12, 4, kSingle}, Member<&C::FederalTax>},
    {{"FicaTax", 16, 4, kSingle}, Member<&C::FicaTax>},
    {{"StateTax", 20, 4, kSingle}, Member<&C::StateTax>},
    {{"SdiTax", 24, 4, kSingle}, Member<&C::SdiTax>},
    {{"Tips", 28, 4, kSingle}, Member<&C::Tips>},
    {{"Meals", 32, 4, kSingle}, Member<&C::Meals>},
    {{"Deduction1", 36, 4, kSingle}, Member<&C::Deduction1>},
    {{"Deduction2", 40, 4, kSingle}, Member<&C::Deduction2>},
    {{"Deduction3", 44, 4, kSingle}, Member<&C::Deduction3>},
    {{"Deduction4", 48, 4, kSingle}, Member<&C::Deduction4>},
    {{"NetPay", 52, 4, kSingle}, Member<&C::NetPay>},
    {{"Status", 56, 1, kText}, Member<&C::Status>},
    {{"EmployeeNumber", 57, 4, kText}, Member<&C::EmployeeNumber>},
    {{"ChequeCode", 61, 4, kText}, Member<&C::ChequeCode>},
    {{"Department", 65, 2, kText}, Member<&C::Department>},
    {{"ChequeNumber", 67, 5, kText}, Member<&C::ChequeNumber>},
    {{"RegularPay", 72, 4, kSingle}, Member<&C::RegularPay>},
    {{"OvertimePay", 76, 4, kSingle}, Member<&C::OvertimePay>},
    {{"DoubleTimePay", 80, 4, kSingle}, Member<&C::DoubleTimePay>},
    {{"RegularHours", 84, 2, kInt16}, Member<&C::RegularHours>},
    {{"OvertimeHours", 86, 2, kInt16}, Member<&C::OvertimeHours>},
    {{"DoubleTimeHours", 88, 2, kInt16}, Member<&C::DoubleTimeHours>},
    {{"BonusPay", 90, 4, kSingle}, Member<&C::BonusPay>},
}};

static_assert(detail::Contiguous(kFields, C::kLength));

}  // namespace

ChequeRecord DecodeCheque(std::string_view bytes) {
  return detail::DecodeWith<kFields>(bytes, C::kLength, "a check history record");
}

std::string Encode(const ChequeRecord& rec) {
  return detail::EncodeWith<kFields>(rec, C::kLength, "check history record");
}

std::int16_t WholeHours(double hours) {
  const double whole = std::round(hours);  // an exact half away from zero
  // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
  // and is refused. The negated form also refuses NaN, for which both comparisons are false.
  if (!(whole >= -32768.0 && whole <= 32767.0))
    throw PayrollError(err::kBadInput, "hours " + std::to_string(hours) +
                                           " do not fit the check record's whole hours");
  return static_cast<std::int16_t>(whole);
}

const Layout& detail::ChequeLayout() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const Layout layout{RecordKind::kCheque, "ChequeRecord", "", {"CHK"}, C::kLength,
                             SpecsOf(kFields)};
  return layout;
}

}  // namespace payroll
