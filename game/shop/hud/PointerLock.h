#pragma once
// With a mouse, the shop is played with the pointer captured: the mouse turns
// the view and a click acts through the crosshair. The pointer is let go
// whenever the gameplay controls give way to a panel or the game is paused,
// so that the panel's buttons can be clicked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class PointerLock : public engine::Component {
 public:
  // Captured only while this is shown...
  engine::Ref<engine::SceneObject> gameplay;
  // ...and none of these is.
  std::vector<engine::Ref<engine::SceneObject>> panels;

  void OnLateUpdate() override;
  void OnDisable() override;

  bool wantsCapture() const;
};

}  // namespace game
