/*
 * Looks up a layer by name and shows or hides it on the target camera, changing nothing when
 * either is missing.
 */
#include "game/shell/CameraLayerController.h"

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

void CameraLayerController::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void CameraLayerController::OnDestroy() {
  ReleaseInstance(this);
}

void CameraLayerController::ToggleLayer(std::string_view layerName, bool enable) {
  int layer = engine::Layers::NameToLayer(layerName);
  if (layer == -1) {
    engine::Log::Error("Layer '{}' does not exist.", layerName);
    return;
  }
  // Resolved on each call, since the camera may be assigned late or be gone. The layer is checked
  // first, so a wrong name is reported even without a camera.
  engine::Camera* camera = targetCamera.get();
  if (!camera) {
    engine::Log::Error("CameraLayerController has no target camera; layer '{}' left as it was.", layerName);
    return;
  }
  camera->SetLayerVisible(layer, enable);
  engine::Log::Info("{} layer '{}' for camera {}.", enable ? "Enabled" : "Disabled", layerName,
                    camera->object().name);
}

void CameraLayerController::ToggleExamineLayer(bool isActive) {
  ToggleLayer("Examine", isActive);
}

}  // namespace game
