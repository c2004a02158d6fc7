// Money and text-number helpers shared by payroll and the tax forms.
//
// Amounts are doubles in dollars. They are brought to whole cents at the
// points the payroll rules name, always through RoundCents, and stored in
// the company files either as text numbers (AmountText) or as 4-byte
// singles (AddToSingle rounds before narrowing). Every printed amount goes
// through Picture.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace payroll {

// Half a cent rounds up, towards plus infinity: 2.675 -> 2.68, -2.675 -> -2.67.
// 100x + 0.5 is first brought to the nearest 1/65536 so that amounts meant to
// lie on a half cent (1.005 held in binary just below it) still round up.
// The result is the double nearest the whole number of cents (RoundCents(0.3)
// == 0.3), never -0.
double RoundCents(double x);

// RoundCents(x) as a whole number of cents: 2.675 is 268. Throws
// std::range_error like AmountText.
long long WholeCents(double x);

// The whole cents x shows in a field with two decimals, rounded as Picture
// rounds it (below): 40944.165 shows 40,944.17 and is 4094417, -2.675 shows
// -2.68 and is -268. Throws std::range_error like AmountText.
long long PrintedCents(double x);

// The stored text form of RoundCents(x): " 1234.5", " 12", " .05", " 0", "-3.1".
// Throws std::range_error for a value that is not a finite number or whose
// whole cents a double cannot hold exactly (2^53 cents and beyond).
std::string AmountText(double x);

// The same text written into the end of `room` rather than a string of its
// own: the view returned is the text (" 0" lies outside room). Throws like
// AmountText.
inline constexpr std::size_t kAmountTextRoom = 24;  // "-90071992547409.91" and more
std::string_view AmountTextIn(double x, char (&room)[kAmountTextRoom]);

// Magnitude of RoundCents(x) with exactly two decimals: "1234.50", ".50", "0.00".
// Throws like AmountText.
std::string AmountText2(double x);

// Digits of |n| padded on the left with "0" to w characters: ZeroPad(1045, 5)
// is "01045", ZeroPad(-1, 5) is "00001". Throws std::out_of_range when |n|
// has more than w digits (a cheque number above 99999 in 5) and
// std::invalid_argument when w is negative.
std::string ZeroPad(long long n, int w);

// RoundCents(s + a) narrowed to the nearest single: the new content of an
// accumulator. Throws std::range_error when the sum is not a finite number
// a single can hold.
float AddToSingle(float s, double a);

// t without its trailing blanks (character 32 only).
std::string TrimRight(std::string_view t);
// The same, as a part of t.
std::string_view TrimmedRight(std::string_view t);

// t without its leading and trailing blanks (character 32 only).
std::string_view Trim(std::string_view t);

// Numeric value of a text: leading blanks skipped, then an optional sign,
// digits, an optional point and digits, read up to the first character that
// cannot continue the number. Text with no number reads 0: "1 2" is 1,
// "- 5" is 0, "1E5" is 1, "" is 0, "-0" is +0. Reading does not depend on
// the locale. Throws std::out_of_range for digits beyond the range of a
// double.
double ReadNumber(std::string_view t);

// The plain decimal number at the start of a text: an optional sign, then
// digits with at most one point among them, at least one digit in all
// ("12", "-0.5", "+.25", "3."). Exponents are not part of it.
struct DecimalScan {
  std::size_t length = 0;    // characters of the number; 0 when t does not start with one
  std::size_t digits = 0;    // before and after the point
  std::size_t decimals = 0;  // after the point
  bool point = false;
  bool negative = false;
};
DecimalScan ScanDecimal(std::string_view t);

// The value of a text that is one plain decimal number (ScanDecimal) and
// nothing else, not even a blank; none for any other text and for digits
// beyond the range of a double.
std::optional<double> ParseDecimal(std::string_view t);

// True when every character of t is a blank (an empty text is blank too).
bool IsBlank(std::string_view t);

// The picture formatter behind every printed amount.
//
// A field is a run of digit positions "#", optionally led by "**$", with
// grouping commas inside its integer part and an optional decimal point
// followed by decimal positions; a field may also start at a "." directly
// followed by "#" (".###" has no integer positions). Every other character
// is printed as it stands, so literal text holding "#", "." + "#" or "**$"
// must be printed outside a picture.
//
//  - Rounding: the value is first taken to 15 significant digits (removing
//    the binary representation error), then rounded to the field's decimals
//    with an exact half going away from zero: 2.675 in "#.##" is "2.68",
//    -2.675 is "-2.68".
//  - Integer positions: every "#", every "," of the integer part and the
//    three characters of "**$" ("**$##.##" has 5). The sign, the "$" and
//    the commas printed take positions too. Unused positions on the left are
//    blanks, or "*" in a "**$" field.
//  - Grouping: a "," followed by "#", "," or "." belongs to the field and
//    groups the integer digits in threes; any other "," is literal.
//    "####,.##" holds at most 1,234 before the point.
//  - Sign: a negative value prints "-" before its digits (after the "*"
//    fill and before the "$": "**-$1.50"), also when it rounds to zero
//    ("-0.00"); a zero of either sign prints without one.
//  - Values below 1: a field with decimals prints the "0" before the point
//    only when a position is left for it after the sign and the "$":
//    "#.##" gives "0.50" for 0.5 but "-.50" for -0.5, ".##" gives ".50". A
//    field without decimals always prints at least the digit "0".
//  - Overflow: a value too wide for its field prints as "%" followed by the
//    value as the field would print it with just enough integer positions
//    (sign, "$", grouped digits, point, decimals), without fill:
//    12345.678 in "##.##" is "%12345.68", 123456.78 in "**$###.##" is
//    "%$123456.78", 12345 in "####,.##" is "%12,345.00".
//  - Several fields: the values fill the fields in order; when there are
//    more values than fields the picture starts again from the beginning,
//    on the same line. Values must fill every field of each pass: a value
//    left without a field, or a field left without a value, throws
//    std::invalid_argument (an amount silently missing from a printed line
//    is never wanted). A picture without fields and without values is
//    printed as it stands.
//  - A value that is not a finite number throws std::invalid_argument.
std::string Picture(std::string_view picture, std::span<const double> values);

inline std::string Picture(std::string_view picture, std::initializer_list<double> values) {
  return Picture(picture, std::span<const double>(values.begin(), values.size()));
}

// The same text added to the end of out: a line built of text and amounts
// needs no second string.
void AppendPicture(std::string& out, std::string_view picture, std::span<const double> values);

inline void AppendPicture(std::string& out, std::string_view picture,
                          std::initializer_list<double> values) {
  AppendPicture(out, picture, std::span<const double>(values.begin(), values.size()));
}

// The same text as Picture gives, the picture's fields found anew and every
// field worked out the general way, digit by digit, without the fields of
// the pictures Picture keeps (256 of them) or the shortcut it takes for the
// plain field of almost every amount: the picture test holds the two to the
// same text.
std::string GeneralPicture(std::string_view picture, std::span<const double> values);

}  // namespace payroll
