// Money and text-number helpers shared by payrun and taxforms.
//
// Amounts are doubles in dollars. They are brought to whole cents at the
// points the payroll rules name, always through RoundCents, and stored in
// the company files either as text numbers (AmountText) or as 4-byte
// singles (AddToSingle rounds before narrowing).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace payroll {

// Half a cent rounds up, towards plus infinity: 2.675 -> 2.68, -2.675 -> -2.67.
// 100x + 0.5 is first brought to the nearest 1/65536 so that amounts meant to
// lie on a half cent (1.005 held in binary just below it) still round up.
double RoundCents(double x);

// The stored text form of RoundCents(x): " 1234.5", " 12", " .05", " 0", "-3.1".
std::string AmountText(double x);

// Magnitude of RoundCents(x) with exactly two decimals: "1234.50", ".50", "0.00".
std::string AmountText2(double x);

// Digits of |n| padded on the left with "0" to w characters: ZeroPad(1045, 5)
// is "01045". Throws std::out_of_range when |n| has more than w digits.
std::string ZeroPad(long long n, int w);

// RoundCents(s + a) narrowed to a single: the new content of an accumulator.
float AddToSingle(float s, double a);

// t without its trailing blanks (character 32 only).
std::string TrimRight(std::string_view t);

// Numeric value of a text: leading blanks skipped, then an optional sign,
// digits, an optional point and digits, read up to the first character that
// cannot continue the number. Text with no number reads 0: "1 2" is 1,
// "- 5" is 0, "1E5" is 1, "" is 0.
double ReadNumber(std::string_view t);

// True when every character of t is a blank (an empty text is blank too).
bool IsBlank(std::string_view t);

// The picture formatter behind every printed amount. "#" is a digit position,
// "." the decimal point, a "," inside the integer part groups by thousands,
// "**$" fills with "*" and floats a "$", a minus sign takes a digit position,
// a value too wide prints in full after "%", every other character is
// printed as it stands. Several fields in one picture take the values in
// order.
std::string Picture(std::string_view picture, std::span<const double> values);

inline std::string Picture(std::string_view picture, std::initializer_list<double> values) {
  return Picture(picture, std::span<const double>(values.begin(), values.size()));
}

}  // namespace payroll
