/*
 * Keeps the one actor that the animation buttons act on. Enabling selects the first of the cast,
 * SetNewAnimationState switches to another, and SetAnimationTrigger passes the button's index to
 * whoever is current.
 */
#include "game/studio/construction/AnimationController.h"

#include "engine/core/Log.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/DragToDropOn.h"
#include "game/studio/staff/CinemaActors.h"

namespace game {

void AnimationController::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void AnimationController::OnEnable() {
  CinemaActors* cast = CinemaActors::Instance;
  // The empty test must come before front(), which is undefined on an empty vector.
  if (!cast || cast->characterCustomizations.empty() || !cast->characterCustomizations.front()) {
    // Drops a selection left from an earlier enabling, so the buttons then reach no actor.
    currentAnimationState = nullptr;
    return;
  }
  currentAnimationState = cast->characterCustomizations.front()->GetComponent<AnimationState>();
}

void AnimationController::OnDestroy() {
  ReleaseInstance(this);
}

void AnimationController::SetAnimationTrigger(int index) {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
  if (!currentAnimationState) {
    engine::Log::Info("Character Not Selected");
    return;
  }
  currentAnimationState->SetTrigger(index);
}

void AnimationController::SetNewAnimationState(AnimationState* state) {
  if (!state) return;
  // The old pointer goes off before the new one comes on. Selecting the current actor again
  // therefore leaves its pointer showing; the reverse order would hide it.
  if (currentAnimationState && currentAnimationState->dragAndDrop &&
      currentAnimationState->dragAndDrop->pointer)
    currentAnimationState->dragAndDrop->pointer->SetActive(false);
  currentAnimationState = state;
  if (state->dragAndDrop && state->dragAndDrop->pointer) state->dragAndDrop->pointer->SetActive(true);
}

}  // namespace game
