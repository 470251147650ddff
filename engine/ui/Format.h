#pragma once
// Number formats of the game's labels, all in one place.
//
//   FormatF2(2.5f)               "2.50"    price labels: two decimals
//   Format0_00(2.5f)             "2.50"    the same, written as a custom pattern
//   Format0_hash_hash(12.5f)     "12.5"    cash: at most two decimals, no trailing zeros
//   FormatGeneral(0.19f)         "0.19"    shortest text that reads back as the same float
//   FormatMinutesSeconds(3, 7)   "03:07"
//   FormatD2(7)                  "07"
//
// Rounding is half away from zero on the number as it is written in shortest
// form, so a float stored as 2.67499995 (typed as 2.675) shows "2.68". A
// negative amount that rounds to zero shows without its minus sign.
#include <string>

namespace engine::ui {

std::string FormatF2(float value);
std::string FormatF2(double value);
std::string Format0_00(float value);
std::string Format0_00(double value);
std::string Format0_hash_hash(float value);
std::string Format0_hash_hash(double value);
// Fixed notation for ordinary magnitudes; scientific ("1E+10", "1.5E-05") for
// a number below 0.0001 or one whose integer part is longer than both its
// significant digits and 9 (a float) or 17 (a double), the digits either
// needs to read back exactly.
std::string FormatGeneral(float value);
std::string FormatGeneral(double value);
std::string FormatGeneral(int value);
// Each part zero-padded to two digits; a negative part keeps its sign ("-05").
std::string FormatMinutesSeconds(int minutes, int seconds);
std::string FormatD2(int value);

}  // namespace engine::ui
