/*
 * Reads numbers strictly in two steps: Shaped checks that the whole text has the allowed form,
 * then std::from_chars converts it. The Strict functions stop there and give nullopt for a
 * refusal, while the Read functions add a range and a sentence for the user.
 */
#include "app/CommandNumbers.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace app {

namespace {

// A minus or not, then digits, with a fraction and an exponent where `decimal`.
bool Shaped(std::string_view text, bool decimal) {
  // The index moves through the text part by part, and the text passes only if it ends at the last
  // character. Digits on both sides of the point are counted together, so ".5" and "5." pass but
  // "." does not.
  size_t i = 0, digits = 0;
  auto sign = [&](bool plus) {
    if (i < text.size() && (text[i] == '-' || (plus && text[i] == '+'))) ++i;
  };
  auto run = [&] {
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  sign(false);
  digits = run();
  if (decimal && i < text.size() && text[i] == '.') {
    ++i;
    digits += run();
  }
  if (digits == 0) return false;
  if (decimal && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    // A plus is allowed in the exponent alone: "1e+5" passes, "+5" does not.
    sign(true);
    if (run() == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::optional<double> StrictNumber(std::string_view text) {
  // The form is checked first because from_chars by itself would accept "inf" and "nan".
  if (!Shaped(text, true)) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A well-formed number can still be out of reach: "1e999" does not fit a double and is refused
  // here.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int64_t> StrictWhole(std::string_view text) {
  if (!Shaped(text, false)) return std::nullopt;
  int64_t value = 0;
  // A value beyond 64 bits, such as 9223372036854775808, gives an error code and so nullopt, not a
  // wrapped number.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ReadNumber(std::string_view name, std::string_view text, double min, double max,
                                 std::string& error) {
  auto value = StrictNumber(text);
  // Both bounds are allowed values. On success the error text is left as it was, so callers must
  // go by the result and not by the text.
  if (value && *value >= min && *value <= max) return value;
  error = fmt::format("{} must be a number from {} to {}, not '{}'", name, min, max, text);
  return std::nullopt;
}

std::optional<int64_t> ReadWhole(std::string_view name, std::string_view text, int64_t min, int64_t max,
                                 std::string& error) {
  auto value = StrictWhole(text);
  if (value && *value >= min && *value <= max) return value;
  error = fmt::format("{} must be a whole number from {} to {}, not '{}'", name, min, max, text);
  return std::nullopt;
}

std::optional<Extent> ReadExtent(std::string_view name, std::string_view text, Extent min, Extent max,
                                 std::string& error) {
  // Splits at the first x. "960x" leaves an empty height and "960x720x2" leaves "720x2";
  // StrictWhole refuses both, and they end in the same message as a size out of range.
  if (auto x = text.find('x'); x != std::string_view::npos) {
    auto width = StrictWhole(text.substr(0, x)), height = StrictWhole(text.substr(x + 1));
    if (width && height && *width >= min.width && *width <= max.width && *height >= min.height &&
        *height <= max.height)
      return Extent{*width, *height};
  }
  error = fmt::format("{} must be WIDTHxHEIGHT in pixels, from {}x{} to {}x{}, not '{}'", name, min.width,
                      min.height, max.width, max.height, text);
  return std::nullopt;
}

}  // namespace app
