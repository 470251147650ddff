/*
 * Fills the engine's tables: names for layers 6 to 9, then scene names paired with the functions
 * that build them. The shop, studio, staff and movie parts add their own entries through their
 * Register functions.
 */
#include "scenes/SceneRegistry.h"

#include "engine/core/Layers.h"
#include "scenes/menu/MenuScenes.h"
#include "scenes/shop/ShopMode.h"
#include "scenes/studio/MovieState.h"
#include "scenes/studio/StaffState.h"
#include "scenes/studio/StudioScene.h"
#include "scenes/studio/StudioState.h"

namespace scenes {

// Must run before scenes are built, because kit::Interactable picks its layer by the name defined
// here.
void RegisterAll() {
  // Layer numbers are the game's; the engine only knows "Default" and "UI".
  engine::Layers::Define(6, "Interactable");
  engine::Layers::Define(7, "Examine");
  engine::Layers::Define(8, "Player");
  engine::Layers::Define(9, "NPC");
  engine::Runtime::RegisterScene(kSplashScene, BuildSplash);
  engine::Runtime::RegisterScene(kMenuScene, BuildMenu);
  RegisterShopMode();
  engine::Runtime::RegisterScene(kStudioScene, BuildStudio);
  engine::Runtime::RegisterScene(kMovieSetScene, BuildMovieSet);
  RegisterStudioState();
  RegisterStaffState();
  RegisterMovieState();
}

void InstallHeadless(engine::Runtime& runtime) {
  (void)runtime;
}

}  // namespace scenes
