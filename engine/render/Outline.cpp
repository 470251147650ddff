/*
 * Registers the outline with the RenderSystem while enabled; BuildFrame there works out which mesh
 * renderers it highlights.
 */
#include "engine/render/Outline.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Outline::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<RenderSystem>().Add(*this);
}

void Outline::OnDisable() {
  if (Runtime::HasCurrent())
    if (auto* rs = Runtime::Current().Find<RenderSystem>()) rs->Remove(*this);
}

}  // namespace engine
