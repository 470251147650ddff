/*
 * Swings an object to and fro around its starting point with tweens that each launch the next on
 * completion, while a per-frame check hides its children when the main camera is near.
 */
#include "game/shop/guidance/ArrowMover.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void ArrowMover::OnStart() {
  originalPosition = transform().position();
  MoveTo(1.0f);
}

void ArrowMover::OnUpdate() {
  if (hideWithin <= 0) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const bool near = glm::distance(camera->transform().position(), transform().position()) < hideWithin;
  if (near != hidden_) ShowParts(!near);
}

void ArrowMover::OnDisable() {
  // Shown again whole, for the next time its step comes.
  if (hidden_) ShowParts(true);
}

void ArrowMover::ShowParts(bool show) {
  hidden_ = !show;
  // Only the children are switched, so this object stays active and OnUpdate can bring them back.
  for (engine::Transform* part : transform().children()) part->object().SetActive(show);
}

void ArrowMover::MoveTo(float side) {
  // With moveDistance 1 the ends lie at +1 and -1, so the first leg covers 1 unit and later ones 2
  // in the same moveDuration.
  const glm::vec3 to = originalPosition + transform().forward() * (side * moveDistance);
  engine::Ref<ArrowMover> self(this);
  // Each leg starts from wherever the last one ended.
  engine::Tweens::Move(transform(), to, moveDuration).SetEase(engine::Ease::Linear).OnComplete([self, side] {
    if (self) self->MoveTo(-side);
  });
}

}  // namespace game
