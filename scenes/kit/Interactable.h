#pragma once
// What the player can point at and use: its tag, the "Interactable" layer
// the player's rays look on, and an outline that is off until it is aimed at.
#include "engine/core/SceneObject.h"

namespace scenes::kit {

// Returns the object, for chaining in builders.
engine::SceneObject& Interactable(engine::SceneObject& object, const char* tag);

}  // namespace scenes::kit
