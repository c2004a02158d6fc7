#include "files/pre.h"

#include <utility>

#include "files/record_codec.h"

namespace payroll {

namespace {

using detail::Field;
using P = PayInputRecord;

template <int K>
detail::Slot InputSlot(P& r, int) {
  return detail::SlotOfValue(r.InputFields[K]);
}

// Input field K follows the employee number and the fields before it.
constexpr int InputOffset(int k) {
  int offset = 4;
  for (int i = 0; i < k; ++i) offset += PRE[static_cast<std::size_t>(i)].width;
  return offset;
}

template <int K>
constexpr Field<P> Input() {
  constexpr auto& f = PRE[K];
  return {{f.name, InputOffset(K), f.width,
           f.kind == 5 ? Encoding::kWholeNumber : f.kind == 6 ? Encoding::kNumber : Encoding::kText},
          &InputSlot<K>};
}

// The member fields name their slot function in full rather than through a
// variable template: clang does not emit a function template whose address
// a variable template gives inside a constant-evaluated function, and the
// link then fails.
template <std::size_t... K>
constexpr std::array<Field<P>, 5 + sizeof...(K)> MakeFields(std::index_sequence<K...>) {
  return {{
      {{"EmployeeNumber", 0, 4, Encoding::kWholeNumber}, &detail::MemberSlot<P, &P::EmployeeNumber>},
      Input<K>()...,
      {{"VoidDepartment", 174, 2, Encoding::kText}, &detail::MemberSlot<P, &P::VoidDepartment>},
      {{"EntryReference", 176, 4, Encoding::kText}, &detail::MemberSlot<P, &P::EntryReference>},
      {{"VoidFlag", 180, 1, Encoding::kText}, &detail::MemberSlot<P, &P::VoidFlag>},
      {{"Unused", 181, 36, Encoding::kText}, &detail::MemberSlot<P, &P::Unused>},
  }};
}

constexpr auto kFields = MakeFields(std::make_index_sequence<kInputFieldCount>());

static_assert(InputOffset(kInputFieldCount) == 174, "the 27 input fields take 170 characters");
static_assert(detail::Contiguous(kFields, P::kLength));

}  // namespace

PayInputRecord DecodePayInput(std::string_view bytes) {
  return detail::DecodeWith<kFields>(bytes, P::kLength, "a pay input record");
}

std::string Encode(const PayInputRecord& rec) {
  return detail::EncodeWith<kFields>(rec, P::kLength, "pay input record");
}

const Layout& detail::PayInputLayout() {
  static const Layout layout{RecordKind::kPayInput, "PayInputRecord", "", {"PAY", "PRE"},
                             P::kLength, SpecsOf(kFields)};
  return layout;
}

}  // namespace payroll
