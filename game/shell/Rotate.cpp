/*
 * Takes the starting angles once, then advances its own copy by frame time and writes that back.
 */
#include "game/shell/Rotate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void Rotate::OnStart() {
  angle = transform().eulerAngles();
}

void Rotate::OnUpdate() {
  angle.y += 100.0f * engine::Time::deltaTime();
  transform().SetEulerAngles(angle);
}

}  // namespace game
