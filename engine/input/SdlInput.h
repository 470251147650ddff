#pragma once
// The desktop backend, fed by SDL events.
//
//   auto& sdl = static_cast<SdlInput&>(Input::Current().SetBackend(std::make_unique<SdlInput>()));
//   Input::Current().isMouseAsTouch = true;      // touch-only components follow the mouse
//   while (SDL_PollEvent(&e)) sdl.HandleEvent(e);  // every event, before the frame
//   runtime.Frame(dt);                             // Input hands this frame's events over
//
// Keys are read by position (scancodes), so WASD walks on any layout. SDL
// touch events become touches (SDL's normalised positions times the window
// size); the mouse events SDL makes from touches, and the touches it makes
// from the mouse, are dropped, so one press reaches the game once. While the
// pointer is captured (relative mouse mode) the cursor is hidden, the mouse
// position is the window centre, and motion feeds the look axes. With
// captureWhileRightButtonHeld, holding the right button captures it.
// Losing the window focus releases every held key and button.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/input/Input.h"

// SDL stays out of our headers; the caller has SDL's own.
union SDL_Event;

namespace engine {

class SdlInput : public InputBackend {
 public:
  SdlInput() = default;

  void HandleEvent(const SDL_Event& event);
  void Poll(float deltaSeconds, std::vector<InputEvent>& out) override;
  void SetPointerCaptured(bool captured) override;

  // An SDL_Scancode; Key::None for keys the game does not use.
  static Key KeyFromScancode(int scancode);

  bool captureWhileRightButtonHeld = true;

 private:
  int FingerFor(std::int64_t id, bool allocate);
  void ReleaseFinger(std::int64_t id);
  void Capture(bool captured);
  void Push(InputEvent e) { queued_.push_back(e); }

  std::vector<InputEvent> queued_;
  std::map<std::int64_t, int> fingers_;  // SDL finger id to ours
  std::set<int> heldKeys_;
  std::set<int> heldButtons_;
  bool capturedByRightButton_ = false;
};

}  // namespace engine
