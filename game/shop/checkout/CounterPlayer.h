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

  void OnUpdate() override;
  void DisableAllOutlines();

 private:
  // The object tapped, or null.
  engine::SceneObject* TapAt(glm::vec2 screenPoint, const engine::SceneObject* alreadyTapped);
};

}  // namespace game
