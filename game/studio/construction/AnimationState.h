#pragma once
// On each studio character: the animation triggers the movie shoot's
// animation buttons pick by index.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationController;
}

namespace game {

class DragToDropOn;

class AnimationState : public engine::Component {
 public:
  engine::Ref<DragToDropOn> dragAndDrop;
  engine::Ref<engine::AnimationController> animator;
  std::vector<std::string> animationName;

  void OnCreate() override;

  // An index outside the list fires nothing.
  void SetTrigger(int index);
  void SetTrigger(const std::string& name);
};

}  // namespace game
