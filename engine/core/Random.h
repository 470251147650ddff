#pragma once
// Seedable uniform random numbers shared by the whole game.
#include <cstdint>
#include <string>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Integer draw over [min, max): max is excluded; max <= min gives min.
  static int Range(int min, int max);
  // Real draw over [min, max]: both ends included.
  static float Range(float min, float max);
  // A plain value in [0, 1].
  static float Value();

  // A real draw picks one of kRealSteps + 1 evenly spaced points from min to
  // max; step 0 is exactly min and step kRealSteps exactly max.
  static constexpr uint32_t kRealSteps = 1u << 24;
  static float RealAtStep(float min, float max, uint32_t step);
};

// A version-4 GUID: 36 characters, lower case, e.g. "1b4e28ba-2fa1-4d3b-a3f5-ef19c0a4b6d2".
std::string NewGuid();

}  // namespace engine
