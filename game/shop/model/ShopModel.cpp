#include "game/shop/model/ShopModel.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

ShopModel& ShopModel::Of(engine::Scene& scene) {
  if (ShopModelHost* host = scene.FindObjectOfType<ShopModelHost>(true)) return host->model;
  return scene.CreateObject("Shop Model").AddComponent<ShopModelHost>().model;
}

}  // namespace game
