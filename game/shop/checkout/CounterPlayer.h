#pragma once
// The fixed view from the counter seat: a tap, by finger or mouse, acts on
// whatever it lands on (an item to bag, the customer's payment).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Camera;
}

namespace game {

class CounterPlayer : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::SceneObject> interactedItem;

  static constexpr float kTapRange = 5;
  // The view is framed for this shape; a narrower window (4:3) widens the
  // view's height angle to keep its width, so the till at its side stays in view.
  static constexpr float kFramedAspect = 16.0f / 9.0f;

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void DisableAllOutlines();

 private:
  engine::Camera* ViewCamera();
  float framedFieldOfView_ = 0;
  // The object tapped, or null.
  engine::SceneObject* TapAt(glm::vec2 screenPoint, const engine::SceneObject* alreadyTapped);
};

}  // namespace game
