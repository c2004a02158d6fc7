// Field encodings of the company files: code page 437 text, text numbers,
// Microsoft Binary Format singles and little-endian int16.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/numbers.h"

namespace payroll {

// Writes text left-aligned into field, padded with blanks; a longer text
// loses its rightmost characters. The field keeps its width.
void PutText(std::string& field, std::string_view text);

// Writes text right-aligned into field, padded with blanks; a longer text
// loses its rightmost characters. The field keeps its width.
void PutRight(std::string& field, std::string_view text);

// The text a text-number field of `width` characters holds for value: its
// AmountText form, except that the leading blank of a value that is not
// negative is dropped when the digits alone fill the field ("100192.44" in
// 9, "12" in 2). Longer than width only when the digits and sign do not fit.
std::string FieldNumberText(double value, std::size_t width);

// The same text in `room` (AmountTextIn): the view returned is the text.
std::string_view FieldNumberTextIn(double value, std::size_t width,
                                   char (&room)[kAmountTextRoom]);

// Writes FieldNumberText(value) right-aligned into field (text numbers of
// both kinds, 5 and 6); a longer text loses its rightmost characters.
void PutNumber(std::string& field, double value);

// MBF single <-> float. Encoding rounds nothing (a float is already a
// single); a value outside the MBF range throws std::range_error. Zero
// encodes as four zero bytes; any encoding with exponent byte 0 reads 0.
std::string EncodeSingle(float value);
// The same four bytes written at `out`.
void EncodeSingleAt(float value, char* out);
float DecodeSingle(std::string_view four_bytes);

// Double -> nearest single, ties to even; throws std::range_error when the
// value is outside the range of an MBF single.
float ToSingle(double value);

std::string EncodeInt16(std::int16_t value);
// The same two bytes written at `out`.
void EncodeInt16At(std::int16_t value, char* out);
std::int16_t DecodeInt16(std::string_view two_bytes);

}  // namespace payroll
