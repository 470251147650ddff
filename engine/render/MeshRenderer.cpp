/*
 * Takes its mesh either from MeshCache by shape or ready-made from the caller, and stays
 * registered with the RenderSystem only while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshShape& shape, Material mat) : material(std::move(mat)) { SetShape(shape); }

void MeshRenderer::SetShape(const MeshShape& shape) {
  shape_ = shape;
  mesh_ = MeshCache::Get(shape);
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  // A null mesh is ignored and the current one stays.
  if (!mesh) return;
  mesh_ = std::move(mesh);
}

void MeshRenderer::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<RenderSystem>().Add(*this);
}

void MeshRenderer::OnDisable() {
  if (Runtime::HasCurrent())
    if (auto* rs = Runtime::Current().Find<RenderSystem>()) rs->Remove(*this);
}

}  // namespace engine
