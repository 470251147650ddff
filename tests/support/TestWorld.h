#pragma once
// The tests' name for the headless world the game's scripts and bot run on.
#include "engine/headless/HeadlessWorld.h"

namespace engine::testing {

using TestWorld = HeadlessWorld;
using engine::MakeTempFolder;

}  // namespace engine::testing
