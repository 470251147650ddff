#pragma once
// A weak reference to a transform: reads as null once its scene object has
// been destroyed. Fields that the scene sets to "a point" or "an anchor" use it.
//
//   engine::TransformRef slot = anchor.transform();
//   if (slot) item.transform().SetParent(slot.get());
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(std::nullptr_t) {}
  TransformRef(Transform& t) : object_(t.object()) {}
  TransformRef(Transform* t) : object_(t ? &t->object() : nullptr) {}

  Transform* get() const { return object_ ? &object_->transform() : nullptr; }
  Transform* operator->() const { return get(); }
  Transform& operator*() const { return *get(); }
  explicit operator bool() const { return static_cast<bool>(object_); }
  bool operator==(const TransformRef& other) const { return get() == other.get(); }
  bool operator==(const Transform* other) const { return get() == other; }
  void reset() { object_.reset(); }

 private:
  Ref<SceneObject> object_;
};

}  // namespace engine
