/*
 * Pins the exact text that the number formatters give for floats, doubles and integers. One table
 * runs each float through the fixed two-decimal, optional-decimal and general forms, so their
 * rounding can be compared side by side. The later tests cover double precision, non-finite values
 * and zero-padded integers. No test leaves state behind for another.
 */
#include "engine/ui/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::ui {
namespace {

// f2 is the expected text of both FormatF2 and Format0_00, which must agree. hash drops trailing
// zeros: 12.5 gives "12.50" in f2 but "12.5" in hash.
struct FloatCase {
  float value;
  const char* f2;
  const char* hash;
  const char* general;
};

TEST(FormatTest, FloatFormatsTable) {
  const FloatCase cases[] = {
      {3.14159f, "3.14", "3.14", "3.14159"},
      {12.5f, "12.50", "12.5", "12.5"},
      {500.0f, "500.00", "500", "500"},
      {0.19f, "0.19", "0.19", "0.19"},
      {0.0f, "0.00", "0", "0"},
      {2.675f, "2.68", "2.68", "2.675"},  // rounds the shortest form, not the binary value
      {0.005f, "0.01", "0.01", "0.005"},
      {1.999f, "2.00", "2", "1.999"},
      {9.995f, "10.00", "10", "9.995"},
      {28.8f, "28.80", "28.8", "28.8"},
      {12.0f * 2.4f, "28.80", "28.8", "28.800001"},  // why prices use "F2"
      {0.004f, "0.00", "0", "0.004"},
      {-2.5f, "-2.50", "-2.5", "-2.5"},
      {-0.001f, "0.00", "0", "-0.001"},  // no "-0.00"
      {1234567.0f, "1234567.00", "1234567", "1234567"},
      {1e7f, "10000000.00", "10000000", "10000000"},
      {1e10f, "10000000000.00", "10000000000", "1E+10"},
      {0.0001f, "0.00", "0", "0.0001"},
      {0.00001f, "0.00", "0", "1E-05"},
      {1.5e-5f, "0.00", "0", "1.5E-05"},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.general);
    EXPECT_EQ(FormatF2(c.value), c.f2);
    EXPECT_EQ(Format0_00(c.value), c.f2);
    EXPECT_EQ(Format0_hash_hash(c.value), c.hash);
    EXPECT_EQ(FormatGeneral(c.value), c.general);
  }
}

TEST(FormatTest, DoublesUseTheirOwnShortestForm) {
  // The sum is not the double nearest 0.3, so all 17 digits are needed to read back the same
  // value.
  EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.30000000000000004");
  // Widening keeps the float's binary value, so the shortest form for a double shows digits that
  // the 0.19f row hides.
  EXPECT_EQ(FormatGeneral(static_cast<double>(0.19f)), "0.1899999976158142");
  EXPECT_EQ(FormatF2(2.675), "2.68");
  EXPECT_EQ(Format0_hash_hash(12.5), "12.5");
  EXPECT_EQ(FormatGeneral(1e15), "1000000000000000");
  EXPECT_EQ(FormatGeneral(1e18), "1E+18");
  EXPECT_EQ(FormatGeneral(123456789012345.0), "123456789012345");
  EXPECT_EQ(FormatGeneral(42), "42");
}

TEST(FormatTest, NonFiniteValuesAreNamed) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(FormatF2(std::nanf("")), "NaN");
  EXPECT_EQ(Format0_hash_hash(inf), "Infinity");
  EXPECT_EQ(FormatGeneral(-inf), "-Infinity");
}

TEST(FormatTest, PaddedIntegerFormats) {
  struct Case {
    int minutes, seconds;
    const char* text;
  };
  // Two digits are a minimum width: 120 minutes stay "120", with no carry into hours. The sign
  // comes before the padding, so -5 seconds give "-05".
  const Case clock[] = {{3, 7, "03:07"}, {0, 0, "00:00"}, {12, 45, "12:45"}, {120, 5, "120:05"}, {0, -5, "00:-05"}};
  for (const Case& c : clock) EXPECT_EQ(FormatMinutesSeconds(c.minutes, c.seconds), c.text);
  EXPECT_EQ(FormatD2(7), "07");
  EXPECT_EQ(FormatD2(0), "00");
  EXPECT_EQ(FormatD2(42), "42");
  EXPECT_EQ(FormatD2(123), "123");
  EXPECT_EQ(FormatD2(-5), "-05");
}

}  // namespace
}  // namespace engine::ui
