#pragma once
// The one reading of numbers for the command line and the scenario language:
// decimal digits with an optional minus, fraction and exponent, the whole text
// and nothing else (no blanks, no plus, no hexadecimal, no inf or nan), finite and
// within the range of the option. A refusal is one sentence, without its full
// stop, naming the option and the text:
//
//   std::string error;
//   auto minutes = app::ReadNumber("--minutes", "nan", 0.01, 1440, error);
//   // nullopt; error: "--minutes must be a number from 0.01 to 1440, not 'nan'"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

std::optional<double> ReadNumber(std::string_view name, std::string_view text, double min, double max,
                                 std::string& error);
std::optional<int64_t> ReadWhole(std::string_view name, std::string_view text, int64_t min, int64_t max,
                                 std::string& error);

// "WIDTHxHEIGHT", each a whole number within its range ("960x720").
struct Extent {
  int64_t width = 0, height = 0;
};
std::optional<Extent> ReadExtent(std::string_view name, std::string_view text, Extent min, Extent max,
                                 std::string& error);

// The same readings without a message: nullopt for anything else.
std::optional<double> StrictNumber(std::string_view text);
std::optional<int64_t> StrictWhole(std::string_view text);

}  // namespace app
