#include "engine/core/Random.h"

#include <fmt/format.h>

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
  constexpr uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<uint32_t> d(0, kSteps);
  float t = static_cast<float>(d(Engine())) / static_cast<float>(kSteps);
  return min + (max - min) * t;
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
