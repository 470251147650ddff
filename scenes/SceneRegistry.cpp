#include "scenes/SceneRegistry.h"

namespace scenes {

void RegisterAll() {
  // Until the menu exists the game opens on an empty splash.
  engine::Runtime::RegisterScene(kFirstScene, [](engine::Scene& scene) { scene.CreateObject("Splash"); });
}

void InstallHeadless(engine::Runtime& runtime) {}

}  // namespace scenes
