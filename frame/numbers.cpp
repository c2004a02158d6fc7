#include "frame/numbers.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace payroll {

double RoundCents(double x) {
  double y = 100.0 * x + 0.5;
  y = std::round(y * 65536.0) / 65536.0;
  // Dividing the whole cents by 100 (rather than multiplying by 0.01) gives
  // the double nearest the amount, so a rounded 29999.94 compares equal to
  // the literal; adding 0.0 turns a -0 into 0.
  return (std::floor(y) + 0.0) / 100.0;
}

namespace {

// Whole cents of an amount that RoundCents has already brought to cents.
long long CentsOf(double rounded) { return std::llround(rounded * 100.0); }

std::string NumberText(double x) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  (void)ec;
  return std::string(buf, end);
}

}  // namespace

std::string AmountText(double x) {
  const double rounded = RoundCents(x);
  // Past 2^53 cents a double no longer holds every whole cent, and the cents
  // would not fit their integer: such a value (or one that is not a number)
  // has no text form to store.
  if (!std::isfinite(rounded) || std::fabs(rounded) * 100.0 >= 9007199254740992.0)
    throw std::range_error("amount " + NumberText(x) + " has no text form in whole cents");
  long long cents = CentsOf(rounded);
  if (cents == 0) return " 0";
  std::string out(1, cents < 0 ? '-' : ' ');
  unsigned long long mag = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents)
                                     : static_cast<unsigned long long>(cents);
  unsigned long long whole = mag / 100, frac = mag % 100;
  if (whole != 0) out += std::to_string(whole);
  if (frac != 0) {
    out += '.';
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
  }
  return out;
}

std::string AmountText2(double x) {
  std::string t = AmountText(x).substr(1);
  auto dot = t.find('.');
  if (dot == std::string::npos) {
    t += ".00";
  } else if (t.size() - dot == 2) {
    t += '0';
  }
  return t;
}

std::string ZeroPad(long long n, int w) {
  if (w < 0) throw std::invalid_argument("zero-padded width " + std::to_string(w) + " is negative");
  unsigned long long mag = n < 0 ? 0ULL - static_cast<unsigned long long>(n)
                                 : static_cast<unsigned long long>(n);
  std::string digits = std::to_string(mag);
  if (digits.size() > static_cast<size_t>(w))
    throw std::out_of_range("number " + std::to_string(n) + " has more than " +
                            std::to_string(w) + " digits");
  return std::string(static_cast<size_t>(w) - digits.size(), '0') + digits;
}

float AddToSingle(float s, double a) {
  double sum = RoundCents(static_cast<double>(s) + a);
  if (!std::isfinite(sum) || std::fabs(sum) > static_cast<double>(FLT_MAX))
    throw std::range_error("sum " + NumberText(static_cast<double>(s)) + " + " + NumberText(a) +
                           " does not fit a single");
  return static_cast<float>(sum);
}

std::string TrimRight(std::string_view t) {
  size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  return std::string(t.substr(0, n));
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

DecimalScan ScanDecimal(std::string_view t) {
  DecimalScan s;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) s.negative = t[i++] == '-';
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      ++s.digits;
      if (s.point) ++s.decimals;
    } else if (t[i] == '.' && !s.point) {
      s.point = true;
    } else {
      break;
    }
  }
  if (s.digits == 0) return DecimalScan{};
  s.length = i;
  return s;
}

namespace {

// The value of the number ScanDecimal found at the start of t; false for
// digits beyond the range of a double.
bool DecimalValue(std::string_view t, const DecimalScan& s, double& value) {
  const std::size_t sign = t[0] == '-' || t[0] == '+' ? 1 : 0;
  const char* from = t.data() + sign;
  const char* to = t.data() + s.length;
  const auto [ptr, ec] = std::from_chars(from, to, value, std::chars_format::fixed);
  if (ec != std::errc() || ptr != to) return false;
  value = (s.negative ? -value : value) + 0.0;
  return true;
}

}  // namespace

double ReadNumber(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  const DecimalScan s = ScanDecimal(t);
  if (s.length == 0) return 0.0;
  double value = 0.0;
  if (!DecimalValue(t, s, value))
    throw std::out_of_range("number \"" + std::string(t) + "\" is out of range");
  return value;
}

std::optional<double> ParseDecimal(std::string_view t) {
  const DecimalScan s = ScanDecimal(t);
  double value = 0.0;
  if (s.length == 0 || s.length != t.size() || !DecimalValue(t, s, value)) return std::nullopt;
  return value;
}

bool IsBlank(std::string_view t) {
  for (char c : t)
    if (c != ' ') return false;
  return true;
}

// ---------------------------------------------------------------------------
// Picture formatter

