#include "files/encoding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "frame/numbers.h"

namespace payroll {

namespace {

// MBF singles hold magnitudes from 2^-128 up to (2^24 - 1) * 2^103, that is
// 2^127 - 2^103. A value is rounded to 24 significant bits first; what
// rounds to 2^127 or beyond is out of range.
constexpr int kMbfMinExponent = -128;  // smallest magnitude 2^-128

[[noreturn]] void OutOfRange(double value) {
  throw std::range_error("amount " + std::to_string(value) +
                         " is outside the range of a 4-byte single");
}

}  // namespace

// Both write in place (the field keeps its size, so its characters need no
// new string), the text first: it may be a view of the field itself.
void PutText(std::string& field, std::string_view text) {
  const std::size_t w = field.size();
  const std::size_t n = std::min(w, text.size());
  if (n != 0) std::memmove(field.data(), text.data(), n);
  std::memset(field.data() + n, ' ', w - n);
}

void PutRight(std::string& field, std::string_view text) {
  const std::size_t w = field.size();
  if (text.size() >= w) {
    if (w != 0) std::memmove(field.data(), text.data(), w);
  } else {
    const std::size_t pad = w - text.size();
    if (!text.empty()) std::memmove(field.data() + pad, text.data(), text.size());
    std::memset(field.data(), ' ', pad);
  }
}

std::string_view FieldNumberTextIn(double value, std::size_t width,
                                   char (&room)[kAmountTextRoom]) {
  const std::string_view text = AmountTextIn(value, room);
  if (text.size() == width + 1 && text[0] == ' ') return text.substr(1);
  return text;
}

std::string FieldNumberText(double value, std::size_t width) {
  char room[kAmountTextRoom];
  return std::string(FieldNumberTextIn(value, width, room));
}

void PutNumber(std::string& field, double value) {
  char room[kAmountTextRoom];
  PutRight(field, FieldNumberTextIn(value, field.size(), room));
}

float ToSingle(double value) {
  if (!std::isfinite(value)) OutOfRange(value);
  if (value == 0) return 0.0f;
  const double mag = std::fabs(value);
  // Below the smallest MBF magnitude there is no single to store.
  if (mag < std::ldexp(1.0, kMbfMinExponent)) OutOfRange(value);
  // The largest MBF magnitude has an odd mantissa, so the halfway point to
  // 2^127 rounds up (ties to even) and is out of range as well.
  if (mag >= std::ldexp(1.0, 127) - std::ldexp(1.0, 102)) OutOfRange(value);
  // The conversion rounds to nearest, ties to even (the default mode).
  return static_cast<float>(value);
}

std::string EncodeSingle(float value) {
  std::string out(4, '\0');
  EncodeSingleAt(value, out.data());
  return out;
}

void EncodeSingleAt(float value, char* out) {
  // A normal float whose exponent the MBF byte holds: the same 23 mantissa
  // bits, the sign moved to bit 7 of the third byte and the exponent raised
  // by 2 (MBF counts from 2^-129 for the leading 1 the float keeps hidden,
  // as the float counts from 2^-127). Zero, subnormals and the largest
  // exponents take the general way below.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t float_exponent = (bits >> 23) & 0xFF;
  if (float_exponent >= 1 && float_exponent <= 253) {
    out[0] = static_cast<char>(bits & 0xFF);
    out[1] = static_cast<char>((bits >> 8) & 0xFF);
    out[2] = static_cast<char>(((bits >> 16) & 0x7F) | ((bits >> 24) & 0x80));
    out[3] = static_cast<char>(float_exponent + 2);
    return;
  }
  if (!std::isfinite(value)) OutOfRange(value);
  if (value == 0) {
    out[0] = out[1] = out[2] = out[3] = '\0';
    return;
  }
  const double mag = std::fabs(static_cast<double>(value));
  int exp2 = 0;
  // mag = frac * 2^exp2 with frac in [0.5, 1): frac * 2^24 is the 24-bit
  // mantissa with its leading bit, and the MBF exponent byte is exp2 + 128.
  // Working in double keeps float subnormals (exponent bytes 1 and 2) exact.
  const double frac = std::frexp(mag, &exp2);
  const int exponent = exp2 + 128;
  if (exponent < 1 || exponent > 255) OutOfRange(value);
  const auto mantissa = static_cast<std::uint32_t>(std::ldexp(frac, 24));  // exact
  out[0] = static_cast<char>(mantissa & 0xFF);
  out[1] = static_cast<char>((mantissa >> 8) & 0xFF);
  out[2] = static_cast<char>(((mantissa >> 16) & 0x7F) | (std::signbit(value) ? 0x80 : 0));
  out[3] = static_cast<char>(exponent);
}

float DecodeSingle(std::string_view four_bytes) {
  if (four_bytes.size() != 4)
    throw std::invalid_argument("a single takes 4 bytes, not " +
                                std::to_string(four_bytes.size()));
  const auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(four_bytes[i])); };
  const int exponent = static_cast<int>(b(3));
  if (exponent == 0) return 0.0f;
  // From exponent byte 3 on the value is a normal float: the bits move
  // across as EncodeSingleAt puts them.
  if (exponent >= 3) {
    const std::uint32_t bits = ((b(2) & 0x80) << 24) | (static_cast<std::uint32_t>(exponent - 2) << 23) |
                               ((b(2) & 0x7F) << 16) | (b(1) << 8) | b(0);
    return std::bit_cast<float>(bits);
  }
  const std::uint32_t mantissa = 0x800000u | ((b(2) & 0x7F) << 16) | (b(1) << 8) | b(0);
  // Exact in double; the float is exact too except for exponent bytes 1 and
  // 2, which lie in the float's subnormal range and round to nearest there.
  double v = std::ldexp(static_cast<double>(mantissa), exponent - 152);
  if (b(2) & 0x80) v = -v;
  return static_cast<float>(v);
}

std::string EncodeInt16(std::int16_t value) {
  std::string out(2, '\0');
  EncodeInt16At(value, out.data());
  return out;
}

void EncodeInt16At(std::int16_t value, char* out) {
  const auto u = static_cast<std::uint16_t>(value);
  out[0] = static_cast<char>(u & 0xFF);
  out[1] = static_cast<char>(u >> 8);
}

std::int16_t DecodeInt16(std::string_view two_bytes) {
  if (two_bytes.size() != 2)
    throw std::invalid_argument("an int16 takes 2 bytes, not " +
                                std::to_string(two_bytes.size()));
  const auto lo = static_cast<std::uint16_t>(static_cast<unsigned char>(two_bytes[0]));
  const auto hi = static_cast<std::uint16_t>(static_cast<unsigned char>(two_bytes[1]));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

}  // namespace payroll
