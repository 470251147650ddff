#include "game/shop/hud/ArrowMover.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

void ArrowMover::OnStart() {
  originalPosition = transform().position();
  MoveTo(1.0f);
}

void ArrowMover::MoveTo(float side) {
  const glm::vec3 to = originalPosition + transform().forward() * (side * moveDistance);
  engine::Ref<ArrowMover> self(this);
  // Each leg starts from wherever the last one ended.
  engine::Tweens::Move(transform(), to, moveDuration).SetEase(engine::Ease::Linear).OnComplete([self, side] {
    if (self) self->MoveTo(-side);
  });
}

}  // namespace game
