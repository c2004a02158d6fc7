/*
 * Converts department history records between their 46 stored bytes and structs by way of two
 * constexpr field tables, one for the yearly sums and one for the header. The decoder, the encoder
 * and the layout description of a record take the same table, so an offset is changed in one
 * place. DepartmentCount works on an already decoded header and turns its single into a bounded
 * int.
 */
#include "files/department.h"

#include <cmath>

#include "files/record_codec.h"
#include "frame/errors.h"

namespace payroll {

namespace {

using detail::Field;
using D = DepartmentRecord;
using H = DepartmentHeaderRecord;

// D is given beside M because &D::RegularPay is a pointer to a member of the base
// DepartmentSums<float>; M alone does not name the record.
template <auto M>
constexpr auto Member = &detail::MemberSlot<D, M>;

using enum Encoding;

constexpr std::array<Field<D>, 12> kFields = {{
    {{"Code", 0, 2, kText}, Member<&D::Code>},
    {{"RegularPay", 2, 4, kSingle}, Member<&D::RegularPay>},
    {{"OvertimePay", 6, 4, kSingle}, Member<&D::OvertimePay>},
    {{"GrossPay", 10, 4, kSingle}, Member<&D::GrossPay>},
    {{"FederalTax", 14, 4, kSingle}, Member<&D::FederalTax>},
    {{"FicaTax", 18, 4, kSingle}, Member<&D::FicaTax>},
    {{"StateTax", 22, 4, kSingle}, Member<&D::StateTax>},
    {{"SdiTax", 26, 4, kSingle}, Member<&D::SdiTax>},
    {{"Tips", 30, 4, kSingle}, Member<&D::Tips>},
    {{"Meals", 34, 4, kSingle}, Member<&D::Meals>},
    {{"Deductions", 38, 4, kSingle}, Member<&D::Deductions>},
    {{"NetPay", 42, 4, kSingle}, Member<&D::NetPay>},
}};

// The other 42 bytes belong to no field, so only kFields is held to the full record length below.
constexpr std::array<Field<H>, 1> kHeaderFields = {{
    {{"Count", 2, 4, kSingle}, &detail::MemberSlot<H, &H::Count>},
}};

static_assert(detail::Contiguous(kFields, D::kLength));

}  // namespace

DepartmentRecord DecodeDepartment(std::string_view bytes) {
  return detail::DecodeWith<kFields>(bytes, D::kLength, "a department history record");
}

std::string Encode(const DepartmentRecord& rec) {
  return detail::EncodeWith<kFields>(rec, D::kLength, "department history record");
}

DepartmentHeaderRecord DecodeDepartmentHeader(std::string_view bytes) {
  return detail::DecodeWith<kHeaderFields>(bytes, H::kLength, "the department history header");
}

std::string Encode(const DepartmentHeaderRecord& rec) {
  return detail::EncodeWith<kHeaderFields>(rec, H::kLength, "department history header");
}

int DepartmentCount(const DepartmentHeaderRecord& header, int max_count,
                    std::string_view file_name) {
  const float c = header.Count;
  // Negated so that a NaN, which fails both bounds, is refused too. The range must hold before the
  // cast, since converting a float outside int's range is undefined. With max_count 20, 12 passes,
  // while 12.5, -1 and 21 throw.
  if (!(c >= 0 && c <= static_cast<float>(max_count)) || std::floor(c) != c)
    throw PayrollError(err::kBadFileData,
                       std::string(file_name) + ": the department count " + std::to_string(c) +
                           " is not a whole number from 0 to " + std::to_string(max_count));
  return static_cast<int>(c);
}

const Layout& detail::DepartmentLayout() {
  static const Layout layout{RecordKind::kDepartment, "DepartmentRecord", "department", {"DPT"},
                             D::kLength, SpecsOf(kFields)};
  return layout;
}

const Layout& detail::DepartmentHeaderLayout() {
  static const Layout layout{RecordKind::kDepartmentHeader, "DepartmentRecord", "header", {"DPT"},
                             H::kLength, SpecsOf(kHeaderFields)};
  return layout;
}

}  // namespace payroll
