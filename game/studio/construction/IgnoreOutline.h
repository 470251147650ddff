#pragma once
// A marker on scene objects; no logic reads it.
#include "engine/core/Component.h"

namespace game {

class IgnoreOutline : public engine::Component {};

}  // namespace game
