#include "scenes/shop/ShopScene.h"

#include "scenes/kit/Managers.h"
#include "scenes/shop/ShopParts.h"

namespace scenes {

void BuildShop(engine::Scene& scene) {
  PlaceRunManagers(scene);
  shop::BuildRoom(scene);
  shop::BuildRacks(scene);
  shop::BuildFixtures(scene);
  game::PlayerInteraction& player = shop::BuildPlayer(scene);
  shop::BuildHud(scene, player);
  shop::BuildCards(scene);
  shop::BuildCustomers(scene);
  shop::BuildCheckout(scene);
  shop::BuildOrdering(scene);
  shop::BuildGuidance(scene);
  // Last: it brings the kept shop back once everything else has started.
  shop::BuildKeeper(scene);
}

}  // namespace scenes
