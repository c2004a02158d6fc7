// The one codec behind every record struct: a table that binds each field
// of a layout (name, offset, width, encoding) to the member of the struct
// that holds it. Decoding and encoding walk the table; the generic Layout
// (layout.h) is made from the same table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "files/encoding.h"
#include "files/layout.h"

namespace payroll::detail {

// Where one element of a field lives in a record struct: characters
// pos .. pos + width of a text member that is `size` characters long (0: the
// member is the element itself, as wide as the field), or a float, or an
// int16.
struct Slot {
  std::string* text = nullptr;
  std::size_t pos = 0;
  std::size_t size = 0;
  float* single = nullptr;
  std::int16_t* int16 = nullptr;
};

template <class R>
struct Field {
  using Record = R;
  FieldSpec spec;
  Slot (*slot)(R&, int element);
};

template <class T>
Slot SlotOfValue(T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return Slot{&v, 0, 0, nullptr, nullptr};
  } else if constexpr (std::is_same_v<T, float>) {
    return Slot{nullptr, 0, 0, &v, nullptr};
  } else {
    static_assert(std::is_same_v<T, std::int16_t>);
    return Slot{nullptr, 0, 0, nullptr, &v};
  }
}

// A member that holds the whole field: a value, or an array of the group's
// elements.
template <class R, auto Member>
Slot MemberSlot(R& r, int element) {
  auto& m = r.*Member;
  using T = std::remove_cvref_t<decltype(m)>;
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, float> ||
                std::is_same_v<T, std::int16_t>) {
    return SlotOfValue(m);
  } else {
    return SlotOfValue(m.at(static_cast<std::size_t>(element)));
  }
}

// A field that is part of a text member (the month, day and year of a date).
template <class R, auto Member, std::size_t Pos, std::size_t Size>
Slot PartSlot(R& r, int) {
  return Slot{&(r.*Member), Pos, Size, nullptr, nullptr};
}

// True when the fields follow one another without gap or overlap and the
// last one ends the record.
template <class R, std::size_t N>
constexpr bool Contiguous(const std::array<Field<R>, N>& table, std::size_t length) {
  int at = 0;
  for (const auto& f : table) {
    if (f.spec.offset != at || f.spec.width <= 0 || f.spec.count <= 0) return false;
    at = f.spec.end();
  }
  return static_cast<std::size_t>(at) == length;
}

template <class R, std::size_t N>
std::vector<FieldSpec> SpecsOf(const std::array<Field<R>, N>& table) {
  std::vector<FieldSpec> out;
  out.reserve(N);
  for (const auto& f : table) out.push_back(f.spec);
  return out;
}

constexpr bool IsTextEncoding(Encoding e) {
  return e == Encoding::kText || e == Encoding::kWholeNumber || e == Encoding::kNumber;
}

// The member a table entry points at must be of its encoding's type.
inline void Check(const Slot& s, Encoding encoding, std::string_view name) {
  const bool ok = IsTextEncoding(encoding) ? s.text != nullptr
                  : encoding == Encoding::kSingle ? s.single != nullptr
                                                  : s.int16 != nullptr;
  if (!ok) throw std::logic_error("field " + std::string(name) + " is bound to a member of another type");
}

// Decoding and encoding walk a table given as a template argument: every
// field's offset, width, encoding and slot are then constants, the slot is
// called directly and a field's characters are copied as a few moves, which
// matters for the records read and written for every entry of a run.

// Calls visit(slot, offset, element) for every element of field K of the
// table: its slot in r and where its characters lie in the record.
template <const auto& Table, std::size_t K, class R, class Visit>
void ForEachElement(R& r, Visit visit) {
  constexpr FieldSpec spec = Table[K].spec;
  constexpr auto slot = Table[K].slot;
  constexpr auto offset = static_cast<std::size_t>(spec.offset);
  constexpr auto w = static_cast<std::size_t>(spec.width);
  for (int i = 0; i < spec.count; ++i) {
    const Slot s = slot(r, i);
    Check(s, spec.encoding, spec.name);
    visit(s, offset + static_cast<std::size_t>(i) * w, i);
  }
}

// Field K of the table decoded from the record's bytes into r.
template <const auto& Table, std::size_t K, class R>
void DecodeField(R& r, const char* bytes) {
  constexpr FieldSpec spec = Table[K].spec;
  ForEachElement<Table, K>(r, [&](const Slot& s, std::size_t offset, int) {
    constexpr auto w = static_cast<std::size_t>(spec.width);
    const char* b = bytes + offset;
    if constexpr (IsTextEncoding(spec.encoding)) {
      // The field's characters go over the member's in place; a member of
      // another size (never one of a fresh record) is first made as wide as
      // it must be.
      const std::size_t size = s.size != 0 ? s.size : w;
      if (s.text->size() != size) s.text->assign(size, ' ');
      std::memcpy(s.text->data() + s.pos, b, w);
    } else if constexpr (spec.encoding == Encoding::kSingle) {
      *s.single = DecodeSingle(std::string_view(b, w));
    } else {
      *s.int16 = DecodeInt16(std::string_view(b, w));
    }
  });
}

template <const auto& Table, std::size_t K, class R>
void EncodeField(R& r, char* out, std::string_view what) {
  constexpr FieldSpec spec = Table[K].spec;
  ForEachElement<Table, K>(r, [&](const Slot& s, std::size_t offset, int i) {
    char* at = out + offset;
    if constexpr (IsTextEncoding(spec.encoding)) {
      constexpr auto w = static_cast<std::size_t>(spec.width);
      const std::size_t size = s.size != 0 ? s.size : w;
      if (s.text->size() != size)
        throw std::logic_error(std::string(what) + " field " + ElementName(spec, i) + " holds " +
                               std::to_string(s.text->size()) + " characters instead of " +
                               std::to_string(size));
      std::memcpy(at, s.text->data() + s.pos, w);
    } else if constexpr (spec.encoding == Encoding::kSingle) {
      EncodeSingleAt(*s.single, at);
    } else {
      EncodeInt16At(*s.int16, at);
    }
  });
}

// Decodes the bytes of one record into r, every member the table binds.
template <const auto& Table, class R>
void DecodeInto(R& r, std::string_view bytes, std::size_t length, std::string_view what) {
  if (bytes.size() != length)
    throw std::invalid_argument(std::string(what) + " takes " + std::to_string(length) +
                                " bytes, not " + std::to_string(bytes.size()));
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    (DecodeField<Table, K>(r, bytes.data()), ...);
  }(std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(Table)>>>());
}

template <const auto& Table>
auto DecodeWith(std::string_view bytes, std::size_t length, std::string_view what) {
  typename std::remove_cvref_t<decltype(Table)>::value_type::Record r;
  DecodeInto<Table>(r, bytes, length, what);
  return r;
}

template <const auto& Table, class R>
std::string EncodeWith(const R& rec, std::size_t length, std::string_view what) {
  std::string out(length, ' ');
  // The slots only read through this reference.
  R& r = const_cast<R&>(rec);
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    (EncodeField<Table, K>(r, out.data(), what), ...);
  }(std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(Table)>>>());
  return out;
}

// The layouts of the record headers, made from their tables.
const Layout& ControlLayout();
const Layout& EmployeeLayout();
const Layout& YtdLayout();
const Layout& PayInputLayout();
const Layout& TaxAccumulatorLayout();
const Layout& ChequeLayout();
const Layout& NetPayLayout();
const Layout& NetPayDateLayout();
const Layout& DepartmentLayout();
const Layout& DepartmentHeaderLayout();

}  // namespace payroll::detail
