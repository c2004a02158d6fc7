#include "frame/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

std::string NumberText(double x) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  (void)ec;
  return std::string(buf, end);
}

// Past 2^53 cents a double no longer holds every whole cent, and the cents
// would not fit their integer: such an amount (or one that is not a
// number) has no whole cents.
void CheckWholeCents(double x, double rounded) {
  if (!std::isfinite(rounded) || std::fabs(rounded) * 100.0 >= 9007199254740992.0)
    throw std::range_error("amount " + NumberText(x) + " has no text form in whole cents");
}

}  // namespace

long long WholeCents(double x) {
  const double rounded = RoundCents(x);
  CheckWholeCents(x, rounded);
  return std::llround(rounded * 100.0);
}

std::string_view AmountTextIn(double x, char (&room)[kAmountTextRoom]) {
  long long cents = WholeCents(x);
  if (cents == 0) return " 0";
  unsigned long long mag = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents)
                                     : static_cast<unsigned long long>(cents);
  unsigned long long whole = mag / 100, frac = mag % 100;
  // Made from the right: the cents (a trailing zero dropped), the whole
  // amount, the sign.
  char* const end = room + kAmountTextRoom;
  char* at = end;
  if (frac != 0) {
    if (frac % 10 != 0) *--at = static_cast<char>('0' + frac % 10);
    *--at = static_cast<char>('0' + frac / 10);
    *--at = '.';
  }
  for (; whole != 0; whole /= 10) *--at = static_cast<char>('0' + whole % 10);
  *--at = cents < 0 ? '-' : ' ';
  return std::string_view(at, static_cast<std::size_t>(end - at));
}

std::string AmountText(double x) {
  char room[kAmountTextRoom];
  return std::string(AmountTextIn(x, room));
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

std::string_view TrimmedRight(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

std::string TrimRight(std::string_view t) { return std::string(TrimmedRight(t)); }

std::string_view Trim(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

namespace {

// The count of blanks t starts with. Stored fields are often blank or
// mostly so: they are looked at a word at a time, the last word of a field
// overlapping the one before it.
template <class Word>
std::size_t LeadingBlanksByWord(const char* t, std::size_t n) {
  constexpr std::size_t kWidth = sizeof(Word);
  constexpr Word kBlanks = static_cast<Word>(0x2020202020202020ULL);
  // The index of the first character of the word at `at` that is not a
  // blank, or `at + kWidth`.
  const auto first = [&](std::size_t at) {
    Word w;
    std::memcpy(&w, t + at, kWidth);
    const Word other = w ^ kBlanks;
    return other == 0 ? at + kWidth : at + static_cast<std::size_t>(std::countr_zero(other)) / 8;
  };
  std::size_t i = 0;
  for (; i + kWidth <= n; i += kWidth) {
    const std::size_t at = first(i);
    if (at != i + kWidth) return at;
  }
  return i == n ? n : first(n - kWidth);
}

std::size_t LeadingBlanks(std::string_view t) {
  const std::size_t n = t.size();
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 8) return LeadingBlanksByWord<std::uint64_t>(t.data(), n);
    if (n >= 4) return LeadingBlanksByWord<std::uint32_t>(t.data(), n);
  }
  std::size_t i = 0;
  while (i < n && t[i] == ' ') ++i;
  return i;
}

// ScanDecimal, which also gathers the digits as a whole number while there
// are few enough of them to need no more.
struct Scanned {
  DecimalScan scan;
  std::uint64_t whole = 0;  // the digits without the point, up to 15 of them
};

// One pass over the characters: a digit costs a compare and a multiply-add,
// and the counts follow from where the digits and the point lie. Every text
// number read from a record comes through here.
inline Scanned Scan(std::string_view t) {
  Scanned r;
  DecimalScan& s = r.scan;
  const char* const begin = t.data();
  const char* const end = begin + t.size();
  const char* p = begin;
  if (p != end && (*p == '-' || *p == '+')) s.negative = *p++ == '-';
  const char* const first = p;
  const char* point = nullptr;
  std::uint64_t whole = 0;  // used up to 15 digits
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit < 10) {
      whole = whole * 10 + digit;
    } else if (*p == '.' && point == nullptr) {
      point = p;
    } else {
      break;
    }
  }
  const auto chars = static_cast<std::size_t>(p - first);
  s.point = point != nullptr;
  s.digits = chars - (s.point ? 1 : 0);
  if (s.digits == 0) return Scanned{};
  s.decimals = s.point ? static_cast<std::size_t>(p - point) - 1 : 0;
  s.length = static_cast<std::size_t>(p - begin);
  r.whole = whole;
  return r;
}

