#pragma once
// Money in whole cents, 64 bits: cash, prices, bills, change and orders add
// up exactly however large the cash grows (float dollars stop adding 2.40
// past about 131 072).
//
//   Money price = Money::FromDollars(2.4);      // 240 cents
//   Money total = price * 12;                    // 28.80
//   std::string label = "$" + total.ToF2();      // "$28.80"
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class Money {
 public:
  constexpr Money() = default;
  static constexpr Money Cents(int64_t cents) { return Money(cents); }
  static constexpr Money WholeDollars(int64_t dollars) { return Money(dollars * 100); }
  // The nearest whole cent, a half away from zero; what is not a finite
  // number reads as zero, and the amount is kept within ±kLimit.
  static Money FromDollars(double dollars);

  constexpr int64_t cents() const { return cents_; }
  // Exact for every amount within kLimit: the double nearest the decimal.
  double Dollars() const { return static_cast<double>(cents_) / 100.0; }
  // The nearest float, for what only draws (a slider's handle).
  float DollarsFloat() const { return static_cast<float>(Dollars()); }

  // Two decimals: "2.50", "-0.05", "1000000000000.13".
  std::string ToF2() const;
  // At most two decimals, no trailing zeros: "12.5", "500", "0.05".
  std::string ToShort() const;

  constexpr auto operator<=>(const Money&) const = default;
  constexpr Money operator+(Money o) const { return Money(cents_ + o.cents_); }
  constexpr Money operator-(Money o) const { return Money(cents_ - o.cents_); }
  constexpr Money operator-() const { return Money(-cents_); }
  constexpr Money operator*(int64_t n) const { return Money(cents_ * n); }
  constexpr Money& operator+=(Money o) { return *this = *this + o; }
  constexpr Money& operator-=(Money o) { return *this = *this - o; }

  // 10^13 dollars in cents: past any cash a game reaches, and every amount
  // up to it comes back to the same cent from a stored double.
  static constexpr int64_t kLimit = 1'000'000'000'000'000;

 private:
  constexpr explicit Money(int64_t cents) : cents_(cents) {}
  int64_t cents_ = 0;
};

// "$12.50", for test failures and logs.
std::ostream& operator<<(std::ostream& out, Money money);

// An amount as the keypad writes it: digits with at most one decimal point
// and at least one digit ("12.5", "012.50", ".5", "12."). Anything else,
// signs and exponents included, is not an amount. The value is the decimal
// as written (to match a bill within a tolerance).
std::optional<double> ParseAmount(std::string_view text);
// The same text when it names whole cents exactly ("12.50", "12.500" but not
// "12.501"): what a payment accepts.
std::optional<Money> ParseExactAmount(std::string_view text);

}  // namespace game
