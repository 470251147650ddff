#pragma once
// A plain drag of a character over the lot with one finger (or the mouse):
// no drop target, no return. The camera does not pan while it lasts.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Body;
}

namespace game {

class CameraController;

class DragAndDrop : public engine::Component {
 public:
  bool isDragging = false;
  glm::vec3 offset{0.0f};
  engine::Ref<engine::Body> body;
  engine::Ref<CameraController> cameraController;

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
