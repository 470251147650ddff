#include "engine/core/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

namespace engine {
namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(12345u);
  return engine;
}
}  // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Draw on a closed grid so that both ends can come out.
  std::uniform_int_distribution<uint32_t> d(0, kRealSteps);
  return RealAtStep(min, max, d(Engine()));
}

float Random::RealAtStep(float min, float max, uint32_t step) {
  if (max <= min || step == 0) return min;
  // The top step is max itself: min + (max - min) can round away from it.
  if (step >= kRealSteps) return max;
  double t = static_cast<double>(step) / kRealSteps;
  float v = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
  return std::clamp(v, min, max);
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::string NewGuid() {
  std::uniform_int_distribution<uint32_t> d(0, 0xffffffffu);
  uint32_t a = d(Engine()), b = d(Engine()), c = d(Engine()), e = d(Engine());
  b = (b & 0xffff0fffu) | 0x00004000u;  // version 4
  c = (c & 0x3fffffffu) | 0x80000000u;  // variant 10xx
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", a, b >> 16, b & 0xffffu, c >> 16,
                     c & 0xffffu, e);
}

}  // namespace engine
