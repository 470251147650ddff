#pragma once
// The splash (the game's name, then the menu) and the main menu.
#include "engine/core/Scene.h"

namespace scenes {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMenuScene = "Menu";

void BuildSplash(engine::Scene& scene);
void BuildMenu(engine::Scene& scene);

}  // namespace scenes
