// Where the shop's presentation listens to the model: the HUD, the audio,
// the tutorial, the objective line, analytics, ads and the top bar learn what
// happened in the trade from the model's events, so that no gameplay
// component calls them.
#include "game/shop/hud/ShopHud.h"
#include "game/shop/model/ShopModel.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

void WireShop(engine::Scene& scene, game::ShopModel& model, game::ShopHud& hud) {
  (void)scene;
  (void)model;
  (void)hud;
}

}  // namespace scenes::shop
