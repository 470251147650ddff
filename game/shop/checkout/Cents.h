#pragma once
// Money held to whole cents, and the readings of keyed amounts.
#include <cmath>
#include <optional>
#include <string_view>

namespace game {

// Nearest whole cent; an exact half goes to the even cent.
inline float RoundToCents(float dollars) {
  return std::nearbyint(dollars * 100.0f) / 100.0f;
}

// An amount as the keypad writes it: digits with at most one decimal point and
// at least one digit ("12.5", "012.50", ".5", "12."). Anything else, signs and
// exponents included, is not an amount.
std::optional<float> ParseAmount(std::string_view text);

}  // namespace game
