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
#include <SDL2/SDL.h>

#include <map>
#include <set>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class SdlInput : public InputBackend {
 public:
  SdlInput() = default;

  void HandleEvent(const SDL_Event& event);
  void Poll(float deltaSeconds, std::vector<InputEvent>& out) override;
  void SetPointerCaptured(bool captured) override;

  static Key KeyFromScancode(SDL_Scancode code);

  bool captureWhileRightButtonHeld = true;

 private:
  int FingerFor(SDL_FingerID id, bool allocate);
  void ReleaseFinger(SDL_FingerID id);
  void Capture(bool captured);
  void Push(InputEvent e) { queued_.push_back(e); }

  std::vector<InputEvent> queued_;
  std::map<SDL_FingerID, int> fingers_;
  std::set<int> heldKeys_;
  std::set<int> heldButtons_;
  bool capturedByRightButton_ = false;
};

}  // namespace engine
