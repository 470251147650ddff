#pragma once
// Frame time of the running world. Scaled time stops when the time scale is 0;
// the unscaled clock does not.
#include <string>

namespace engine {

// The wall clock now, in UTC, as "2027-01-04T10:20:00Z": when something was kept.
std::string UtcTimestamp();

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int frameCount();
};

}  // namespace engine
