#pragma once
// Run-wide values: class-wide state that lasts the whole run (scene loads do
// not reset it), registered here so that a new run, and every test, starts
// from the program-start values.
//
//   class GameConstants { public: static inline RunValue<bool> isPlayerCanInteract{true}; };
#include <functional>
#include <utility>

namespace engine {

class RunState {
 public:
  static void Register(std::function<void()> reset);
  // Puts every registered value back to its program-start value.
  static void ResetAll();
};

template <typename T>
class RunValue {
 public:
  explicit RunValue(T initial) : initial_(initial), value_(initial) {
    RunState::Register([this] { value_ = initial_; });
  }
  RunValue(const RunValue&) = delete;
  RunValue& operator=(const RunValue&) = delete;

  RunValue& operator=(const T& v) {
    value_ = v;
    return *this;
  }
  operator T&() { return value_; }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }
  T* operator->() { return &value_; }

 private:
  T initial_;
  T value_;
};

}  // namespace engine
