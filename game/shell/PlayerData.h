#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks the player's object; it has no fields and no operations.
class PlayerData : public engine::Component {};

}  // namespace game
