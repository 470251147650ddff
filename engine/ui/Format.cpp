/*
 * Formats numbers as text without using the locale. A floating-point value is first turned into
 * its shortest decimal digits, and all rounding, padding and choice of notation then work on those
 * characters, not on the binary value. So 2.675 gives 2.68 at two decimals, even though the
 * nearest double lies slightly below it. NaN and the infinities are answered before that step,
 * because Shortest expects a finite number.
 */
#include "engine/ui/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine::ui {
namespace {

// A finite number as sign, decimal digits and the exponent of the first digit:
// value = 0.d1d2d3... x 10^(pointPos).
struct Decimal {
  // For example, 1234.5 is held as digits "12345" with pointPos 4, and 0.05 as "5" with pointPos
  // -1.
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  int pointPos = 0;    // digits before the decimal point
};

template <typename T>
Decimal Shortest(T value) {
  Decimal d;
  if (value == 0) return d;
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same T. Keeping T
  // as float matters: 0.1f yields "1", not the long tail it would show as a double.
  auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
  std::string s(buf, res.ptr);
  size_t i = 0;
  if (s[i] == '-') {
    d.negative = true;
    ++i;
  }
  size_t e = s.find('e');
  for (size_t k = i; k < e; ++k)
    if (s[k] != '.') d.digits.push_back(s[k]);
  int exponent = std::atoi(s.c_str() + e + 1);
  d.pointPos = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero.
void RoundTo(Decimal& d, int decimals) {
  int keep = d.pointPos + decimals;
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.pointPos = 0;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0)
      ++d.digits[i];
    else {
      // All kept digits were nines, or none were kept. 9.996 at two decimals becomes "1000" with
      // pointPos 2, so 10.00; 0.005 keeps no digit and becomes "1" with pointPos -1, so 0.01.
      d.digits.insert(d.digits.begin(), '1');
      ++d.pointPos;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.pointPos = 0;  // rounded away: plain zero
}

char DigitAt(const Decimal& d, int index) {
  // Fills in zeros on both sides of the stored digits: the first decimal of 0.05 asks for index
  // -1, and 1200 is stored as just "12".
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

// Fixed notation with between minDecimals and maxDecimals digits after the point.
std::string Fixed(Decimal d, int minDecimals, int maxDecimals) {
  RoundTo(d, maxDecimals);
  std::string out;
  // Tested after rounding, so -0.001 at two decimals prints 0.00 without a sign.
  if (d.negative && !d.digits.empty()) out.push_back('-');
  if (d.pointPos <= 0)
    out.push_back('0');
  else
    for (int i = 0; i < d.pointPos; ++i) out.push_back(DigitAt(d, i));
  int fraction = static_cast<int>(d.digits.size()) - d.pointPos;
  // With limits 2 and 2, 1.5 prints as 1.50; with 0 and 2 it stays 1.5, and 3 gets no point at
  // all.
  int decimals = std::max(minDecimals, std::min(maxDecimals, fraction));
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(d, d.pointPos + i));
  }
  return out;
}

template <typename T>
std::string NonFinite(T value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

template <typename T>
std::string FixedOf(T value, int minDecimals, int maxDecimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  return Fixed(Shortest(value), minDecimals, maxDecimals);
}

template <typename T>
std::string General(T value, int scientificFrom) {
  if (!std::isfinite(value)) return NonFinite(value);
  Decimal d = Shortest(value);
  if (d.digits.empty()) return "0";
  int exponent = d.pointPos - 1;
  int digitCount = static_cast<int>(d.digits.size());
  // 0.0001 still prints in full, while 0.00001 becomes 1E-05. For a float the upper limit is 9
  // digits before the point, so 1e9 prints as 1E+09.
  if (d.pointPos < -3 || d.pointPos > std::max(digitCount, scientificFrom)) {
    std::string out = d.negative ? "-" : "";
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    int mag = std::abs(exponent);
    if (mag < 10) out.push_back('0');
    out += std::to_string(mag);
    return out;
  }
  return Fixed(d, 0, 1000);
}

std::string Pad2(int value) {
  // Widened first because the absolute value of the smallest int does not fit in an int.
  std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string FormatF2(float value) { return FixedOf(value, 2, 2); }
std::string FormatF2(double value) { return FixedOf(value, 2, 2); }
std::string Format0_00(float value) { return FixedOf(value, 2, 2); }
std::string Format0_00(double value) { return FixedOf(value, 2, 2); }
std::string Format0_hash_hash(float value) { return FixedOf(value, 0, 2); }
std::string Format0_hash_hash(double value) { return FixedOf(value, 0, 2); }
std::string FormatGeneral(float value) { return General(value, 9); }
std::string FormatGeneral(double value) { return General(value, 17); }
std::string FormatGeneral(int value) { return std::to_string(value); }
std::string FormatMinutesSeconds(int minutes, int seconds) { return Pad2(minutes) + ":" + Pad2(seconds); }
std::string FormatD2(int value) { return Pad2(value); }

}  // namespace engine::ui
