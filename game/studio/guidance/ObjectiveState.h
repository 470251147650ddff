#pragma once
// The studio's production cycle, in order; each hire or shoot step moves it on by one.
#include <string>

namespace game {

enum class ObjectiveState {
  None = 0,
  HireWriter = 1,
  HireDirector = 2,
  HireActor = 3,
  HireProduction = 4,
  MakeMovie = 5,
  WatchMovie = 6,
};

// The objective line for a state; "Unknown objective." for a value outside the cycle.
std::string ObjectiveText(ObjectiveState state);

}  // namespace game
