/*
 * Turns typed text into an amount, accepting only digits with at most one point, so signs, spaces
 * and exponents give nullopt.
 */
#include "game/shop/checkout/Cents.h"

#include <charconv>
#include <string>

namespace game {

std::optional<float> ParseAmount(std::string_view text) {
  int digits = 0;
  int points = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else
      return std::nullopt;
  }
  // Rejects "" and "." alike, so front() below has a character to read.
  if (digits == 0 || points > 1) return std::nullopt;
  // from_chars wants a digit before the point.
  std::string padded = text.front() == '.' ? "0" + std::string(text) : std::string(text);
  float value = 0;
  auto [end, error] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
  // A value out of float's range, or text left over, also gives nullopt.
  if (error != std::errc() || end != padded.data() + padded.size()) return std::nullopt;
  return value;
}

}  // namespace game
