#pragma once
// The base of every behaviour attached to a scene object.
//
// Hooks, in the order the world calls them (see Runtime.h for the frame):
//   OnCreate    once, when the object is first active in the hierarchy (for
//               objects built by a scene or template: after the whole tree exists)
//   OnEnable    each time the component becomes active and enabled
//   OnStart     once, before its first OnUpdate, after every OnCreate of the same build
//   OnUpdate / OnLateUpdate   every frame while active and enabled
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, when it or its object is destroyed (if OnCreate ran)
//   OnTriggerEnter / OnTriggerExit   a shape entered or left one of this object's volumes
//   OnPointerDown   a pointer pressed on the object's own collision shape
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Shape;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool isDestroyed() const { return destroyRequested_; }

  template <typename T>
  T* GetComponent() const;

  // Routines and delayed calls belong to this component and end with it.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  void Invoke(float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(float delaySeconds, float intervalSeconds, std::function<void()> fn);
  void CancelInvoke();
  bool IsInvoking() const;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The base per-frame hooks do nothing; their first call marks the component
  // so the frame stops calling them (overrides must not call these bases).
  virtual void OnUpdate();
  virtual void OnLateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Shape& other) {}
  virtual void OnTriggerExit(Shape& other) {}
  virtual void OnPointerDown() {}

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroyRequested_ = false;
  bool destroyedHookRan_ = false;
  bool skipsUpdate_ = false;
  bool skipsLateUpdate_ = false;
  int sceneIndex_ = -1;
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
}  // namespace engine
