/*
 * Translates SDL events into the engine's own input events. HandleEvent does the work as events
 * arrive and queues the results in order; Poll then hands the whole queue over and empties it.
 * Held keys, buttons and fingers are remembered along the way, so that a loss of focus can end
 * each of them. Pointer capture decides whether mouse movement is reported as a position or as
 * relative motion, and remembers whether the right button or a caller asked for it.
 */
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
using Kind = InputEvent::Kind;

glm::vec2 WindowCentre() {
  return {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
}

// SDL gives finger positions as fractions of the window, so 0.5 across a window 1280 wide becomes
// 640.
glm::vec2 FingerPosition(const SDL_TouchFingerEvent& f) {
  return {f.x * static_cast<float>(Screen::width()), f.y * static_cast<float>(Screen::height())};
}

// SDL counts the middle button before the right one, while here right is 1 and middle is 2. Other
// buttons give -1, and the caller drops them.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}
}  // namespace

Key SdlInput::KeyFromScancode(int scancode) {
  auto code = static_cast<SDL_Scancode>(scancode);
  // The range cases add an offset, so they need both enumerations to run in the same unbroken
  // order: SDL_SCANCODE_C lies 2 past A and gives Key::A + 2, which is Key::C. Reordering Key
  // would break them.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
  // The number pad types the same digits, whether or not Num Lock is on.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_KP_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // Zero cannot join the digit ranges: SDL places it after 9, but Alpha0 comes before Alpha1.
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_KP_0:
      return Key::Alpha0;
    case SDL_SCANCODE_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_KP_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;  // the device's back key
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
    case SDL_SCANCODE_KP_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return Key::None;
  }
}

// Looks up the small id for an SDL finger. An unknown finger gets a new id when allocate is set,
// otherwise -1.
int SdlInput::FingerFor(std::int64_t id, bool allocate) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // Small ids, lowest free first, as the game expects of finger ids.
  int small = 0;
  for (bool taken = true; taken; ++small) {
    taken = false;
    for (auto& [sdlId, used] : fingers_)
      if (used == small) taken = true;
    // Leaves before the loop's own increment, which would make the id one too high. With 0 and 2
    // taken, 0 is refused and 1 is kept.
    if (!taken) break;
  }
  fingers_[id] = small;
  return small;
}

void SdlInput::ReleaseFinger(std::int64_t id) {
  fingers_.erase(id);
}

void SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so holding a key gives one KeyDown.
      if (e.key.repeat) break;
      Key key = KeyFromScancode(e.key.keysym.scancode);
      if (key == Key::None) break;
      int code = static_cast<int>(key);
      if (e.type == SDL_KEYDOWN) {
        heldKeys_.insert(code);
        Push({Kind::KeyDown, code});
      } else {
        heldKeys_.erase(code);
        Push({Kind::KeyUp, code});
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // already a touch
      if (isPointerCaptured())
        Push({Kind::MouseMotion, 0, {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)}});
      else
        Push({Kind::MouseMove, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int button = ButtonIndex(e.button.button);
      if (button < 0) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Brings the position up to date before the press, in case no motion event came first. While
      // captured the position stays at the window centre.
      if (!isPointerCaptured())
        Push({Kind::MouseMove, 0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
      if (down)
        heldButtons_.insert(button);
      else
        heldButtons_.erase(button);
      Push({down ? Kind::MouseDown : Kind::MouseUp, button});
      // Comes after the button event is queued, so the press still counts at the cursor's place
      // and the jump to the centre follows it.
      if (button == 1 && captureWhileRightButtonHeld) {
        if (down && !isPointerCaptured()) {
          Capture(true);
          capturedByRightButton_ = true;
        } else if (!down && capturedByRightButton_) {
          Capture(false);
          capturedByRightButton_ = false;
        }
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float y = static_cast<float>(e.wheel.y), x = static_cast<float>(e.wheel.x);
      // A flipped wheel reports both directions with opposite signs, so they are turned back here.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        x = -x;
        y = -y;
      }
      Push({Kind::Scroll, 0, {x, y}});
      break;
    }
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // already the mouse
      // Only a finger going down may allocate an id. Motion or release of an unknown finger, such
      // as one cancelled by a focus loss, is ignored.
      Push({Kind::TouchDown, FingerFor(e.tfinger.fingerId, true), FingerPosition(e.tfinger)});
      break;
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      int id = FingerFor(e.tfinger.fingerId, false);
      if (id >= 0) Push({Kind::TouchMove, id, FingerPosition(e.tfinger)});
      break;
    }
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      int id = FingerFor(e.tfinger.fingerId, false);
      if (id < 0) break;
      // TouchUp is queued without a position, so a last move carries the place where the finger
      // lifted.
      Push({Kind::TouchMove, id, FingerPosition(e.tfinger)});
      Push({Kind::TouchUp, id});
      ReleaseFinger(e.tfinger.fingerId);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases never arrive once the window has lost the focus.
        for (int k : heldKeys_) Push({Kind::KeyUp, k});
        for (int b : heldButtons_) Push({Kind::MouseUp, b});
        for (auto& [sdlId, id] : fingers_) Push({Kind::TouchCancel, id});
        // Emptied so that a second focus loss does not release the same things again.
        heldKeys_.clear();
        heldButtons_.clear();
        fingers_.clear();
        if (capturedByRightButton_) {
          Capture(false);
          capturedByRightButton_ = false;
        }
      }
      break;
    default:
      break;
  }
}

void SdlInput::Poll(float, std::vector<InputEvent>& out) {
  out.insert(out.end(), queued_.begin(), queued_.end());
  queued_.clear();
}

void SdlInput::Capture(bool captured) {
  // Without SDL's video subsystem the mode call is skipped, yet the captured state below still
  // changes.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0)
    Log::Warning("Pointer capture is not available: {}", SDL_GetError());
  captured_ = captured;
  // Taps while captured go through the crosshair.
  if (captured) Push({Kind::MouseMove, 0, WindowCentre()});
}

void SdlInput::SetPointerCaptured(bool captured) {
  // An explicit request takes the capture over from the right button. If that button already holds
  // it and a caller asks for capture, nothing switches now, but letting go no longer ends it.
  capturedByRightButton_ = false;
  if (captured != isPointerCaptured()) Capture(captured);
}

}  // namespace engine