// The value of the number Scan found at the start of t; false for digits
// beyond the range of a double.
inline bool DecimalValue(std::string_view t, const Scanned& r, double& value) {
  const DecimalScan& s = r.scan;
  if (s.digits <= 15) {
    // The stored amounts: at most 15 digits make a whole number a double
    // holds exactly, and so are the powers of ten up to 10^22, so their
    // quotient, rounded once, is the double nearest the decimal number, as
    // from_chars gives it.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    value = static_cast<double>(r.whole) / kPowers[s.decimals];
  } else {
    const std::size_t sign = t[0] == '-' || t[0] == '+' ? 1 : 0;
    const char* from = t.data() + sign;
    const char* to = t.data() + s.length;
    const auto [ptr, ec] = std::from_chars(from, to, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != to) return false;
  }
  value = (s.negative ? -value : value) + 0.0;
  return true;
}

}  // namespace

DecimalScan ScanDecimal(std::string_view t) { return Scan(t).scan; }

double ReadNumber(std::string_view t) {
  t.remove_prefix(LeadingBlanks(t));
  const Scanned s = Scan(t);
  if (s.scan.length == 0) return 0.0;
  double value = 0.0;
  if (!DecimalValue(t, s, value))
    throw std::out_of_range("number \"" + std::string(t) + "\" is out of range");
  return value;
}

std::optional<double> ParseDecimal(std::string_view t) {
  const Scanned s = Scan(t);
  double value = 0.0;
  if (s.scan.length == 0 || s.scan.length != t.size() || !DecimalValue(t, s, value))
    return std::nullopt;
  return value;
}

bool IsBlank(std::string_view t) { return LeadingBlanks(t) == t.size(); }

// ---------------------------------------------------------------------------
// Picture formatter
//
// Every amount of both programs is printed here, a few tens of thousands of
// fields in a year-end run. Almost every pass of a picture prints plain
// fields (no "**$", values that fit): it takes one shortcut, the picture's
// text with blanks for its fields copied onto the end of the line and each
// field written in place (PlainFieldAt). A pass with any other field or
// value is worked out the general way, field by field, digit by digit
// (GeneralField). The picture test holds the two to the same text.

