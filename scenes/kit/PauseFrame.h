#pragma once
// The pause menu both modes show: the pause button at the top right and,
// over the whole canvas, "Paused" with Resume, Restart, Home, the music
// switch and the settings panel. The menu is a modal panel (it frees the
// pointer). The scene sets the menu's loading screen.
#include "engine/core/SceneObject.h"
#include "game/shell/PauseMenu.h"

namespace scenes::kit {

game::PauseMenu& PauseFrame(engine::SceneObject& canvas);

}  // namespace scenes::kit
