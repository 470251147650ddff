#pragma once
// Switches one named layer on or off in a camera's culling mask; the shop uses
// it for the "Examine" layer of things held close to the player's view. A
// second controller removes its own object.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class Camera;
}

namespace game {

class CameraLayerController : public engine::Component, public engine::SingleInstance<CameraLayerController> {
 public:
  // The one controller, under the name its callers use.
  static inline CameraLayerController*& instance = engine::SingleInstance<CameraLayerController>::Instance;

  engine::Ref<engine::Camera> targetCamera;
  // Settings for controls bound in the scene; the operations take their own arguments.
  std::string layerToToggle;
  bool enableLayer = true;

  void OnCreate() override;
  void OnDestroy() override;

  void ToggleLayer(std::string_view layerName, bool enable);
  void ToggleExamineLayer(bool isActive);
};

}  // namespace game
