/*
 * Converts the year-to-date record between its 458 bytes and a struct, driven by the kFields
 * table. Decoding, encoding and the layout share that table, so they cannot disagree about where a
 * figure stands. Most figures stay text in the struct, while the deductions become floats, which
 * matters for a record that is all blanks.
 */
#include "files/ytd.h"

#include "files/record_codec.h"

namespace payroll {

namespace {

using detail::Field;
using Y = YtdRecord;

// Gives the MemberSlot for one member, chosen at compile time, so that text and float members,
// single or in arrays, can stand in one constexpr table.
template <auto M>
constexpr auto Member = &detail::MemberSlot<Y, M>;

using enum Encoding;

// Fourteen groups: the four quarters, then the year so far.
constexpr std::array<Field<Y>, 27> kFields = {{
    {{"GrossQ", 0, 9, kNumber, 4}, Member<&Y::GrossQ>},
    {{"GrossYtd", 36, 9, kNumber}, Member<&Y::GrossYtd>},
    {{"FederalTaxQ", 45, 9, kNumber, 4}, Member<&Y::FederalTaxQ>},
    {{"FederalTaxYtd", 81, 9, kNumber}, Member<&Y::FederalTaxYtd>},
    {{"StateTaxQ", 90, 9, kNumber, 4}, Member<&Y::StateTaxQ>},
    {{"StateTaxYtd", 126, 9, kNumber}, Member<&Y::StateTaxYtd>},
    {{"SdiQ", 135, 7, kNumber, 4}, Member<&Y::SdiQ>},
    {{"SdiYtd", 163, 7, kNumber}, Member<&Y::SdiYtd>},
    {{"FicaQ", 170, 8, kNumber, 4}, Member<&Y::FicaQ>},
    {{"FicaYtd", 202, 8, kNumber}, Member<&Y::FicaYtd>},
    {{"TipsQ", 210, 8, kNumber, 4}, Member<&Y::TipsQ>},
    {{"TipsYtd", 242, 8, kNumber}, Member<&Y::TipsYtd>},
    {{"MealsQ", 250, 8, kNumber, 4}, Member<&Y::MealsQ>},
    {{"MealsYtd", 282, 8, kNumber}, Member<&Y::MealsYtd>},
    {{"FutaWagesQ", 290, 8, kNumber, 4}, Member<&Y::FutaWagesQ>},
    {{"FutaWagesYtd", 322, 8, kNumber}, Member<&Y::FutaWagesYtd>},
    {{"SuiWagesQ", 330, 8, kNumber, 4}, Member<&Y::SuiWagesQ>},
    {{"SuiWagesYtd", 362, 8, kNumber}, Member<&Y::SuiWagesYtd>},
    // A whole number: the last two characters of the weeks' decimal text.
    {{"WeeksQ", 370, 2, kWholeNumber, 4}, Member<&Y::WeeksQ>},
    {{"Deduction1Q", 378, 4, kSingle, 4}, Member<&Y::Deduction1Q>},
    {{"Deduction1Ytd", 394, 4, kSingle}, Member<&Y::Deduction1Ytd>},
    {{"Deduction2Q", 398, 4, kSingle, 4}, Member<&Y::Deduction2Q>},
    {{"Deduction2Ytd", 414, 4, kSingle}, Member<&Y::Deduction2Ytd>},
    {{"Deduction3Q", 418, 4, kSingle, 4}, Member<&Y::Deduction3Q>},
    {{"Deduction3Ytd", 434, 4, kSingle}, Member<&Y::Deduction3Ytd>},
    {{"Deduction4Q", 438, 4, kSingle, 4}, Member<&Y::Deduction4Q>},
    {{"Deduction4Ytd", 454, 4, kSingle}, Member<&Y::Deduction4Ytd>},
}};

// A table that fails this check stops the build. The rows run on from each other: GrossQ's four
// texts of 9 fill 0 to 35, GrossYtd follows at 36, and the last row ends at 454 + 4 = 458.
// Widening a field therefore means moving every offset after it and kLength.
static_assert(detail::Contiguous(kFields, Y::kLength));

}  // namespace

// Decoded from blanks rather than default-made: YtdRecord{} has deductions of exactly 0, while
// four blank bytes decode to a tiny value that is not 0, so the two do not compare equal.
YtdRecord BlankYtdRecord() { return DecodeYtd(Blanks(Y::kLength)); }

YtdRecord DecodeYtd(std::string_view bytes) {
  return detail::DecodeWith<kFields>(bytes, Y::kLength, "a year-to-date record");
}

std::string Encode(const YtdRecord& rec) {
  return detail::EncodeWith<kFields>(rec, Y::kLength, "year-to-date record");
}

const Layout& detail::YtdLayout() {
  // Built on the first call and shared by reference afterwards. Both extensions are listed because
  // the work copy has the same form as the file itself.
  static const Layout layout{RecordKind::kYtd, "YtdRecord", "", {"YTD", "BAK"}, Y::kLength,
                             SpecsOf(kFields)};
  return layout;
}

}  // namespace payroll
