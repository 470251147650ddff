#pragma once
// The movie shoot's animation controls: the actor being directed, whose
// animation the player picks with the animation buttons. (Not the engine's
// animation controller, which drives a character's poses.)
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

namespace game {

class AnimationState;

class AnimationController : public engine::Component, public engine::SingleInstance<AnimationController> {
 public:
  // Set by the cast list when the shoot opens, or by the actor selection.
  engine::Ref<AnimationState> currentAnimationState;

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  void SetAnimationTrigger(int index);
  void SetNewAnimationState(AnimationState* state);
};

}  // namespace game
