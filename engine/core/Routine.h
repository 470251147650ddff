#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     co_await Seconds(1);          // scaled time; stops while the time scale is 0
//     co_await SecondsRealtime(1);  // real time
//     co_await NextFrame();
//     co_await Until([&] { return ready; });  // checked once a frame, from the next one
//     co_await StartRoutine(Other());          // waits for another routine to end
//   }
//   handle = StartRoutine(Blink());  // runs up to the first wait inside this call
//
// A routine ends when it returns, when StopRoutine/StopAllRoutines is called,
// or when its component is disabled or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

struct Seconds {
  float seconds;
};
struct SecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct Until {
  std::function<bool()> condition;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  bool valid() const { return id_ != 0; }
  // True while the routine has neither finished nor been stopped.
  bool IsRunning() const;
  bool operator==(const RoutineHandle&) const = default;

  // Awaiting a handle waits until that routine ends.
  bool await_ready() const { return !IsRunning(); }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const {}

 private:
  uint64_t id_ = 0;
};

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, Routine };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitUntilTime = 0;
    std::function<bool()> condition;
    uint64_t waitRoutine = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(Seconds s);
    std::suspend_always await_transform(SecondsRealtime s);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(Until u);
    RoutineHandle await_transform(RoutineHandle h);
  };

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // The scheduler takes the coroutine over.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
