#pragma once
// The studio's objective line follows the crew's production cycle.
#include <string>

#include "game/studio/model/CrewEvents.h"

namespace game {

using ObjectiveState = CrewStep;

// The objective line for a state; "Unknown objective." for a value outside the cycle.
std::string ObjectiveText(ObjectiveState state);

}  // namespace game
