/*
 * Turns an index into a trigger name from the actor's list and fires it on the animator, which is
 * looked up on the same object when none was set.
 */
#include "game/studio/construction/AnimationState.h"

#include "engine/anim/AnimationController.h"

namespace game {

void AnimationState::OnCreate() {
  if (!animator) animator = GetComponent<engine::AnimationController>();
}

void AnimationState::SetTrigger(int index) {
  if (index < 0 || index >= static_cast<int>(animationName.size())) return;
  SetTrigger(animationName[index]);
}

void AnimationState::SetTrigger(const std::string& name) {
  if (animator) animator->SetTrigger(name);
}

}  // namespace game
