/*
 * Reads the frame clock of whichever Runtime is current on each call and stores nothing itself,
 * while UtcTimestamp asks the system clock instead.
 */
#include "engine/core/Time.h"

#include <ctime>

#include "engine/core/Runtime.h"

namespace engine {

std::string UtcTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

float Time::deltaTime() {
  return Runtime::Current().deltaTime;
}
float Time::unscaledDeltaTime() {
  return Runtime::Current().unscaledDeltaTime;
}
float Time::time() {
  // Narrowed to float, whose steps get coarser as the clock grows; timeAsDouble skips this loss.
  return static_cast<float>(Runtime::Current().time);
}
float Time::unscaledTime() {
  return static_cast<float>(Runtime::Current().unscaledTime);
}
double Time::timeAsDouble() {
  return Runtime::Current().time;
}
double Time::unscaledTimeAsDouble() {
  return Runtime::Current().unscaledTime;
}
float Time::timeScale() {
  return Runtime::Current().timeScale;
}
void Time::SetTimeScale(float scale) {
  // A negative scale becomes 0, so scaled time can stop but not run backwards.
  Runtime::Current().timeScale = scale < 0 ? 0 : scale;
}
int Time::frameCount() {
  return Runtime::Current().frameCount;
}

}  // namespace engine
