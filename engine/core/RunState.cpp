/*
 * Keeps a list of reset callbacks and runs them in the order they were registered.
 */
#include "engine/core/RunState.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resetters() {
  // Created on first use, so static RunValue objects can register during static initialisation.
  static std::vector<std::function<void()>> resetters;
  return resetters;
}
}  // namespace

void RunState::Register(std::function<void()> reset) { Resetters().push_back(std::move(reset)); }

void RunState::ResetAll() {
  for (auto& reset : Resetters()) reset();
}

}  // namespace engine