namespace {

struct Field {
  int integer_positions;  // "#", "," and the three of "**$"
  int decimals;
  bool point;
  bool comma;
  bool asterisk_dollar;
};

// The field that starts at p[i], if one does: i then stands just past it.
// Otherwise i is left where it is.
bool FieldAt(std::string_view p, std::size_t& i, Field& f) {
  const std::size_t n = p.size();
  const auto digit_at = [&](std::size_t k) { return k < n && p[k] == '#'; };
  const char c = p[i];
  const bool asterisk_dollar = c == '*' && i + 2 < n && p[i + 1] == '*' && p[i + 2] == '$';
  if (!asterisk_dollar && c != '#' && !(c == '.' && digit_at(i + 1))) return false;
  f = Field{};
  if (asterisk_dollar) {
    f.asterisk_dollar = true;
    f.integer_positions = 3;
    i += 3;
  }
  const bool point_first = !asterisk_dollar && p[i] == '.';
  if (!point_first) {
    for (; i < n; ++i) {
      if (p[i] == '#') {
        ++f.integer_positions;
      } else if (p[i] == ',' && i + 1 < n && (p[i + 1] == '#' || p[i + 1] == ',' || p[i + 1] == '.')) {
        ++f.integer_positions;
        f.comma = true;
      } else {
        break;
      }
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
  return true;
}

// Only "#", "." and "*" can start a field: the scan passes over the rest of
// a picture's text a character at a time, a look into this table each.
constexpr std::array<bool, 256> kMayStartField = [] {
  std::array<bool, 256> may{};
  for (unsigned char c : {'#', '.', '*'}) may[c] = true;
  return may;
}();

// The pictures whose fields are kept (Known).
constexpr std::size_t kKnownPictures = 256;

// A field with where it stands in its picture: characters begin to end.
struct PlacedField {
  std::size_t begin;
  std::size_t end;
  Field field;
};

// The fields of a picture in order, found once for all the passes of its
// values. A picture holds a handful of them; more go on the heap.
class PictureFields {
 public:
  explicit PictureFields(std::string_view p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n;) {
      while (i < n && !kMayStartField[static_cast<unsigned char>(p[i])]) ++i;
      if (i == n) break;
      PlacedField placed;
      placed.begin = i;
      if (FieldAt(p, i, placed.field)) {
        placed.end = i;
        Add(placed);
      } else {
        ++i;
      }
    }
  }
  std::size_t size() const { return count_; }
  const PlacedField& operator[](std::size_t k) const {
    return k < kInline ? inline_[k] : more_[k - kInline];
  }

 private:
  static constexpr std::size_t kInline = 16;
  void Add(const PlacedField& f) {
    if (count_ < kInline) {
      inline_[count_] = f;
    } else {
      more_.push_back(f);
    }
    ++count_;
  }

  std::array<PlacedField, kInline> inline_;
  std::vector<PlacedField> more_;
  std::size_t count_ = 0;
};

// A picture as the shortcut prints it: its fields, and its text with
// blanks in their places.
struct KnownPicture {
  explicit KnownPicture(std::string_view picture) : fields(picture), blank(picture) {
    for (std::size_t k = 0; k < fields.size(); ++k)
      std::fill(blank.begin() + static_cast<long>(fields[k].begin),
                blank.begin() + static_cast<long>(fields[k].end), ' ');
  }
  PictureFields fields;
  std::string blank;
};

// The pictures printed lately: a page prints the same few dozen pictures
// line after line and finds their fields once. A slot is chosen by the
// picture's text and holds the last picture that came to it; a picture not
// found there is scanned and takes its place. The programs print on one
// thread.
const KnownPicture& Known(std::string_view picture) {
  struct Slot {
    std::string text;
    std::optional<KnownPicture> known;
  };
  static std::array<Slot, kKnownPictures> slots;
  // The slot by the picture's length and its first and last eight
  // characters: the pictures of a page differ there.
  const std::size_t n = picture.size();
  std::uint64_t first = 0, last = 0;
  if (n >= 8) {
    std::memcpy(&first, picture.data(), 8);
    std::memcpy(&last, picture.data() + n - 8, 8);
  } else {
    for (const char c : picture) first = first << 8 | static_cast<unsigned char>(c);
  }
  const std::uint64_t key = (first * 0x9E3779B97F4A7C15ULL) ^ (last * 0xC2B2AE3D27D4EB4FULL) ^ n;
  Slot& slot = slots[(key ^ (key >> 29)) % slots.size()];
  if (!slot.known || slot.text != picture) {
    slot.text.assign(picture);
    slot.known.emplace(picture);
  }
  return *slot.known;
}

// The significant digits of a magnitude taken to 15 of them, without the
// point, and the decimal exponent of the first: 1234.5 gives "12345" and 3.
// The shortest digits that read back as the same double are those 15
// digits (padded with zeros) whenever there are at most 15 of them: a
// double lies within 1.2e-16 of them, relatively, and 15-digit numbers lie
// at least 5e-16 apart. Only longer ones are rounded to 15 digits apart.
struct Significant {
  char digits[20];
  int count = 0;
  int exponent = 0;
};

void ScanScientific(const char* from, const char* to, Significant& s) {
  s.count = 0;
  const char* c = from;
  for (; c != to && *c != 'e'; ++c)
    if (*c != '.') s.digits[s.count++] = *c;
  ++c;  // the 'e'
  const bool negative = *c == '-';
  if (*c == '-' || *c == '+') ++c;
  int e = 0;
  for (; c != to; ++c) e = e * 10 + (*c - '0');
  s.exponent = negative ? -e : e;
}

Significant FifteenDigits(double magnitude) {
  Significant s;
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  ScanScientific(buf, res.ptr, s);
  if (s.count > 15) {
    res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    ScanScientific(buf, res.ptr, s);
  }
  return s;
}

// Room for the digits of every amount a page prints; a field or a value
// wider than that (1e300 in "#.##") is worked out on the heap.
constexpr std::size_t kDigitRoom = 64;

// A magnitude taken to 15 significant digits and then rounded to `decimals`
// places, a half going away from zero, as digits: whole() without leading
// zeros (empty below 1), fraction() exactly `decimals` digits. The 15
// digits are written out with the point after int_len of them (zeros
// before them below 1, after them beyond their end) and rounded at `keep`:
// only the first digit dropped decides, the 15 digits being the value.
class RoundedDigits {
 public:
  RoundedDigits(double magnitude, int decimals) {
    const Significant s = FifteenDigits(magnitude);
    const int first = s.exponent + 1 > 0 ? 0 : -(s.exponent + 1);  // zeros before the digits
    int int_len = std::max(s.exponent + 1, 0);
    const std::size_t keep = static_cast<std::size_t>(int_len + decimals);
    const auto digit = [&](std::size_t k) {
      const long at = static_cast<long>(k) - first;
      return at >= 0 && at < s.count ? s.digits[at] : '0';
    };
    char* d = room_ + 1;  // room_[0] takes a carry into a new first digit
    if (keep + 1 > kDigitRoom) {
      big_.assign(keep + 1, '0');
      d = big_.data() + 1;
    }
    for (std::size_t k = 0; k < keep; ++k) d[k] = digit(k);
    if (digit(keep) >= '5') {
      std::size_t k = keep;
      while (k > 0 && d[k - 1] == '9') d[--k] = '0';
      if (k == 0) {
        *--d = '1';
        ++int_len;
      } else {
        ++d[k - 1];
      }
    }
    whole_ = d;
    whole_len_ = static_cast<std::size_t>(int_len);
    fraction_ = d + int_len;
    fraction_len_ = static_cast<std::size_t>(decimals);
    while (whole_len_ > 0 && *whole_ == '0') {
      ++whole_;
      --whole_len_;
    }
  }
  RoundedDigits(const RoundedDigits&) = delete;
  RoundedDigits& operator=(const RoundedDigits&) = delete;
  std::string_view whole() const { return {whole_, whole_len_}; }
  std::string_view fraction() const { return {fraction_, fraction_len_}; }

 private:
  char room_[kDigitRoom];
  std::string big_;
  const char* whole_ = nullptr;
  std::size_t whole_len_ = 0;
  const char* fraction_ = nullptr;
  std::size_t fraction_len_ = 0;
};

// Appends the field for value to out, the general way: any field, any
// finite value.
void GeneralField(std::string& out, const Field& f, double value) {
  const RoundedDigits digits(std::fabs(value), f.decimals);
  const std::string_view whole = digits.whole();
  const std::size_t whole_len = whole.size();

  const std::size_t lead = (value < 0 ? 1 : 0) + (f.asterisk_dollar ? 1 : 0);
  const std::size_t width = static_cast<std::size_t>(f.integer_positions);
  const bool zero = whole_len == 0 && (f.decimals == 0 || lead < width);
  const std::size_t shown =
      zero ? 1 : f.comma && whole_len > 0 ? whole_len + (whole_len - 1) / 3 : whole_len;
  const std::size_t body = lead + shown;
  const bool overflow = body > width;
  const std::size_t fraction_len = f.point ? 1 + digits.fraction().size() : 0;

  // The field's length is known: it is written in place.
  const std::size_t at = out.size();
  out.resize(at + (overflow ? 1 + body : width) + fraction_len);
  char* p = out.data() + at;
  if (overflow) {
    *p++ = '%';
  } else {
    p = std::fill_n(p, width - body, f.asterisk_dollar ? '*' : ' ');
  }
  if (value < 0) *p++ = '-';
  if (f.asterisk_dollar) *p++ = '$';
  if (zero) {
    *p++ = '0';
  } else if (f.comma) {
    for (std::size_t k = 0; k < whole_len; ++k) {
      if (k > 0 && (whole_len - k) % 3 == 0) *p++ = ',';
      *p++ = whole[k];
    }
  } else {
    p = std::copy(whole.begin(), whole.end(), p);
  }
  if (f.point) {
    *p++ = '.';
    std::copy(digits.fraction().begin(), digits.fraction().end(), p);
  }
}

// The digits of 0 to 99, two at a time: numbers are written from the right a
// pair of digits at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// An amount is almost always a whole number of its field's decimal places,
// held as the double nearest it: magnitude * 10^decimals then lies within
// 2.3e-16 (relatively) of a whole number k below 10^15. k is then the
// answer: the 15-digit numbers at that magnitude include k / 10^decimals and
// lie at least 5e-16 apart, so the value taken to 15 digits is
// k / 10^decimals exactly, with nothing left to round. The test allows
// 3e-16 and so leaves room for the rounding of the product.
//
// The rest (a running sum a little off its cents, a rate with more decimals
// than its field) is rounded here too while m lies well away from a half:
// taking the value to 15 digits moves m by at most 5e-15 m and the product
// is off by 1.2e-16 m at most, so when m lies more than 1e-13 m from a half,
// no half lies between m and the value taken to 15 digits, and both round to
// the whole number nearest m, k. Near a half (1.005 held just below its half
// cent, an exact half) there is no k: the field then goes the general way.
bool ScaledToWhole(double magnitude, int decimals, std::uint64_t& k) {
  static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  if (decimals > 8) return false;
  const double m = magnitude * kPowers[decimals];
  if (!(m < 1e14)) return false;
  // m + 0.5 cut to a whole number: the nearest one wherever m does not lie
  // near a half (where it might not be, m fails the test below).
  k = static_cast<std::uint64_t>(m + 0.5);
  const double off = std::fabs(m - static_cast<double>(k));
  return !(off > 3e-16 * m && std::fabs(off - 0.5) <= 1e-13 * m);
}

// The characters of a field in its picture, which is as long as the field
// prints whenever it does not overflow.
std::size_t FieldLength(const Field& f) {
  return static_cast<std::size_t>(f.integer_positions) +
         (f.point ? 1 + static_cast<std::size_t>(f.decimals) : 0);
}

// The shortcut: the field for value written in place, at begin, over
// FieldLength blanks, for the plain fields of almost every amount: no
// "**$", a value that ScaledToWhole rounds and that fits, so that it takes
// FieldLength characters. They go in from the right: the decimals, the
// point, the whole digits with their grouping commas (or the "0" the
// general way prints), the sign; the blanks left of them stay. False for
// any other field or value (the place then holds anything).
bool PlainFieldAt(char* const begin, const Field& f, double value) {
  if (f.asterisk_dollar) return false;
  std::uint64_t k = 0;
  if (!ScaledToWhole(std::fabs(value), f.decimals, k)) return false;
  const auto d = static_cast<std::size_t>(f.decimals);
  const std::size_t lead = value < 0 ? 1 : 0;
  const auto width = static_cast<std::size_t>(f.integer_positions);
  char* p = begin + FieldLength(f);
  // The amounts of a page fit 32 bits, whose digits come cheaper.
  const auto digits = [&](auto n) {
    std::size_t i = 0;
    for (; i + 2 <= d; i += 2, n /= 100) {
      const char* pair = kPairs + 2 * (n % 100);
      *--p = pair[1];
      *--p = pair[0];
    }
    if (i < d) {
      *--p = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    if (f.point) *--p = '.';
    const bool whole = n != 0;
    // Each digit (and comma) needs a position left of it for the sign.
    for (int group = 0; f.comma && n != 0; n /= 10, ++group) {
      if (group == 3) {
        if (static_cast<std::size_t>(p - begin) <= lead) return false;
        *--p = ',';
        group = 0;
      }
      if (static_cast<std::size_t>(p - begin) <= lead) return false;
      *--p = static_cast<char>('0' + n % 10);
    }
    for (; n >= 10; n /= 100) {
      if (static_cast<std::size_t>(p - begin) < lead + 2) return false;
      const char* pair = kPairs + 2 * (n % 100);
      *--p = pair[1];
      *--p = pair[0];
    }
    if (n != 0) {
      if (static_cast<std::size_t>(p - begin) <= lead) return false;
      *--p = static_cast<char>('0' + n);
    }
    // No whole digits: the "0" before the point where there is room for
    // it after the sign; always without decimals.
    if (!whole && (d == 0 || lead < width)) {
      if (static_cast<std::size_t>(p - begin) <= lead) return false;
      *--p = '0';
    }
    return static_cast<std::size_t>(p - begin) >= lead;  // room for the sign
  };
  const bool fits = k <= 0xFFFFFFFFu ? digits(static_cast<std::uint32_t>(k)) : digits(k);
  if (!fits) return false;  // an overflow: the general way writes it
  if (lead != 0) *--p = '-';
  return true;
}

// The values fill the picture's fields, every pass of it, and are numbers;
// std::invalid_argument naming the picture otherwise.
void CheckValues(std::string_view picture, std::size_t fields, std::span<const double> values) {
  if (fields == 0) {
    if (!values.empty())
      throw std::invalid_argument("picture \"" + std::string(picture) + "\" has no field for " +
                                  std::to_string(values.size()) + " value(s)");
    return;
  }
  if (values.empty() || values.size() % fields != 0)
    throw std::invalid_argument("picture \"" + std::string(picture) + "\" has " +
                                std::to_string(fields) + " field(s) but " +
                                std::to_string(values.size()) + " value(s) were given");
  for (const double value : values)
    if (!std::isfinite(value))
      throw std::invalid_argument("picture value " + NumberText(value) + " is not a number");
}

// One pass of the picture the general way: its text as it stands, a value
// in every field.
void AppendGeneralPass(std::string& out, std::string_view picture, const PictureFields& placed,
                       const double* values) {
  std::size_t literal = 0;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const PlacedField& f = placed[k];
    out += picture.substr(literal, f.begin - literal);
    GeneralField(out, f.field, values[k]);
    literal = f.end;
  }
  out += picture.substr(literal);
}

// One pass of the picture through the shortcut: its text with blanks for
// its fields, each field written in place. False, and `out` as it was,
// when the shortcut does not take one of its fields.
bool AppendShortcutPass(std::string& out, const KnownPicture& known, const double* values) {
  const std::size_t at = out.size();
  out += known.blank;
  for (std::size_t k = 0; k < known.fields.size(); ++k) {
    const PlacedField& f = known.fields[k];
    if (!PlainFieldAt(out.data() + at + f.begin, f.field, values[k])) {
      out.resize(at);
      return false;
    }
  }
  return true;
}

}  // namespace

long long PrintedCents(double x) {
  CheckWholeCents(x, x);
  const RoundedDigits digits(std::fabs(x), 2);
  long long cents = 0;
  for (const char c : digits.whole()) cents = cents * 10 + (c - '0');
  for (const char c : digits.fraction()) cents = cents * 10 + (c - '0');
  return x < 0 ? -cents : cents;
}

std::string Picture(std::string_view picture, std::span<const double> values) {
  std::string out;
  AppendPicture(out, picture, values);
  return out;
}

void AppendPicture(std::string& out, std::string_view picture, std::span<const double> values) {
  const KnownPicture& known = Known(picture);
  const std::size_t fields = known.fields.size();
  CheckValues(picture, fields, values);
  if (fields == 0) {
    out += picture;
    return;
  }
  for (std::size_t v = 0; v < values.size(); v += fields)
    if (!AppendShortcutPass(out, known, values.data() + v))
      AppendGeneralPass(out, picture, known.fields, values.data() + v);
}

std::string GeneralPicture(std::string_view picture, std::span<const double> values) {
  const PictureFields placed(picture);
  CheckValues(picture, placed.size(), values);
  if (placed.size() == 0) return std::string(picture);
  std::string out;
  for (std::size_t v = 0; v < values.size(); v += placed.size())
    AppendGeneralPass(out, picture, placed, values.data() + v);
  return out;
}

}  // namespace payroll
