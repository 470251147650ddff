/*
 * Converts between whole cents, dollar values and text. The short text form is the two-decimal
 * form with its end trimmed. Both parsers first check the characters in the same way; one then
 * reads a double, the other builds exact cents digit by digit, and both return no value for text
 * they reject.
 */
#include "game/shared/Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace game {

Money Money::FromDollars(double dollars) {
  if (!std::isfinite(dollars)) return Money();
  const double cents = std::round(dollars * 100.0);
  const double limit = static_cast<double>(kLimit);
  // The clamp has to come before the cast, because converting a double that does not fit int64_t
  // is undefined.
  return Money(static_cast<int64_t>(std::clamp(cents, -limit, limit)));
}

std::string Money::ToF2() const {
  // Negating as unsigned also works for the smallest int64_t, whose magnitude does not fit the
  // signed type. For -5 cents the magnitude is 5, which gives "-0.05".
  const uint64_t magnitude = cents_ < 0 ? 0 - static_cast<uint64_t>(cents_) : static_cast<uint64_t>(cents_);
  std::string text = cents_ < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  const auto fraction = static_cast<int>(magnitude % 100);
  text += '.';
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return text;
}

std::string Money::ToShort() const {
  std::string text = ToF2();
  while (text.back() == '0') text.pop_back();
  // The point stops the trimming of zeros, so "500.00" becomes "500." and then "500", not "5".
  if (text.back() == '.') text.pop_back();
  return text;
}

std::ostream& operator<<(std::ostream& out, Money money) {
  return out << "$" << money.ToF2();
}

namespace {

// Digits with at most one point and at least one digit.
bool IsAmountText(std::string_view text) {
  int digits = 0;
  int points = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else
      return false;
  }
  return digits > 0 && points <= 1;
}

}  // namespace

std::optional<double> ParseAmount(std::string_view text) {
  if (!IsAmountText(text)) return std::nullopt;
  // from_chars wants a digit before the point.
  std::string padded = text.front() == '.' ? "0" + std::string(text) : std::string(text);
  double value = 0;
  auto [end, error] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
  if (error != std::errc() || end != padded.data() + padded.size()) return std::nullopt;
  return value;
}

std::optional<Money> ParseExactAmount(std::string_view text) {
  if (!IsAmountText(text)) return std::nullopt;
  const size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Digits past the cents must be zeros.
  if (fraction.size() > 2 && fraction.substr(2).find_first_not_of('0') != std::string_view::npos)
    return std::nullopt;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  int64_t cents = 0;
  for (char c : whole) {
    cents = cents * 10 + (c - '0');
    // The variable still counts whole dollars here. Testing after each digit ends a long number
    // before the multiplication can overflow.
    if (cents > Money::kLimit / 100) return std::nullopt;
  }
  // A missing digit counts as 0: for "12.5" the value goes from 12 to 125 to 1250 cents.
  for (size_t i = 0; i < 2; ++i) cents = cents * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  return Money::Cents(cents);
}

}  // namespace game
