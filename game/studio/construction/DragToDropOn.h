#pragma once
// The drag of a staff candidate over the lot, to be dropped onto a staff
// room. A drop elsewhere puts the candidate back where it was picked up.
// The staff rooms are reached through the three hooks, which the staff
// candidate's template sets (they are left out while unset).
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Body;
}

namespace game {

class AnimationState;
class CameraController;

class DragToDropOn : public engine::Component {
 public:
  engine::Ref<AnimationState> animationState;
  engine::Ref<engine::SceneObject> pointer;
  bool isDragging = false;
  glm::vec3 offset{0.0f};
  engine::Ref<engine::Body> body;
  engine::Ref<CameraController> cameraController;
  glm::vec3 pickedPosition{0.0f};

  // Lights up the room of this candidate's kind at the start of a drag.
  std::function<void()> lightUpRoom;
  // Offered what the release ray hit; true when it was a room that took the candidate.
  std::function<bool(engine::SceneObject& hit)> dropOnRoom;
  // Turns every room light off after a drop elsewhere.
  std::function<void()> turnOffRooms;

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Begin(glm::vec2 screenPoint);
  void DragTo(glm::vec2 screenPoint);
  void End(glm::vec2 screenPoint);
};

}  // namespace game
