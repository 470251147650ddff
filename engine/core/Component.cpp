/*
 * Passes a component's requests on to its scene object, its scene and the current Runtime, which
 * holds routines and delayed calls by owner. Starting either needs a live component; stopping and
 * cancelling do not.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

void Component::OnUpdate() {
  skipsUpdate_ = true;
  Scene::Sync(*this);
}

void Component::OnLateUpdate() {
  skipsLateUpdate_ = true;
  Scene::Sync(*this);
}

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->scene().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!live_) {
    Log::Warning("Routine not started: '{}' is inactive", object_->name);
    // The default handle has id 0, which counts as not running, so awaiting it goes on at once.
    return {};
  }
  return Runtime::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Runtime::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Runtime::Current().StopRoutinesOf(*this); }

void Component::Invoke(float delaySeconds, std::function<void()> fn) {
  if (!live_) return;
  // The interval of -1 makes a one-shot: FireDelayedCalls repeats a call only when its interval is
  // above zero.
  Runtime::Current().AddDelayedCall(*this, delaySeconds, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(float delaySeconds, float intervalSeconds,
                                std::function<void()> fn) {
  if (!live_) return;
  Runtime::Current().AddDelayedCall(*this, delaySeconds, intervalSeconds, std::move(fn));
}

void Component::CancelInvoke() { Runtime::Current().CancelDelayedCalls(*this); }
bool Component::IsInvoking() const { return Runtime::Current().HasDelayedCalls(*this); }

}  // namespace engine
