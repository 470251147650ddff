/*
 * Records each co_await of a routine as a wait on its promise, which Runtime::ResumeRoutines tests
 * once a frame.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
  return id_ != 0 && Runtime::HasCurrent() && Runtime::Current().IsRoutineRunning(id_);
}

// The scheduler polls the awaited routine, so nothing to register here.
void RoutineHandle::await_suspend(std::coroutine_handle<>) const {}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to reach the exception's type. After the logging the coroutine goes to its final
    // suspend point, so the Runtime sees it as done.
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine failed: {}", e.what());
  } catch (...) {
    Log::Error("A routine failed");
  }
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
  waitKind = WaitKind::Seconds;
  // The due time is fixed when the wait begins: at time 10, Seconds(2) is due at 12.
  waitUntilTime = Runtime::Current().time + s.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(SecondsRealtime s) {
  waitKind = WaitKind::SecondsRealtime;
  waitUntilTime = Runtime::Current().unscaledTime + s.seconds;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  waitKind = WaitKind::NextFrame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Until u) {
  waitKind = WaitKind::Until;
  condition = std::move(u.condition);
  return {};
}

RoutineHandle Routine::promise_type::await_transform(RoutineHandle h) {
  waitKind = WaitKind::Routine;
  waitRoutine = h.id();
  // The handle is its own awaiter: if that routine has already ended, the caller goes on without
  // suspending.
  return h;
}

}  // namespace engine
