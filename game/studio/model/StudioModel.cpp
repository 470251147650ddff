/*
 * Looks up the scene's host component, adding one when none is found; the returned reference lives
 * inside that host.
 */
#include "game/studio/model/StudioModel.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

StudioModel& StudioModel::Of(engine::Scene& scene) {
  if (StudioModelHost* host = scene.FindObjectOfType<StudioModelHost>(true)) return host->model;
  return scene.CreateObject("Studio Model").AddComponent<StudioModelHost>().model;
}

}  // namespace game