namespace {

struct Field {
  int integer_positions = 0;  // "#", "," and the three of "**$"
  int decimals = 0;
  bool point = false;
  bool comma = false;
  bool asterisk_dollar = false;
};

// A picture split into literal text and fields; literal[k] precedes field k,
// and literal.back() follows the last field.
struct ParsedPicture {
  std::vector<std::string> literal;
  std::vector<Field> fields;
};

ParsedPicture Parse(std::string_view p) {
  ParsedPicture out;
  out.literal.emplace_back();
  size_t i = 0, n = p.size();
  auto digit_at = [&](size_t k) { return k < n && p[k] == '#'; };
  while (i < n) {
    bool asterisk_dollar = p.substr(i, 3) == "**$";
    bool starts = asterisk_dollar || p[i] == '#' || (p[i] == '.' && digit_at(i + 1));
    if (!starts) {
      out.literal.back() += p[i++];
      continue;
    }
    Field f;
    if (asterisk_dollar) {
      f.asterisk_dollar = true;
      f.integer_positions = 3;
      i += 3;
    }
    bool point_first = !asterisk_dollar && p[i] == '.';
    if (!point_first) {
      while (i < n) {
        if (p[i] == '#') {
          ++f.integer_positions;
        } else if (p[i] == ',' && i + 1 < n && (p[i + 1] == '#' || p[i + 1] == ',' || p[i + 1] == '.')) {
          ++f.integer_positions;
          f.comma = true;
        } else {
          break;
        }
        ++i;
      }
    }
    if (i < n && p[i] == '.') {
      f.point = true;
      ++i;
      while (digit_at(i)) {
        ++f.decimals;
        ++i;
      }
    }
    out.fields.push_back(f);
    out.literal.emplace_back();
  }
  return out;
}

// |value| as decimal digits, rounded to `decimals` places: the value is first
// taken to 15 significant digits, then an exact half goes away from zero.
// Returns the integer digits without leading zeros ("" below 1) and exactly
// `decimals` fraction digits.
void RoundedDigits(double value, int decimals, std::string& whole, std::string& fraction) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, 14);
  (void)ec;
  std::string_view sci(buf, static_cast<size_t>(end - buf));  // d.ddddddddddddddde+XX
  size_t e = sci.find('e');
  std::string mantissa;
  for (char c : sci.substr(0, e))
    if (c != '.') mantissa += c;
  int exponent = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

  // Digits as one string with the point after `int_len` digits.
  std::string digits;
  int int_len = exponent + 1;
  if (int_len <= 0) {
    digits = std::string(static_cast<size_t>(-int_len), '0') + mantissa;
    int_len = 0;
  } else {
    digits = mantissa;
    if (static_cast<int>(digits.size()) < int_len) digits.append(int_len - digits.size(), '0');
  }
  size_t keep = static_cast<size_t>(int_len + decimals);
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    size_t k = keep;
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0) {
      digits.insert(digits.begin(), '1');
      ++int_len;
    } else {
      ++digits[k - 1];
    }
  }
  whole = digits.substr(0, static_cast<size_t>(int_len));
  fraction = digits.substr(static_cast<size_t>(int_len));
  size_t nz = whole.find_first_not_of('0');
  whole = nz == std::string::npos ? std::string() : whole.substr(nz);
}

std::string Grouped(const std::string& digits) {
  std::string out;
  for (size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return out;
}

std::string FormatField(const Field& f, double value) {
  if (!std::isfinite(value))
    throw std::invalid_argument("picture value " + NumberText(value) + " is not a number");
  std::string whole, fraction;
  RoundedDigits(value, f.decimals, whole, fraction);

  std::string lead;
  if (value < 0) lead += '-';
  if (f.asterisk_dollar) lead += '$';
  std::string digits = f.comma ? Grouped(whole) : whole;
  size_t width = static_cast<size_t>(f.integer_positions);
  if (digits.empty() && (f.decimals == 0 || lead.size() < width)) digits = "0";

  std::string out;
  std::string body = lead + digits;
  if (body.size() > width) {
    out = "%" + body;
  } else {
    out.assign(width - body.size(), f.asterisk_dollar ? '*' : ' ');
    out += body;
  }
  if (f.point) out += '.' + fraction;
  return out;
}

}  // namespace

std::string Picture(std::string_view picture, std::span<const double> values) {
  ParsedPicture parsed = Parse(picture);
  size_t fields = parsed.fields.size();
  if (fields == 0) {
    if (!values.empty())
      throw std::invalid_argument("picture \"" + std::string(picture) + "\" has no field for " +
                                  std::to_string(values.size()) + " value(s)");
    return std::string(picture);
  }
  if (values.empty() || values.size() % fields != 0)
    throw std::invalid_argument("picture \"" + std::string(picture) + "\" has " +
                                std::to_string(fields) + " field(s) but " +
                                std::to_string(values.size()) + " value(s) were given");
  std::string out;
  for (size_t v = 0; v < values.size(); ++v) {
    size_t k = v % fields;
    out += parsed.literal[k];
    out += FormatField(parsed.fields[k], values[v]);
    if (k + 1 == fields) out += parsed.literal[fields];
  }
  return out;
}

}  // namespace payroll
