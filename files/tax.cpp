/*
 * Turns the tax deposit accumulator record into its bytes and back. One table, kFields, ties each
 * stretch of the record to a member, and DecodeTaxAccumulator, Encode and the layout all work from
 * it, so a change to a row moves reading, writing and the described layout together.
 */
#include "files/tax.h"

#include "files/record_codec.h"

namespace payroll {

namespace {

using detail::Field;
using T = TaxAccumulatorRecord;

template <auto M>
constexpr auto Member = &detail::MemberSlot<T, M>;

using enum Encoding;

// A row's offset is the offset before it plus width times count: 52 singles of 4 bytes fill 0 to
// 207, so WeeklyPayDate starts at 208, and its 52 texts of 5 bytes end at 467.
constexpr std::array<Field<T>, 11> kFields = {{
    {{"WeeklyLiability", 0, 4, kSingle, 52, 4}, Member<&T::WeeklyLiability>},
    {{"WeeklyPayDate", 208, 5, kText, 52, 4}, Member<&T::WeeklyPayDate>},
    {{"FederalUndeposited", 468, 4, kSingle, 4}, Member<&T::FederalUndeposited>},
    {{"FederalMonthly", 484, 4, kSingle, 12, 4}, Member<&T::FederalMonthly>},
    {{"StateTaxMonthly", 532, 4, kSingle, 12, 4}, Member<&T::StateTaxMonthly>},
    {{"SdiMonthly", 580, 4, kSingle, 12, 4}, Member<&T::SdiMonthly>},
    {{"SuiWagesMonthly", 628, 4, kSingle, 12, 4}, Member<&T::SuiWagesMonthly>},
    {{"FutaBlock", 676, 4, kSingle, 12, 4}, Member<&T::FutaBlock>},
    {{"StateUndeposited", 724, 4, kSingle, 4}, Member<&T::StateUndeposited>},
    {{"SdiUndeposited", 740, 4, kSingle, 4}, Member<&T::SdiUndeposited>},
    {{"AccountNumber", 756, 6, kText}, Member<&T::AccountNumber>},
}};

static_assert(detail::Contiguous(kFields, T::kLength));

}  // namespace

TaxAccumulatorRecord NewTaxAccumulatorRecord(std::string_view account_number) {
  // The struct's own initialisers give the zeros and blank dates, so just the account number is
  // left to fill.
  TaxAccumulatorRecord rec;
  PutText(rec.AccountNumber, account_number);
  return rec;
}

TaxAccumulatorRecord DecodeTaxAccumulator(std::string_view bytes) {
  return detail::DecodeWith<kFields>(bytes, T::kLength, "a tax deposit accumulator record");
}

std::string Encode(const TaxAccumulatorRecord& rec) {
  return detail::EncodeWith<kFields>(rec, T::kLength, "tax deposit accumulator record");
}

const Layout& detail::TaxAccumulatorLayout() {
  static const Layout layout{RecordKind::kTaxAccumulator, "TaxAccumulatorRecord", "", {"TAX"},
                             T::kLength, SpecsOf(kFields)};
  return layout;
}

}  // namespace payroll
