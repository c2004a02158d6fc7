/*
 * Shows and stores single field elements of a record's bytes, led by the layout tables. ShowField
 * and SetField both find their bytes through ElementOffset, which checks the element and the
 * record length first. SetField builds the new bytes apart and copies them into the record as its
 * last step, so a refused value leaves the record as it was.
 */
#include "files/layout.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "files/encoding.h"
#include "files/record_codec.h"
#include "frame/errors.h"
#include "frame/numbers.h"

namespace payroll {

namespace {

// A decimal number that is the whole text (surrounding blanks aside).
std::optional<double> ParseNumber(std::string_view t) { return ParseDecimal(Trim(t)); }

// The message reads like: GrossQ[2]: "abc" is not a number.
[[noreturn]] void Refuse(const FieldSpec& f, int element, std::string_view value,
                         std::string_view why) {
  throw PayrollError(err::kBadInput, ElementName(f, element) + ": \"" + std::string(value) +
                                         "\" " + std::string(why));
}

std::size_t ElementOffset(const FieldSpec& f, std::string_view record, int element) {
  if (element < 0 || element >= f.count)
    throw std::out_of_range(std::string(f.name) + " has no element " + std::to_string(element));
  // With offset 10 and width 4, element 2 starts at 18 and the record must have at least 22 bytes.
  const auto offset = static_cast<std::size_t>(f.offset + element * f.width);
  if (offset + static_cast<std::size_t>(f.width) > record.size())
    throw std::invalid_argument("a record of " + std::to_string(record.size()) +
                                " bytes has no field " + std::string(f.name));
  return offset;
}

}  // namespace

const Layout& LayoutOf(RecordKind kind) {
  switch (kind) {
    case RecordKind::kControl: return detail::ControlLayout();
    case RecordKind::kEmployee: return detail::EmployeeLayout();
    case RecordKind::kYtd: return detail::YtdLayout();
    case RecordKind::kPayInput: return detail::PayInputLayout();
    case RecordKind::kTaxAccumulator: return detail::TaxAccumulatorLayout();
    case RecordKind::kCheque: return detail::ChequeLayout();
    case RecordKind::kNetPay: return detail::NetPayLayout();
    case RecordKind::kNetPayDate: return detail::NetPayDateLayout();
    case RecordKind::kDepartment: return detail::DepartmentLayout();
    case RecordKind::kDepartmentHeader: return detail::DepartmentHeaderLayout();
  }
  throw std::invalid_argument("unknown record kind");
}

// The pointer leads into layout.fields, so it is good only as long as the layout lives and its
// fields are not changed.
const FieldSpec* FindField(const Layout& layout, std::string_view name) {
  for (const auto& f : layout.fields)
    if (f.name == name) return &f;
  return nullptr;
}

std::string ElementName(const FieldSpec& f, int element) {
  std::string n(f.name);
  if (f.count == 1) return n;
  // With 4 columns, element 51 is row 51 / 4 + 1 = 13 and column 51 % 4 + 1 = 4, shown as [13,4].
  if (f.columns > 1)
    return n + "[" + std::to_string(element / f.columns + 1) + "," +
           std::to_string(element % f.columns + 1) + "]";
  return n + "[" + std::to_string(element + 1) + "]";
}

std::string ShowField(const FieldSpec& f, std::string_view record, int element) {
  const std::size_t off = ElementOffset(f, record, element);
  const std::string_view b = record.substr(off, static_cast<std::size_t>(f.width));
  switch (f.encoding) {
    case Encoding::kSingle: {
      // The shortest form of a float is well under 32 characters, so the error code of to_chars is
      // not looked at. Passing a float and not a double is what makes 0.1 show as "0.1".
      char buf[32];
      const auto r = std::to_chars(buf, buf + sizeof buf, DecodeSingle(b));
      return std::string(buf, r.ptr);
    }
    case Encoding::kInt16:
      return std::to_string(DecodeInt16(b));
    default:
      return std::string(b);
  }
}

void SetField(const FieldSpec& f, std::string& record, int element, std::string_view value) {
  const std::size_t off = ElementOffset(f, record, element);
  // Starts as blanks, so the cases that break early on a blank value store a blank element.
  std::string field(static_cast<std::size_t>(f.width), ' ');
  switch (f.encoding) {
    case Encoding::kText:
      // PutText would cut a longer text without a word, so the length is tested before it.
      if (value.size() > field.size()) Refuse(f, element, value, "is longer than the field");
      PutText(field, value);
      break;
    case Encoding::kWholeNumber:
    case Encoding::kNumber: {
      if (IsBlank(value)) break;  // a blank field: not entered
      const auto v = ParseNumber(value);
      if (!v) Refuse(f, element, value, "is not a number");
      std::string text;
      try {
        // The text is made once just to measure it, because PutNumber would drop the rightmost
        // digits and store a wrong number. In a width of 2, 12 fits since its leading blank goes,
        // while -12 needs three characters and is refused.
        text = FieldNumberText(*v, field.size());
      } catch (const std::range_error&) {
        Refuse(f, element, value, "does not fit in " + std::to_string(f.width) + " characters");
      }
      if (text.size() > field.size())
        Refuse(f, element, value, "does not fit in " + std::to_string(f.width) + " characters");
      PutNumber(field, *v);
      break;
    }
    case Encoding::kSingle: {
      // Blanks are not zero to DecodeSingle: their exponent byte is 32, so they read back as about
      // 7.9e-30.
      if (IsBlank(value)) break;  // four blanks: a single never written
      const auto v = ParseNumber(value);
      if (!v) Refuse(f, element, value, "is not a number");
      try {
        // ToSingle rounds to the nearest single and throws for what lies outside the range, such
        // as 1e39.
        field = EncodeSingle(ToSingle(*v));
      } catch (const std::range_error&) {
        Refuse(f, element, value, "is outside the range of a single");
      }
      break;
    }
    // Unlike the other numbers, a blank value is refused here, as two blanks would read back as an
    // ordinary integer.
    case Encoding::kInt16: {
      const std::string_view t = Trim(value);
      int v = 0;
      const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      // from_chars stops at the first character it can't use, so the end must be reached too:
      // "12.5" would otherwise pass as 12.
      if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        Refuse(f, element, value, "is not a whole number");
      // Tested while still an int, since the cast would turn 40000 into -25536.
      if (v < -32768 || v > 32767) Refuse(f, element, value, "is outside -32768 to 32767");
      field = EncodeInt16(static_cast<std::int16_t>(v));
      break;
    }
  }
  // The new bytes take the place of as many old ones, so the record keeps its length and the
  // fields behind stay at their offsets.
  record.replace(off, field.size(), field);
}

}  // namespace payroll
