/*
 * Converts control records to and from their 12 bytes and builds new ones from a number and a
 * text. MakeControlRecord pads both values to the full field width, so its result is ready for
 * Encode.
 */
#include "files/control.h"

#include "files/encoding.h"
#include "files/record_codec.h"
#include "frame/errors.h"
#include "frame/numbers.h"

namespace payroll {

namespace {

using detail::Field;
using C = ControlRecord;

template <auto M>
constexpr auto Member = &detail::MemberSlot<C, M>;

constexpr std::array<Field<C>, 2> kFields = {{
    {{"First", 0, 6, Encoding::kWholeNumber}, Member<&C::First>},
    {{"Second", 6, 6, Encoding::kWholeNumber}, Member<&C::Second>},
}};

static_assert(detail::Contiguous(kFields, C::kLength));

// The length test must come first: the sizes are unsigned, so 6 minus a longer length would wrap
// to a huge count of blanks. "01045" gains one blank, and an empty text becomes six.
std::string RightAligned(std::string text, std::string_view what) {
  if (text.size() > 6)
    throw PayrollError(err::kBadInput, "the control record's " + std::string(what) + " \"" +
                                           text + "\" does not fit in 6 characters");
  return std::string(6 - text.size(), ' ') + text;
}

}  // namespace

ControlRecord DecodeControl(std::string_view bytes) {
  return detail::DecodeWith<kFields>(bytes, C::kLength, "a control record");
}

std::string Encode(const ControlRecord& rec) {
  return detail::EncodeWith<kFields>(rec, C::kLength, "control record");
}

ControlRecord MakeControlRecord(double first, std::string_view second) {
  ControlRecord rec;
  // The width of 6 is passed on so that a six-digit number can give up its leading blank and still
  // fit.
  rec.First = RightAligned(FieldNumberText(first, 6), "first field");
  rec.Second = RightAligned(std::string(second), "second field");
  return rec;
}

const Layout& detail::ControlLayout() {
  static const Layout layout{RecordKind::kControl, "ControlRecord", "", {"KEY"}, C::kLength,
                             SpecsOf(kFields)};
  return layout;
}

}  // namespace payroll
