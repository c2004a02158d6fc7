/*
 * Describes the 9-byte net-pay detail and date records in two field tables and builds the list
 * from them in memory. Decoding, encoding and the generic layouts draw on the same tables, so an
 * offset stands in one place. NetPayList appends its encoded records to contents_, and AddDates
 * gives its records the pass digit left by the last Add, so the details have to be added first.
 */
#include "files/netpay.h"

#include "files/record_codec.h"
#include "frame/errors.h"

namespace payroll {

namespace {

using detail::Field;
using N = NetPayRecord;
using D = NetPayDateRecord;

constexpr std::array<Field<N>, 3> kFields = {{
    {{"EmployeeNumber", 0, 4, Encoding::kText}, &detail::MemberSlot<N, &N::EmployeeNumber>},
    {{"NetPay", 4, 4, Encoding::kSingle}, &detail::MemberSlot<N, &N::NetPay>},
    {{"PassDigit", 8, 1, Encoding::kText}, &detail::MemberSlot<N, &N::PassDigit>},
}};

constexpr std::array<Field<D>, 3> kDateFields = {{
    {{"MonthDay", 0, 4, Encoding::kText}, &detail::MemberSlot<D, &D::MonthDay>},
    {{"Year", 4, 4, Encoding::kText}, &detail::MemberSlot<D, &D::Year>},
    {{"PassDigit", 8, 1, Encoding::kText}, &detail::MemberSlot<D, &D::PassDigit>},
}};

// A moved or resized field stops the build here unless the widths still join up: 4 + 4 + 1 = 9
// bytes for either form.
static_assert(detail::Contiguous(kFields, N::kLength));
static_assert(detail::Contiguous(kDateFields, D::kLength));

// An empty string passes, so the caller tests the length before relying on this.
bool IsDigits(std::string_view t) {
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

NetPayRecord DecodeNetPay(std::string_view bytes) {
  return detail::DecodeWith<kFields>(bytes, N::kLength, "a net-pay record");
}

std::string Encode(const NetPayRecord& rec) {
  return detail::EncodeWith<kFields>(rec, N::kLength, "net-pay record");
}

NetPayDateRecord DecodeNetPayDate(std::string_view bytes) {
  return detail::DecodeWith<kDateFields>(bytes, D::kLength, "a net-pay date record");
}

std::string Encode(const NetPayDateRecord& rec) {
  return detail::EncodeWith<kDateFields>(rec, D::kLength, "net-pay date record");
}

NetPayDateRecord MakeNetPayDateRecord(std::string_view date, std::string_view pass_digit) {
  // The length comes first because substr and the indexing need all ten characters. Comparing
  // date[5] with date[2] refuses mixed separators such as 03/15-2024. This tests the form, not the
  // calendar.
  const bool ok = date.size() == 10 && IsDigits(date.substr(0, 2)) && IsDigits(date.substr(3, 2)) &&
                  IsDigits(date.substr(6, 4)) && (date[2] == '/' || date[2] == '-') &&
                  date[5] == date[2];
  if (!ok)
    throw PayrollError(err::kBadInput,
                       "the date \"" + std::string(date) + "\" is not in the form MM/DD/YYYY");
  NetPayDateRecord rec;
  // 03/15/2024 becomes MonthDay 0315 and Year 2024.
  rec.MonthDay = std::string(date.substr(0, 2)) + std::string(date.substr(3, 2));
  rec.Year = std::string(date.substr(6, 4));
  PutText(rec.PassDigit, pass_digit);
  return rec;
}

void NetPayList::Add(std::string_view employee_number, double net_pay, int pass) {
  if (pass != 1 && pass != 2) throw std::invalid_argument("pass " + std::to_string(pass));
  NetPayRecord rec;
  PutText(rec.EmployeeNumber, employee_number);
  rec.NetPay = ToSingle(net_pay);
  rec.PassDigit = std::to_string(pass);
  // The list changes only once the record is fully encoded, so a throw before that leaves it as it
  // was.
  contents_ += Encode(rec);
  ++count_;
  last_pass_digit_ = rec.PassDigit;
}

void NetPayList::AddDates(std::string_view run_date, std::string_view pay_date,
                          std::string_view period_ending_date) {
  // All three are checked before the first is written.
  const NetPayDateRecord recs[] = {MakeNetPayDateRecord(run_date, last_pass_digit_),
                                   MakeNetPayDateRecord(pay_date, last_pass_digit_),
                                   MakeNetPayDateRecord(period_ending_date, last_pass_digit_)};
  for (const auto& r : recs) {
    contents_ += Encode(r);
    ++count_;
  }
}

const Layout& detail::NetPayLayout() {
  static const Layout layout{RecordKind::kNetPay, "NetPayRecord", "detail", {"NET"}, N::kLength,
                             SpecsOf(kFields)};
  return layout;
}

// Shares the name NetPayRecord with the detail layout; the kind and the form "date" tell them
// apart.
const Layout& detail::NetPayDateLayout() {
  static const Layout layout{RecordKind::kNetPayDate, "NetPayRecord", "date", {"NET"}, D::kLength,
                             SpecsOf(kDateFields)};
  return layout;
}

}  // namespace payroll
