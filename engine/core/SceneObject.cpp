/*
 * Holds an object's layer, active flag and components, and hands each change of activity, parent
 * or component list to the scene, which decides the hooks to run.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer >= 0 && layer < 32) layer_ = layer;
}

void SceneObject::SetLayer(std::string_view layerName) {
  int layer = Layers::NameToLayer(layerName);
  if (layer < 0) {
    Log::Warning("Layer '{}' is not defined; '{}' keeps layer {}", layerName, name, layer_);
    return;
  }
  layer_ = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* child : transform_.children()) child->object().SetLayerRecursively(layer);
}

bool SceneObject::activeInHierarchy() const {
  // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->object().activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  // Setting the same value again must not walk the tree.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->RefreshTree(*this);
}

void SceneObject::OnParentChanged() {
  scene_->RefreshTree(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Must be set before Register, which may run hooks at once and reads the object through it.
  c.object_ = this;
  components_.push_back(std::move(component));
  // A kept "none of that type" answer may now be wrong.
  lookups_.clear();
  scene_->Register(c);
}

bool SceneObject::IsRemoved(const Component& c) {
  return c.destroyedHookRan_;
}

}  // namespace engine
