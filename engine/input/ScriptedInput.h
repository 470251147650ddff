#pragma once
// The scripted backend: tests and scenario scripts say what the player does.
// It is the Input service's backend unless another one is installed.
//
//   auto& script = *Input::Current().scripted();
//   script.Tap({640, 360});                          // Began next frame, Ended the frame after
//   script.Drag({100, 100}, {125, 100}, 0.5f);       // Began, Moved..., Ended
//   script.Pinch({640, 360}, 200, 100, 0.5f);        // two fingers closing in
//   script.PressKey(Key::E);                         // down next frame, up the frame after
//   script.SetAxis("Vertical", 1.0f, 2.0f);          // held for two seconds
//
// Every gesture starts on the next frame; gestures run side by side. Finger
// ids are the lowest ones free, so the first finger down is 0.
#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInput : public InputBackend {
 public:
  void Poll(float deltaSeconds, std::vector<InputEvent>& out) override;

  void Tap(glm::vec2 position);
  void Drag(glm::vec2 from, glm::vec2 to, float seconds);
  // Two fingers side by side about center, their distance going from
  // startDistance to endDistance.
  void Pinch(glm::vec2 center, float startDistance, float endDistance, float seconds);
  // holdSeconds 0: released on the frame after the press.
  void PressKey(Key key, float holdSeconds = 0.0f);
  // seconds 0: this value for one frame. An unknown axis logs a warning.
  void SetAxis(std::string_view name, float value, float seconds = 0.0f);

  void MoveMouse(glm::vec2 position);
  // Relative motion; reaches the look axes only while the pointer is captured.
  void MoveMouseBy(glm::vec2 delta);
  // Press and release, over two frames.
  void ClickMouse(glm::vec2 position, int button = 0);
  void PressMouse(int button = 0);
  void ReleaseMouse(int button = 0);
  void Scroll(float notches);

  // Fingers by hand, one event each on the next frame. BeginTouch returns the id.
  int BeginTouch(glm::vec2 position);
  void MoveTouch(int fingerId, glm::vec2 position);
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);

  // Nothing queued and no gesture under way.
  bool isIdle() const { return pending_.empty() && gestures_.empty(); }

 private:
  // Returns true when the gesture is over. frame 0 is its first frame;
  // elapsed is the frame time since then.
  using Gesture = std::function<bool(int frame, float elapsed, std::vector<InputEvent>& out)>;
  struct Running {
    Gesture step;
    int frame = 0;
    float elapsed = 0.0f;
  };

  int AllocateFinger();
  void Start(Gesture gesture);

  std::vector<InputEvent> pending_;
  std::vector<Running> gestures_;
  std::vector<Running> starting_;
  std::set<int> fingersInUse_;
};

}  // namespace engine
