/*
 * Hands BuildShop, the shop's state sections and the tutorial reset to the registries that call
 * them by name.
 */
#include "scenes/shop/ShopMode.h"

#include "engine/core/Runtime.h"
#include "game/shell/RestartScene.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/shop/ShopState.h"

namespace scenes {

void RegisterShopMode() {
  engine::Runtime::RegisterScene(kShopScene, BuildShop);
  RegisterShopState();
  game::RestartScene::SetResetHook("shop", [] {
    // With no tutorial manager alive, the restart resets nothing here.
    if (game::StoreTutorialManager::Instance) game::StoreTutorialManager::Instance->ResetTutorial();
  });
}

}  // namespace scenes
