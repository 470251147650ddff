#pragma once
// The settings window, shared by the menu and the pause menu.
#include "engine/core/SceneObject.h"

namespace scenes {

// Builds the window under `canvas`, hidden; its Close button hides it.
engine::SceneObject& PlaceSettingsPanel(engine::SceneObject& canvas);

}  // namespace scenes
