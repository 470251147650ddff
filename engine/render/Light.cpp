/*
 * Adds the light to the current runtime's RenderSystem on enable and removes it on disable, doing
 * neither when there is no current runtime.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<RenderSystem>().Add(*this);
}

void Light::OnDisable() {
  if (Runtime::HasCurrent())
    if (auto* rs = Runtime::Current().Find<RenderSystem>()) rs->Remove(*this);
}

}  // namespace engine
