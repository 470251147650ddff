#pragma once
// The full-screen loading overlay (title, bar) shared by every scene's
// LoadingManager.
#include "engine/core/SceneObject.h"
#include "game/shell/LoadingManager.h"

namespace scenes {

// Builds the overlay under `canvas` (hidden) and a LoadingManager wired to it.
game::LoadingManager& PlaceLoadingScreen(engine::SceneObject& canvas, bool isSplash = false,
                                         const std::string& sceneName = "Menu");

}  // namespace scenes
