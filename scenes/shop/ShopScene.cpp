#include "scenes/shop/ShopScene.h"

#include "game/shop/model/ShopModel.h"
#include "scenes/kit/Managers.h"
#include "scenes/shop/ShopParts.h"

namespace scenes {

void BuildShop(engine::Scene& scene) {
  // First, so that every part finds the scene's model.
  game::ShopModelHost& model = scene.CreateObject("Shop Model").AddComponent<game::ShopModelHost>();
  PlaceRunManagers(scene);
  shop::BuildRoom(scene);
  shop::BuildRacks(scene);
  shop::BuildFixtures(scene);
  game::PlayerInteraction& player = shop::BuildPlayer(scene);
  game::ShopHud& hud = shop::BuildHud(scene, player);
  shop::BuildCards(scene);
  shop::BuildCustomers(scene);
  shop::BuildCheckout(scene);
  shop::BuildOrdering(scene);
  shop::BuildGuidance(scene);
  shop::WireShop(model, hud);
  shop::WireFloor(model, hud, player);
  // Last: it brings the kept shop back once everything else has started.
  shop::BuildKeeper(scene);
}

}  // namespace scenes
