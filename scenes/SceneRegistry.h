#pragma once
// Every scene of the game, registered by name.
#include "engine/core/Runtime.h"

namespace scenes {

// The scene the game starts in.
inline constexpr const char* kFirstScene = "Splash";

void RegisterAll();
// Sets up the services a headless run uses (null renderer and audio).
void InstallHeadless(engine::Runtime& runtime);

}  // namespace scenes
