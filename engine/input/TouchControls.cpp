/*
 * Draws an on-screen joystick and buttons and turns the pointers that touch them into virtual key
 * presses and axis values. Within the Input stage, OnPointer is offered pointer events and records
 * what is held, then ProcessFrame publishes those presses and feeds the axes to Input. Buttons and
 * the joystick claim their pointers, while look drags are read from the unclaimed touches. Layout,
 * hit tests and drawing share the same scaling from the reference canvas, so what is drawn matches
 * what can be pressed.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265f;

bool IsMovementAxis(Axis axis) {
  return axis == Axis::Horizontal || axis == Axis::Vertical;
}

// A convex outline as a fan of triangles about its first point.
void Fan(engine::DrawList& out, glm::vec2 centre, const std::vector<glm::vec2>& outline, glm::vec4 colour) {
  // The modulo joins the last point back to the first, so n outline points give n triangles and 3n
  // vertices, all in one command.
  engine::DrawCommand cmd;
  for (size_t i = 0; i < outline.size(); ++i) {
    glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    cmd.vertices.push_back({centre, {0, 0}, colour});
    cmd.vertices.push_back({a, {0, 0}, colour});
    cmd.vertices.push_back({b, {0, 0}, colour});
  }
  out.commands.push_back(std::move(cmd));
}

void Circle(engine::DrawList& out, glm::vec2 centre, float radius, glm::vec4 colour) {
  std::vector<glm::vec2> outline;
  constexpr int kSegments = 32;
  for (int i = 0; i < kSegments; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
    outline.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
  }
  Fan(out, centre, outline, colour);
}

void RoundedBox(engine::DrawList& out, glm::vec4 rect, float corner, glm::vec4 colour) {
  // A corner larger than half the shorter side would make the arc centres cross, so it is clamped:
  // a 40 x 20 box gets at most 10.
  corner = std::min({corner, rect.z * 0.5f, rect.w * 0.5f});
  glm::vec2 min(rect.x, rect.y), max(rect.x + rect.z, rect.y + rect.w);
  // The order matters: corner c is swept from c to c + 1 quarter turns. With y down that runs
  // bottom right, bottom left, top left, top right, and the 4 x 7 points form one unbroken
  // outline.
  const glm::vec2 corners[4] = {{max.x - corner, max.y - corner},
                                {min.x + corner, max.y - corner},
                                {min.x + corner, min.y + corner},
                                {max.x - corner, min.y + corner}};
  std::vector<glm::vec2> outline;
  constexpr int kArc = 6;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= kArc; ++i) {
      float a = (static_cast<float>(c) + static_cast<float>(i) / kArc) * 0.5f * kPi;
      outline.push_back(corners[c] + corner * glm::vec2(std::cos(a), std::sin(a)));
    }
  Fan(out, (min + max) * 0.5f, outline, colour);
}
}  // namespace

TouchControls::TouchControls(Runtime& runtime) : runtime_(runtime) {
  Input& input = runtime_.Get<Input>();
  // After the UI's consumers: a widget over a control wins.
  consumerId_ = input.AddPointerConsumer([this](const PointerEvent& e) { return OnPointer(e); }, 100);
  // Right after Input has built the frame.
  hookId_ = runtime_.AddStageHook(
      Stage::Input, [this] { ProcessFrame(); }, -900);
}

// The hook and the consumer both capture this, so neither may outlive the object. Input may
// already be gone here, hence the lookup that can give null.
TouchControls::~TouchControls() {
  runtime_.RemoveStageHook(hookId_);
  if (Input* input = runtime_.Find<Input>()) input->RemovePointerConsumer(consumerId_);
}

TouchControls& TouchControls::Current() {
  return Runtime::Current().Get<TouchControls>();
}

// ---- queries ----

bool TouchControls::GetKeyDown(Key key) {
  if (Input::GetKeyDown(key)) return true;
  int k = static_cast<int>(key);
  // Index 0 is Key::None, which never reads as pressed; the range test also guards the array
  // access below.
  if (!Runtime::HasCurrent() || k <= 0 || k >= kKeyCount) return false;
  return Current().virtualDown_[k];
}

bool TouchControls::GetKey(Key key) {
  if (Input::GetKey(key)) return true;
  int k = static_cast<int>(key);
  if (!Runtime::HasCurrent() || k <= 0 || k >= kKeyCount) return false;
  TouchControls& c = Current();
  // Covers presses with no pointer on a button now: a PressVirtualKey, or a tap already released.
  // They read as held for the frame of their key-down.
  if (c.virtualDown_[k]) return true;
  return std::any_of(c.buttons_.begin(), c.buttons_.end(),
                     [key](const Button& b) { return b.key == key && b.pointer >= 0; });
}

float TouchControls::GetAxis(std::string_view name) {
  auto axis = AxisFromName(name);
  if (!axis || !Runtime::HasCurrent()) return Input::GetAxis(name);  // Input warns
  if (IsMovementAxis(*axis) && !Current().joystickVisible_) return 0.0f;
  return Input::GetAxis(*axis);
}

// ---- layout ----

float TouchControls::Scale() const {
  // The smaller ratio keeps the layout's proportions: 1280 x 720 gives 2/3, and 2560 x 1080 gives
  // 1, not 1.33.
  return std::min(static_cast<float>(Screen::width()) / kReferenceWidth,
                  static_cast<float>(Screen::height()) / kReferenceHeight);
}

glm::vec2 TouchControls::ToScreen(Anchor anchor, glm::vec2 centre) const {
  float s = Scale();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The offset is scaled first, then measured inward from the corner. At 1280 x 720, {300, 200}
  // from the bottom right becomes (200, 133.3) and lands at (1080, 586.7).
  glm::vec2 c = centre * s;
  switch (anchor) {
    case Anchor::TopLeft:
      return c;
    case Anchor::TopRight:
      return {w - c.x, c.y};
    case Anchor::BottomLeft:
      return {c.x, h - c.y};
    case Anchor::BottomRight:
      return {w - c.x, h - c.y};
  }
  return c;
}

glm::vec4 TouchControls::ScreenRect(const ControlRect& rect) const {
  glm::vec2 c = ToScreen(rect.anchor, rect.centre);
  glm::vec2 size = rect.size * Scale();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

glm::vec2 TouchControls::JoystickScreenCentre() const {
  return ToScreen(Anchor::BottomLeft, joystick.centre);
}
float TouchControls::JoystickScreenRadius() const {
  return joystick.radius * Scale();
}

// The pointer leads into buttons_, so it must not be kept across adding or removing a button.
TouchControls::Button* TouchControls::FindButton(std::string_view name) {
  for (Button& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}
const TouchControls::Button* TouchControls::FindButton(std::string_view name) const {
  for (const Button& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

// ---- set-up ----

void TouchControls::SetJoystickVisible(bool visible) {
  joystickVisible_ = visible;
  // A finger still down loses its grip; showing the joystick again does not restore it, a new
  // press is needed.
  if (!visible) ReleaseJoystick();
}

void TouchControls::SetLookAreaVisible(bool visible) {
  lookVisible_ = visible;
  // Only a touch's Began phase adds a finger, so one still down stays ignored after the area is
  // shown again.
  if (!visible) lookFingers_.clear();
}

void TouchControls::AddButton(const std::string& name, Key key, ControlRect rect, bool visible) {
  if (key == Key::None || static_cast<int>(key) >= kKeyCount) {
    Log::Warning("Touch button \"{}\" needs a key; not added", name);
    return;
  }
  if (Button* old = FindButton(name)) {
    Log::Warning("Touch button \"{}\" already exists; replaced", name);
    *old = Button{name, key, rect, visible, -1};
    return;
  }
  buttons_.push_back(Button{name, key, rect, visible, -1});
}

void TouchControls::RemoveButton(const std::string& name) {
  std::erase_if(buttons_, [&](const Button& b) { return b.name == name; });
}

void TouchControls::SetButtonVisible(const std::string& name, bool visible) {
  Button* b = FindButton(name);
  if (!b) {
    Log::Warning("Touch button \"{}\" does not exist", name);
    return;
  }
  b->visible = visible;
  // Without this a button hidden under a finger would keep GetKey true until that finger lifted.
  if (!visible) b->pointer = -1;
}

bool TouchControls::isButtonVisible(const std::string& name) const {
  const Button* b = FindButton(name);
  return b && b->visible;
}

bool TouchControls::HasButton(const std::string& name) const {
  return FindButton(name) != nullptr;
}

glm::vec4 TouchControls::ButtonScreenRect(const std::string& name) const {
  const Button* b = FindButton(name);
  return b ? ScreenRect(b->rect) : glm::vec4(0.0f);
}

void TouchControls::PressVirtualKey(Key key) {
  int k = static_cast<int>(key);
  if (k <= 0 || k >= kKeyCount) {
    Log::Warning("Virtual key press of no key ignored");
    return;
  }
  // A flag, not a count: several presses of one key before the next ProcessFrame merge into one
  // key-down.
  pendingDown_[k] = true;
}

// Gives the offset from the stick's centre in radii, cut to length 1. At scale 1 with the default
// joystick the centre is (260, 820) on a 1080-high window: (340, 740) gives (0.5, 0.5), and (580,
// 820) gives (2, 0), cut to (1, 0).
glm::vec2 TouchControls::Deflection(glm::vec2 screenPoint) const {
  glm::vec2 d = (screenPoint - JoystickScreenCentre()) / JoystickScreenRadius();
  d.y = -d.y;  // screen y points down; up on the stick walks forward
  float len = glm::length(d);
  return len > 1.0f ? d / len : d;
}

void TouchControls::ReleaseJoystick() {
  joystickPointer_ = -1;
  joystickValue_ = glm::vec2(0.0f);
}

// ---- the frame ----

bool TouchControls::OnPointer(const PointerEvent& e) {
  if (e.phase == PointerPhase::Down) {
    // Buttons are tried before the joystick, in the order they were added, so the first visible
    // one under the press wins an overlap.
    for (Button& b : buttons_) {
      if (!b.visible) continue;
      glm::vec4 r = ScreenRect(b.rect);
      if (e.position.x >= r.x && e.position.x <= r.x + r.z && e.position.y >= r.y &&
          e.position.y <= r.y + r.w) {
        b.pointer = e.pointerId;
        pendingDown_[static_cast<int>(b.key)] = true;
        return true;
      }
    }
    // One pointer holds the stick at a time; a second press inside the grab circle is left
    // unclaimed.
    if (joystickVisible_ && joystickPointer_ < 0 &&
        glm::distance(e.position, JoystickScreenCentre()) <= joystick.grabRadius * Scale()) {
      joystickPointer_ = e.pointerId;
      joystickValue_ = Deflection(e.position);
      return true;
    }
    return false;
  }
  if (e.pointerId == joystickPointer_) {
    if (e.phase == PointerPhase::Move) {
      joystickValue_ = Deflection(e.position);
    } else {
      ReleaseJoystick();
    }
    return true;
  }
  // Moves change nothing here, so a button stays held when its finger slides off, until release or
  // cancel.
  for (Button& b : buttons_)
    if (b.pointer == e.pointerId && (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel))
      b.pointer = -1;
  return true;
}

void TouchControls::ProcessFrame() {
  // Copying and then clearing makes a press last one frame. It must come after Input has offered
  // the pointers, or a button press would show a frame late.
  virtualDown_ = pendingDown_;
  pendingDown_.fill(false);

  Input& input = runtime_.Get<Input>();
  // Input resets virtual axes every frame, so a stick held still has to be sent again each time.
  if (joystickVisible_ && joystickPointer_ >= 0) {
    input.SetVirtualAxis(Axis::Horizontal, joystickValue_.x);
    input.SetVirtualAxis(Axis::Vertical, joystickValue_.y);
  }

  glm::vec2 look(0.0f);
  float half = static_cast<float>(Screen::width()) * 0.5f;
  for (const Touch& t : Input::touches()) {
    auto it = std::find(lookFingers_.begin(), lookFingers_.end(), t.fingerId);
    bool tracked = it != lookFingers_.end();
    switch (t.phase) {
      case TouchPhase::Began:
        // The side is judged only where the touch begins: a finger from the left half never turns
        // the view, and one from the right half keeps turning it after crossing over.
        if (lookVisible_ && t.position.x >= half && !tracked) lookFingers_.push_back(t.fingerId);
        break;
      case TouchPhase::Moved:
        if (tracked) look += t.deltaPosition;
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (tracked) {
          // Movement arriving together with the release still counts, so the end of a quick drag
          // is not lost.
          look += t.deltaPosition;
          lookFingers_.erase(it);
        }
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (look != glm::vec2(0.0f)) {
    // Dividing by the scale turns window pixels into reference pixels, so a drag turns the view
    // alike at any window size. At 1280 x 720, 20 pixels are 30 reference pixels, which gives 3 at
    // the default lookScale.
    look *= lookScale / Scale();
    input.SetVirtualAxis(Axis::MouseX, look.x);
    input.SetVirtualAxis(Axis::MouseY, -look.y);
  }
}

// ---- drawing ----

void TouchControls::Draw(engine::DrawList& out) const {
  float s = Scale();
  if (joystickVisible_) {
    glm::vec2 c = JoystickScreenCentre();
    Circle(out, c, joystick.radius * s, {1, 1, 1, 0.25f});
    // Deflection has up positive, so y is flipped back for the screen. Its length is at most 1,
    // which keeps the knob's centre within the ring.
    glm::vec2 knob = c + glm::vec2(joystickValue_.x, -joystickValue_.y) * joystick.radius * s;
    Circle(out, knob, joystick.knobRadius * s, {1, 1, 1, 0.6f});
  }
  for (const Button& b : buttons_) {
    if (!b.visible) continue;
    glm::vec4 r = ScreenRect(b.rect);
    float alpha = b.pointer >= 0 ? 0.7f : 0.45f;
    RoundedBox(out, r, 24.0f * s, {0.1f, 0.1f, 0.1f, alpha});
  }
}

}  // namespace engine
