/*
 * Converts employee records between their 281 stored bytes and EmployeeRecord, and formats social
 * security numbers for print. Names, widths and kinds come from the EMP table; at compile time
 * they become offsets and encodings, paired with struct members in kFields. DecodeEmployee, Encode
 * and EmployeeLayout work from that one array, so a width changed in EMP moves the later fields
 * for all three.
 */
#include "files/emp.h"

#include "files/record_codec.h"

namespace payroll {

namespace {

using detail::Field;
using E = EmployeeRecord;

// Flags, months, days and years (kinds 1 to 4) fall through to text along with kind 0.
constexpr Encoding EncodingOfKind(int kind) {
  return kind == 5 ? Encoding::kWholeNumber : kind == 6 ? Encoding::kNumber : Encoding::kText;
}

// The record holds entry 55 (the employee number) first, then entries 1 to
// 54 in table order; offsets follow from the widths.
constexpr int EmpOffset(std::size_t entry) {
  // Indexes count from 0, so 54 is entry 55. For FirstName, index 2, the sum below is 4 + 2 + 15 =
  // 21.
  if (entry == 54) return 0;
  int offset = EMP[54].width;
  for (std::size_t i = 0; i < entry; ++i) offset += EMP[i].width;
  return offset;
}

constexpr FieldSpec Spec(std::size_t entry) {
  return FieldSpec{EMP[entry].name, EmpOffset(entry), EMP[entry].width,
                   EncodingOfKind(EMP[entry].kind)};
}

template <auto M>
constexpr auto Whole = &detail::MemberSlot<E, M>;
// Month, day and year of a date member of 8 characters.
template <auto M, std::size_t Pos>
constexpr auto Part = &detail::PartSlot<E, M, Pos, 8>;

// Rows stand in record order, hence Spec(54) first. The index alone decides name, offset and
// width, and the member is matched to it by hand, so both halves of a row must change together. A
// date takes three rows, its parts starting at characters 0, 2 and 4 of one member.
constexpr std::array<Field<E>, 55> kFields = {{
    {Spec(54), Whole<&E::EmployeeNumber>},
    {Spec(0), Whole<&E::Department>},
    {Spec(1), Whole<&E::LastName>},
    {Spec(2), Whole<&E::FirstName>},
    {Spec(3), Whole<&E::MiddleInitial>},
    {Spec(4), Whole<&E::Street>},
    {Spec(5), Whole<&E::City>},
    {Spec(6), Whole<&E::State>},
    {Spec(7), Whole<&E::Zip>},
    {Spec(8), Whole<&E::Ssn>},
    {Spec(9), Whole<&E::MaritalStatus>},
    {Spec(10), Whole<&E::Exemptions>},
    {Spec(11), Whole<&E::PayRate1>},
    {Spec(12), Whole<&E::PayRate2>},
    {Spec(13), Whole<&E::RateType1>},
    {Spec(14), Whole<&E::RateType2>},
    {Spec(15), Whole<&E::ChequeCode>},
    {Spec(16), Whole<&E::Deduction1>},
    {Spec(17), Whole<&E::Deduction2>},
    {Spec(18), Whole<&E::Deduction3>},
    {Spec(19), Whole<&E::Deduction4>},
    {Spec(20), Whole<&E::Balance3>},
    {Spec(21), Whole<&E::Balance4>},
    {Spec(22), Whole<&E::PayFrequency>},
    {Spec(23), Whole<&E::PhoneAreaCode>},
    {Spec(24), Whole<&E::PhoneExchange>},
    {Spec(25), Whole<&E::PhoneLine>},
    {Spec(26), Whole<&E::Comment>},
    {Spec(27), Whole<&E::ContractorFlag>},
    {Spec(28), Part<&E::Date1, 0>},
    {Spec(29), Part<&E::Date1, 2>},
    {Spec(30), Part<&E::Date1, 4>},
    {Spec(31), Part<&E::Date2, 0>},
    {Spec(32), Part<&E::Date2, 2>},
    {Spec(33), Part<&E::Date2, 4>},
    {Spec(34), Part<&E::Date3, 0>},
    {Spec(35), Part<&E::Date3, 2>},
    {Spec(36), Part<&E::Date3, 4>},
    {Spec(37), Whole<&E::ExtraText>},
    {Spec(38), Part<&E::Date4, 0>},
    {Spec(39), Part<&E::Date4, 2>},
    {Spec(40), Part<&E::Date4, 4>},
    {Spec(41), Part<&E::RateChangeDate, 0>},
    {Spec(42), Part<&E::RateChangeDate, 2>},
    {Spec(43), Part<&E::RateChangeDate, 4>},
    {Spec(44), Part<&E::TerminationDate, 0>},
    {Spec(45), Part<&E::TerminationDate, 2>},
    {Spec(46), Part<&E::TerminationDate, 4>},
    {Spec(47), Whole<&E::FicaFlag>},
    {Spec(48), Whole<&E::SdiFlag>},
    {Spec(49), Whole<&E::Flag3>},
    {Spec(50), Whole<&E::ExtraFederalTax>},
    {Spec(51), Whole<&E::ExtraStateTax>},
    {Spec(52), Whole<&E::FixedFederalTax>},
    {Spec(53), Whole<&E::FixedStateTax>},
}};

// A width changed in EMP needs a matching kLength, or the build stops here.
static_assert(detail::Contiguous(kFields, E::kLength), "the field table's widths make the record");

}  // namespace

EmployeeRecord DecodeEmployee(std::string_view bytes) {
  return detail::DecodeWith<kFields>(bytes, E::kLength, "an employee record");
}

std::string SsnText(std::string_view ssn) {
  std::string out;
  // Positions past the end of ssn give blanks, so the result has 11 characters whatever the input:
  // "12345" becomes "123-45-" and four blanks. Characters after the ninth are dropped.
  const auto digits = [&](std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) out += i < ssn.size() ? ssn[i] : ' ';
  };
  digits(0, 3);
  out += '-';
  digits(3, 2);
  out += '-';
  digits(5, 4);
  return out;
}

std::string Encode(const EmployeeRecord& rec) {
  return detail::EncodeWith<kFields>(rec, E::kLength, "employee record");
}

const Layout& detail::EmployeeLayout() {
  // Built on the first call and kept from then on, so callers may hold on to the returned
  // reference.
  static const Layout layout{RecordKind::kEmployee, "EmployeeRecord", "", {"EMP", "WRK"},
                             E::kLength, SpecsOf(kFields)};
  return layout;
}

}  // namespace payroll
