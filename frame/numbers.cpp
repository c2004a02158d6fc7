#include "frame/numbers.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace payroll {

double RoundCents(double x) {
  double y = 100.0 * x + 0.5;
  y = std::round(y * 65536.0) / 65536.0;
  return std::floor(y) * 0.01;
}

namespace {

// Whole cents of an amount that RoundCents has already brought to cents.
long long CentsOf(double rounded) { return std::llround(rounded * 100.0); }

}  // namespace

std::string AmountText(double x) {
  long long cents = CentsOf(RoundCents(x));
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
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (static_cast<int>(digits.size()) > w)
    throw std::out_of_range("number " + std::to_string(n) + " has more than " +
                            std::to_string(w) + " digits");
  return std::string(static_cast<size_t>(w) - digits.size(), '0') + digits;
}

float AddToSingle(float s, double a) {
  return static_cast<float>(RoundCents(static_cast<double>(s) + a));
}

std::string TrimRight(std::string_view t) {
  size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  return std::string(t.substr(0, n));
}

double ReadNumber(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  std::string num;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) num += t[i++];
  bool digits = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') { num += t[i++]; digits = true; }
  if (i < t.size() && t[i] == '.') {
    num += t[i++];
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { num += t[i++]; digits = true; }
  }
  if (!digits) return 0.0;
  return std::strtod(num.c_str(), nullptr);
}

bool IsBlank(std::string_view t) {
  for (char c : t)
    if (c != ' ') return false;
  return true;
}

}  // namespace payroll
