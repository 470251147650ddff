/*
 * Plays made-up player input into the frame loop. Single events go straight into pending_, while
 * anything lasting becomes a step function that Start parks in starting_. Poll delivers the
 * pending events first, then steps each gesture once until it reports that it is over, so it
 * counts on one call per frame. Gestures and hand-driven fingers share fingersInUse_, which keeps
 * their ids apart.
 */
#include "engine/input/ScriptedInput.h"

#include <glm/gtx/compatibility.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
using Kind = InputEvent::Kind;
}

void ScriptedInput::Poll(float deltaSeconds, std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  for (Running& g : starting_) gestures_.push_back(std::move(g));
  starting_.clear();
  for (auto it = gestures_.begin(); it != gestures_.end();) {
    // Frame 0 adds no time, so the delta that led up to the press is not counted as part of the
    // gesture.
    if (it->frame > 0) it->elapsed += deltaSeconds;
    bool done = it->step(it->frame, it->elapsed, out);
    ++it->frame;
    it = done ? gestures_.erase(it) : it + 1;
  }
}

// The id is reserved at the call, before the finger goes down, so two drags asked for in one frame
// get 0 and 1. With 0 and 2 in use the next is 1.
int ScriptedInput::AllocateFinger() {
  int id = 0;
  while (fingersInUse_.count(id)) ++id;
  fingersInUse_.insert(id);
  return id;
}

void ScriptedInput::Start(Gesture gesture) { starting_.push_back({std::move(gesture), 0, 0.0f}); }

void ScriptedInput::Tap(glm::vec2 position) { Drag(position, position, 0.0f); }

void ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
  int id = AllocateFinger();
  bool arrived = false;
  // From x 100 to 125 in 0.5 s, with frames of 0.25 s: down at 100, moves to 112.5 and 125, then
  // up on the fourth frame. The flag is captured by value, so each gesture keeps its own.
  Start([this, id, from, to, seconds, arrived](int frame, float elapsed, std::vector<InputEvent>& out) mutable {
    if (frame == 0) {
      out.push_back({Kind::TouchDown, id, from});
      return false;
    }
    if (!arrived) {
      float t = seconds <= 0.0f ? 1.0f : std::min(1.0f, elapsed / seconds);
      if (to != from) out.push_back({Kind::TouchMove, id, glm::mix(from, to, t)});
      arrived = t >= 1.0f || to == from;
      // A tap has no way to go and falls through, sending its TouchUp on frame 1 without a
      // TouchMove.
      if (to != from || !arrived) return false;
    }
    out.push_back({Kind::TouchUp, id, to});
    fingersInUse_.erase(id);
    return true;
  });
}

void ScriptedInput::Pinch(glm::vec2 center, float startDistance, float endDistance, float seconds) {
  int a = AllocateFinger();
  int b = AllocateFinger();
  bool arrived = false;
  Start([=, this](int frame, float elapsed, std::vector<InputEvent>& out) mutable {
    auto place = [&](Kind kind, float distance) {
      // A distance of 200 about x 640 puts finger a at 540 and finger b at 740.
      glm::vec2 half(distance * 0.5f, 0.0f);
      out.push_back({kind, a, center - half});
      out.push_back({kind, b, center + half});
    };
    if (frame == 0) {
      place(Kind::TouchDown, startDistance);
      return false;
    }
    if (!arrived) {
      float t = seconds <= 0.0f ? 1.0f : std::min(1.0f, elapsed / seconds);
      place(Kind::TouchMove, glm::mix(startDistance, endDistance, t));
      arrived = t >= 1.0f;
      return false;
    }
    place(Kind::TouchUp, endDistance);
    fingersInUse_.erase(a);
    fingersInUse_.erase(b);
    return true;
  });
}

void ScriptedInput::PressKey(Key key, float holdSeconds) {
  if (key == Key::None || static_cast<int>(key) >= kKeyCount) {
    Log::Warning("Scripted key press of no key ignored");
    return;
  }
  int code = static_cast<int>(key);
  Start([code, holdSeconds](int frame, float elapsed, std::vector<InputEvent>& out) {
    if (frame == 0) {
      out.push_back({Kind::KeyDown, code});
      return false;
    }
    // The small allowance makes up for rounding in the summed deltas, which could otherwise hold
    // the key one frame too long.
    if (elapsed + 1e-5f < holdSeconds) return false;
    out.push_back({Kind::KeyUp, code});
    return true;
  });
}

void ScriptedInput::SetAxis(std::string_view name, float value, float seconds) {
  auto axis = AxisFromName(name);
  if (!axis) {
    Log::Warning("Input axis \"{}\" is not defined; scripted value ignored", name);
    return;
  }
  int code = static_cast<int>(*axis);
  Start([code, value, seconds](int frame, float elapsed, std::vector<InputEvent>& out) {
    // The value is sent again on each frame it is held: 0.5 s at 0.25 s a frame gives two sends,
    // and the third step ends the gesture without sending a neutral value.
    if (frame > 0 && elapsed + 1e-5f >= seconds) return true;
    out.push_back({Kind::AxisValue, code, {value, 0.0f}});
    return false;
  });
}

void ScriptedInput::MoveMouse(glm::vec2 position) { pending_.push_back({Kind::MouseMove, 0, position}); }
void ScriptedInput::MoveMouseBy(glm::vec2 delta) { pending_.push_back({Kind::MouseMotion, 0, delta}); }
void ScriptedInput::PressMouse(int button) { pending_.push_back({Kind::MouseDown, button}); }
void ScriptedInput::ReleaseMouse(int button) { pending_.push_back({Kind::MouseUp, button}); }
void ScriptedInput::Scroll(float notches) { pending_.push_back({Kind::Scroll, 0, {0.0f, notches}}); }

void ScriptedInput::ClickMouse(glm::vec2 position, int button) {
  Start([position, button](int frame, float, std::vector<InputEvent>& out) {
    if (frame == 0) {
      // The move goes first so that the press lands at the new position.
      out.push_back({Kind::MouseMove, 0, position});
      out.push_back({Kind::MouseDown, button});
      return false;
    }
    out.push_back({Kind::MouseUp, button});
    return true;
  });
}

int ScriptedInput::BeginTouch(glm::vec2 position) {
  int id = AllocateFinger();
  pending_.push_back({Kind::TouchDown, id, position});
  return id;
}
void ScriptedInput::MoveTouch(int fingerId, glm::vec2 position) {
  pending_.push_back({Kind::TouchMove, fingerId, position});
}
void ScriptedInput::EndTouch(int fingerId) {
  pending_.push_back({Kind::TouchUp, fingerId, {0, 0}});
  // The id is free at once. A BeginTouch in the same frame may reuse it, because the queue keeps
  // the up ahead of the new down.
  fingersInUse_.erase(fingerId);
}
void ScriptedInput::CancelTouch(int fingerId) {
  pending_.push_back({Kind::TouchCancel, fingerId});
  fingersInUse_.erase(fingerId);
}

}  // namespace engine
