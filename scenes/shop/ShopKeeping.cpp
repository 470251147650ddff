/*
 * Adds the keeper that brings the shop back between runs, handing it templates by item type, the
 * delivery point, the room's bounds and callbacks that read and restore the objective.
 */
#include "engine/core/Scene.h"
#include "game/shop/ShopKeeper.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/hud/ShopHud.h"
#include "scenes/shop/ShopParts.h"
#include "scenes/shop/StockTemplates.h"

namespace scenes::shop {

void BuildKeeper(engine::Scene& scene) {
  auto& keeper = scene.CreateObject("Shop Keeper").AddComponent<game::ShopKeeper>();
  keeper.itemTemplate = [](game::ItemType kind) { return &ItemTemplate(kind); };
  keeper.boxTemplate = [](game::ItemType kind) { return &DeliveryBoxTemplate(kind); };
  // The point comes from BuildFixtures, which must run first; otherwise deliveryPoint is left
  // unset here.
  if (engine::SceneObject* point = scene.Find("Delivery Point")) keeper.deliveryPoint = point->transform();
  // Inside the walls of the 20 x 14 m room.
  keeper.bounds = {{-10, -0.5f, -7}, {10, 3, 7}};
  // Looked up at each call; without a manager the step reads 0.
  keeper.objectiveStep = [] {
    game::StoreObjectiveManager* objective = game::StoreObjectiveManager::Instance;
    return objective ? static_cast<int>(objective->currentState) : 0;
  };
  keeper.handBackObjective = [](int objectiveStep) {
    if (game::StoreObjectiveManager* objective = game::StoreObjectiveManager::Instance)
      objective->currentState = static_cast<game::ShopObjectiveState>(objectiveStep);
    // Refreshed even when there is no objective manager to restore.
    if (game::ShopHud* hud = game::ShopHud::Instance) hud->UpdateCustomerServedCounter();
  };
}

}  // namespace scenes::shop
