/*
 * Turns backend events into per-frame state for fingers, keys, buttons and axes, and decides who
 * may see it. ProcessFrame runs as an early hook of the input stage: it retires last frame's
 * edges, applies the polled events, offers the wheel and the pointers to consumers, then builds a
 * world view from what nobody claimed. The static queries take touches, mouse buttons and scroll
 * from that view, while keys, axes and the mouse position come unfiltered. Edges and phases last
 * one frame, so a press and release that arrive together are spread over two.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {
// Indexed by the value of Axis, so the order here must follow the enum.
constexpr const char* kAxisNames[kAxisCount] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
// Half the distance between the two fingers a wheel notch is read as.
constexpr float kPinchHalfSpread = 100.0f;

const Touch kNoTouch{};
// The queries return these by reference when there is no Input, so they need to outlive the call.
const std::vector<Touch> kNoTouches;
const std::vector<glm::vec2> kNoPoints;
}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

std::optional<Axis> AxisFromName(std::string_view name) {
  for (int i = 0; i < kAxisCount; ++i)
    if (name == kAxisNames[i]) return static_cast<Axis>(i);
  return std::nullopt;
}

const char* AxisName(Axis axis) {
  return kAxisNames[static_cast<int>(axis)];
}

Input::Input(Runtime& runtime) : runtime_(runtime), backend_(std::make_unique<ScriptedInput>()) {
  // First in the frame: everything after reads this frame's state.
  hookId_ = runtime_.AddStageHook(
      Stage::Input, [this] { ProcessFrame(); }, -1000);
}

// The hook captures this object, so it has to go before the object does.
Input::~Input() {
  runtime_.RemoveStageHook(hookId_);
}

Input& Input::Current() {
  return Runtime::Current().Get<Input>();
}

// Null while no Runtime is current, which lets the static queries answer with neutral values.
Input* Input::CurrentOrNull() {
  return Runtime::HasCurrent() ? &Current() : nullptr;
}

// ---- set-up ----

InputBackend& Input::SetBackend(std::unique_ptr<InputBackend> backend) {
  if (!backend) {
    Log::Warning("Input backend is missing; keeping the current one");
    return *backend_;
  }
  // Capture is a state of the backend, so it is read before the old one is destroyed and handed to
  // the new one; otherwise a swap would lose it.
  bool captured = backend_->isPointerCaptured();
  backend_ = std::move(backend);
  backend_->SetPointerCaptured(captured);
  return *backend_;
}

ScriptedInput* Input::scripted() {
  return dynamic_cast<ScriptedInput*>(backend_.get());
}

// Lower orders are asked first, and the stable sort keeps equal orders in the sequence they were
// added. A claimed pointer stores the returned id as its owner, where 0 stands for nobody.
int Input::AddPointerConsumer(PointerConsumer consumer, int order) {
  int id = ++lastConsumerId_;
  consumers_.push_back({id, order, std::move(consumer)});
  std::stable_sort(consumers_.begin(), consumers_.end(),
                   [](const Consumer& a, const Consumer& b) { return a.order < b.order; });
  return id;
}

void Input::RemovePointerConsumer(int id) {
  std::erase_if(consumers_, [id](const Consumer& c) { return c.id == id; });
  // Pointers it held go back to nobody: they stay hidden until released.
}

// Watchers hear each event that goes through Offer, before the consumers do, and cannot claim it.
int Input::AddPointerWatcher(PointerWatcher watcher) {
  int id = ++lastConsumerId_;
  watchers_.emplace_back(id, std::move(watcher));
  return id;
}

void Input::RemovePointerWatcher(int id) {
  std::erase_if(watchers_, [id](const auto& w) { return w.first == id; });
}

int Input::AddWheelConsumer(WheelConsumer consumer, int order) {
  int id = ++lastConsumerId_;
  wheelConsumers_.push_back({id, order, std::move(consumer)});
  std::stable_sort(wheelConsumers_.begin(), wheelConsumers_.end(),
                   [](const Wheel& a, const Wheel& b) { return a.order < b.order; });
  return id;
}

void Input::RemoveWheelConsumer(int id) {
  std::erase_if(wheelConsumers_, [id](const Wheel& c) { return c.id == id; });
}

// Replaces the value rather than adding to it, and holds until FinishLastFrame clears it, so a
// control that stays tilted sets it again each frame.
void Input::SetVirtualAxis(Axis axis, float value) {
  virtualAxes_[static_cast<int>(axis)] = value;
}

void Input::SetPointerCaptured(bool captured) {
  backend_->SetPointerCaptured(captured);
}
bool Input::isPointerCaptured() const {
  return backend_->isPointerCaptured();
}

// ---- the frame ----

void Input::ProcessFrame() {
  // The order matters: the wheel is offered before the mouse is emulated as touch, since only an
  // unclaimed notch may become a pinch, and pointers are offered before the world view is built,
  // since that view leaves out owned ones.
  FinishLastFrame();
  events_.clear();
  backend_->Poll(runtime_.unscaledDeltaTime, events_);
  for (const InputEvent& e : events_) Apply(e);
  OfferWheel();
  // Includes fingers that ended in this frame, so the mouse cannot start a touch until the frame
  // after the last one lifts.
  bool anyRealFinger = !fingers_.empty();
  EmulateMouseTouch(anyRealFinger);
  OfferPointers();
  BuildWorldView();
  // Presses the UI and the touch controls left alone reach the object under them.
  if (!pointerDowns_.empty())
    if (Camera* camera = Camera::main())
      for (glm::vec2 point : pointerDowns_) Physics::DeliverPointerDown(*camera, point);
}

void Input::FinishLastFrame() {
  // Must come before the pending ends below are applied, or those touches would be removed before
  // anyone saw them end.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (Finger& f : fingers_) {
    f.touch.deltaPosition = glm::vec2(0.0f);
    f.touch.phase = TouchPhase::Stationary;
    // Catches up on what Apply put off. A touch that began at (10, 10), moved to (14, 10) and
    // lifted in one frame showed only Began there; now it gets a delta of (4, 0) and the phase
    // Ended, which replaces Moved.
    if (f.pendingMove) {
      f.touch.deltaPosition = *f.pendingMove - f.touch.position;
      f.touch.position = *f.pendingMove;
      f.touch.phase = TouchPhase::Moved;
      f.pendingMove.reset();
    }
    if (f.pendingEnd) {
      f.touch.phase = *f.pendingEnd;
      f.pendingEnd.reset();
    }
  }
  // A key pressed and released within one frame reads as down and held in that frame, then as up
  // and no longer held in the next.
  auto advance = [](Edge& e) {
    e.down = false;
    e.up = false;
    if (e.upPending) {
      e.upPending = false;
      e.up = true;
      e.held = false;
    }
  };
  for (Edge& k : keys_) advance(k);
  for (Edge& b : buttons_) advance(b);
  previousMousePosition_ = mousePosition_;
  scroll_ = glm::vec2(0.0f);
  worldScroll_ = glm::vec2(0.0f);
  relative_ = glm::vec2(0.0f);
  scriptedAxes_.fill(0.0f);
  virtualAxes_.fill(0.0f);
}

// Skips touches that have ended or are about to, so an id that is used again within the frame
// finds the newer touch.
Input::Finger* Input::FindFinger(int id) {
  for (Finger& f : fingers_)
    if (f.touch.fingerId == id && f.touch.phase != TouchPhase::Ended &&
        f.touch.phase != TouchPhase::Canceled && !f.pendingEnd)
      return &f;
  return nullptr;
}

void Input::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  auto edgeDown = [](Edge& edge) {
    if (edge.held) return;  // key repeat, or a lost release
    edge.down = true;
    edge.held = true;
  };
  auto edgeUp = [](Edge& edge) {
    // A release with no known press is dropped, so an up edge has a down edge before it.
    if (!edge.held) return;
    if (edge.down)
      edge.upPending = true;  // pressed and released within this frame
    else {
      edge.up = true;
      edge.held = false;
    }
  };
  switch (e.kind) {
    case K::TouchDown: {
      if (Finger* old = FindFinger(e.code)) {
        // A lost release: the old touch ends before the new one begins.
        old->touch.phase = TouchPhase::Canceled;
      }
      Finger f;
      f.touch.fingerId = e.code;
      f.touch.phase = TouchPhase::Began;
      f.touch.position = f.touch.startPosition = e.value;
      fingers_.push_back(f);
      break;
    }
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel: {
      Finger* f = FindFinger(e.code);
      if (!f) break;
      // Releases carry no position: a backend sends a move first when it has one.
      bool hasPosition = e.kind == K::TouchMove;
      // Began has to stay visible for a whole frame, so a move or an end that follows it at once
      // is kept for FinishLastFrame.
      bool beganNow = f->touch.phase == TouchPhase::Began;
      if (hasPosition && e.value != f->touch.position) {
        if (beganNow)
          f->pendingMove = e.value;
        else {
          // Several moves in one frame add up: from x 0 to 3 and then to 5 gives a delta of 3 + 2
          // = 5.
          f->touch.deltaPosition += e.value - f->touch.position;
          f->touch.position = e.value;
          f->touch.phase = TouchPhase::Moved;
        }
      }
      if (e.kind != K::TouchMove) {
        TouchPhase end = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        if (beganNow)
          f->pendingEnd = end;
        else
          f->touch.phase = end;
      }
      break;
    }
    case K::MouseMove:
      mousePosition_ = e.value;
      break;
    case K::MouseDown:
      if (e.code >= 0 && e.code < 3) edgeDown(buttons_[e.code]);
      break;
    case K::MouseUp:
      if (e.code >= 0 && e.code < 3) edgeUp(buttons_[e.code]);
      break;
    case K::Scroll:
      scroll_ += e.value;
      break;
    case K::MouseMotion:
      // Motion counts only while the pointer is captured, so a free cursor does not turn the view.
      if (backend_->isPointerCaptured()) relative_ += e.value;
      break;
    case K::KeyDown:
      // Code 0 is refused here and in the key queries, so it can never read as pressed.
      if (e.code > 0 && e.code < kKeyCount) edgeDown(keys_[e.code]);
      break;
    case K::KeyUp:
      if (e.code > 0 && e.code < kKeyCount) edgeUp(keys_[e.code]);
      break;
    case K::AxisValue:
      if (e.code >= 0 && e.code < kAxisCount) scriptedAxes_[e.code] += e.value.x;
      break;
  }
}

// The first consumer that returns true takes the whole scroll, both directions; if none does, the
// world keeps it.
void Input::OfferWheel() {
  worldScroll_ = scroll_;
  if (scroll_ == glm::vec2(0.0f)) return;
  auto copy = wheelConsumers_;  // a consumer may add or remove consumers
  for (auto& c : copy)
    if (c.fn(mousePosition_, scroll_)) {
      worldScroll_ = glm::vec2(0.0f);
      return;
    }
}

void Input::EmulateMouseTouch(bool anyRealFinger) {
  pinchFingers_.clear();
  // Last frame's ended touch is cleared before the press test below, so a new press can begin a
  // touch in this same frame.
  if (mouseFinger_) {
    TouchPhase last = mouseFinger_->touch.phase;
    if (last == TouchPhase::Ended || last == TouchPhase::Canceled) mouseFinger_.reset();
  }
  const Edge& left = buttons_[0];
  // A touch that has begun is followed to its end even if a real finger lands or isMouseAsTouch is
  // switched off meanwhile.
  if (mouseFinger_) {
    Touch& t = mouseFinger_->touch;
    t.deltaPosition = mousePosition_ - t.position;
    t.position = mousePosition_;
    if (left.up || !left.held)
      t.phase = TouchPhase::Ended;
    else
      t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
  } else if (isMouseAsTouch && !anyRealFinger && left.down) {
    // Only the down edge starts a touch; a button that was already held when the last real finger
    // lifted does not.
    Finger f;
    f.touch.fingerId = Touch::kMouseFingerId;
    f.touch.phase = TouchPhase::Began;
    f.touch.position = f.touch.startPosition = mousePosition_;
    mouseFinger_ = f;
  }
  if (isMouseAsTouch && !anyRealFinger && !mouseFinger_ && worldScroll_.y != 0.0f) {
    // Neither spread may pass through zero, or a fast wheel folds back:
    // the narrower of the two stays at kPinchHalfSpread.
    const float change = worldScroll_.y * kPinchPixelsPerNotch * 0.5f;
    // Each side takes half the change. With a change of 30 the halves go from 100 to 130, so the
    // spread grows from 200 to 260; with -30 it shrinks from 260 to 200. The difference of 60
    // equals the notches times kPinchPixelsPerNotch.
    const float currentHalf = kPinchHalfSpread + std::max(change, 0.0f);
    const float previousHalf = kPinchHalfSpread + std::max(-change, 0.0f);
    // These two fingers last one frame and are not offered to consumers, which had their turn in
    // OfferWheel. They start as Moved, so they add no pointer down.
    for (int side = 0; side < 2; ++side) {
      float sign = side == 0 ? -1.0f : 1.0f;
      Finger f;
      f.touch.fingerId = Touch::kMouseFingerId + 1 + side;
      f.touch.phase = TouchPhase::Moved;
      f.touch.position = mousePosition_ + glm::vec2(sign * currentHalf, 0.0f);
      f.touch.startPosition = mousePosition_ + glm::vec2(sign * previousHalf, 0.0f);
      f.touch.deltaPosition = f.touch.position - f.touch.startPosition;
      pinchFingers_.push_back(f);
    }
    worldScroll_.y = 0.0f;  // the notch is the pinch now, not also the wheel
  }
}

// Returns true when the event is hidden from the world. On Down the consumers are asked in order
// and the first to accept becomes the owner: if consumer 4 accepts, owner is 4 and the later Move
// and Up go to it alone, whatever it returns.
bool Input::Offer(const PointerEvent& event, int& owner) {
  if (!watchers_.empty()) {
    auto watchers = watchers_;  // a watcher may add or remove watchers
    for (auto& [id, fn] : watchers) fn(event);
  }
  if (event.phase == PointerPhase::Down) {
    owner = 0;
    auto copy = consumers_;  // a consumer may add or remove consumers
    for (auto& c : copy)
      if (c.fn(event)) {
        owner = c.id;
        return true;
      }
    return false;
  }
  // An unclaimed press stays with the world until it ends, so dragging it over a consumer's area
  // does not hand it over.
  if (owner == 0) return false;
  for (auto& c : consumers_)
    if (c.id == owner) {
      c.fn(event);
      break;
    }
  return true;  // stays hidden even when its owner has gone
}

namespace {
// Stationary maps to nothing, so a resting finger sends no events.
std::optional<PointerPhase> PointerPhaseOf(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return PointerPhase::Down;
    case TouchPhase::Moved:
      return PointerPhase::Move;
    case TouchPhase::Ended:
      return PointerPhase::Up;
    case TouchPhase::Canceled:
      return PointerPhase::Cancel;
    case TouchPhase::Stationary:
      return std::nullopt;
  }
  return std::nullopt;
}
}  // namespace

void Input::OfferPointers() {
  auto offerFinger = [this](Finger& f) {
    if (auto phase = PointerPhaseOf(f.touch.phase))
      Offer({f.touch.fingerId, *phase, f.touch.position, f.touch.deltaPosition}, f.owner);
  };
  for (Finger& f : fingers_) offerFinger(f);
  // The emulated finger already stands for the left button; returning here keeps one press from
  // being offered twice.
  if (mouseFinger_) {
    offerFinger(*mouseFinger_);
    return;
  }
  // The left button as a pointer of its own.
  const Edge& left = buttons_[0];
  glm::vec2 delta = mousePosition_ - previousMousePosition_;
  // At most one event goes out per frame, so Up carries the frame's movement itself instead of
  // following a Move.
  if (left.down)
    Offer({Touch::kMouseFingerId, PointerPhase::Down, mousePosition_, {0, 0}}, mouseOwner_);
  else if (left.up)
    Offer({Touch::kMouseFingerId, PointerPhase::Up, mousePosition_, delta}, mouseOwner_);
  else if (left.held && delta != glm::vec2(0.0f))
    Offer({Touch::kMouseFingerId, PointerPhase::Move, mousePosition_, delta}, mouseOwner_);
}

void Input::BuildWorldView() {
  worldTouches_.clear();
  pointerDowns_.clear();
  for (const Finger& f : fingers_)
    if (f.owner == 0) worldTouches_.push_back(f.touch);
  if (mouseFinger_ && mouseFinger_->owner == 0) worldTouches_.push_back(mouseFinger_->touch);
  for (const Finger& f : pinchFingers_) worldTouches_.push_back(f.touch);
  for (const Touch& t : worldTouches_)
    if (t.phase == TouchPhase::Began) pointerDowns_.push_back(t.position);

  // Only the left button is ever offered to consumers; the other two reach the world as they are.
  worldButtons_ = buttons_;
  // While the left button is shown as a touch it is hidden as a button, or one click would be
  // listed twice in pointerDowns_.
  bool leftHidden = mouseFinger_.has_value() || mouseOwner_ != 0;
  if (leftHidden) worldButtons_[0] = Edge{};
  // Ownership ends only after leftHidden was worked out, so the frame of the release is hidden
  // from the world too.
  if (mouseOwner_ != 0 && !buttons_[0].held) mouseOwner_ = 0;  // released: the next press is new
  if (worldButtons_[0].down) pointerDowns_.push_back(mousePosition_);
}

float Input::Value(Axis axis) const {
  int i = static_cast<int>(axis);
  auto held = [this](Key k) { return keys_[static_cast<int>(k)].held ? 1.0f : 0.0f; };
  float device = 0.0f;
  switch (axis) {
    case Axis::Horizontal:
      // Two keys for one direction count once and opposite keys cancel: D with the right arrow
      // gives 1, D with A gives 0.
      device = std::max(held(Key::D), held(Key::RightArrow)) - std::max(held(Key::A), held(Key::LeftArrow));
      break;
    case Axis::Vertical:
      device = std::max(held(Key::W), held(Key::UpArrow)) - std::max(held(Key::S), held(Key::DownArrow));
      break;
    case Axis::MouseX:
      device = relative_.x * mouseLookScale;
      break;
    case Axis::MouseY:
      // The sign is turned, so motion towards negative y gives a positive axis, which tilts the
      // view up.
      device = -relative_.y * mouseLookScale;
      break;
  }
  float v = device + scriptedAxes_[i] + virtualAxes_[i];
  // The walking axes have several sources that may add up: a held D and a stick at 0.5 make 1.5,
  // cut to 1. The mouse axes carry a distance, so they are not limited.
  if (axis == Axis::Horizontal || axis == Axis::Vertical) v = std::clamp(v, -1.0f, 1.0f);
  return v;
}

// ---- queries ----

bool Input::GetKeyDown(Key key) {
  Input* in = CurrentOrNull();
  int k = static_cast<int>(key);
  return in && k > 0 && k < kKeyCount && in->keys_[k].down;
}
bool Input::GetKey(Key key) {
  Input* in = CurrentOrNull();
  int k = static_cast<int>(key);
  return in && k > 0 && k < kKeyCount && in->keys_[k].held;
}
bool Input::GetKeyUp(Key key) {
  Input* in = CurrentOrNull();
  int k = static_cast<int>(key);
  return in && k > 0 && k < kKeyCount && in->keys_[k].up;
}
bool Input::anyKeyDown() {
  Input* in = CurrentOrNull();
  if (!in) return false;
  return std::any_of(in->keys_.begin(), in->keys_.end(), [](const Edge& e) { return e.down; });
}

// Reads the world view, so a left press that a consumer claimed or that is shown as a touch is not
// reported.
bool Input::GetMouseButtonDown(int button) {
  Input* in = CurrentOrNull();
  return in && button >= 0 && button < 3 && in->worldButtons_[button].down;
}
bool Input::GetMouseButton(int button) {
  Input* in = CurrentOrNull();
  return in && button >= 0 && button < 3 && in->worldButtons_[button].held;
}
bool Input::GetMouseButtonUp(int button) {
  Input* in = CurrentOrNull();
  return in && button >= 0 && button < 3 && in->worldButtons_[button].up;
}
glm::vec2 Input::mousePosition() {
  Input* in = CurrentOrNull();
  return in ? in->mousePosition_ : glm::vec2(0.0f);
}
glm::vec2 Input::mouseScrollDelta() {
  Input* in = CurrentOrNull();
  return in ? in->worldScroll_ : glm::vec2(0.0f);
}

float Input::zoomDelta() {
  Input* in = CurrentOrNull();
  if (!in) return 0.0f;
  float zoom = in->worldScroll_.y * kPinchPixelsPerNotch;
  const auto& t = in->worldTouches_;
  // Only exactly two touches make a pinch. Taking the deltas off gives their earlier places: 100
  // apart before and 130 now adds 30. An emulated pinch has already set the vertical scroll to 0,
  // so its notch counts once.
  if (t.size() == 2) {
    glm::vec2 q0 = t[0].position - t[0].deltaPosition, q1 = t[1].position - t[1].deltaPosition;
    zoom += glm::distance(t[0].position, t[1].position) - glm::distance(q0, q1);
  }
  return zoom;
}

int Input::touchCount() {
  Input* in = CurrentOrNull();
  return in ? static_cast<int>(in->worldTouches_.size()) : 0;
}
Touch Input::GetTouch(int index) {
  Input* in = CurrentOrNull();
  if (!in || index < 0 || index >= static_cast<int>(in->worldTouches_.size())) {
    Log::Warning("Touch index {} is out of range ({} touches)", index, in ? in->worldTouches_.size() : 0);
    return kNoTouch;
  }
  return in->worldTouches_[index];
}
// Refers to the live list, which the next ProcessFrame rebuilds; copy it to keep the touches
// longer.
const std::vector<Touch>& Input::touches() {
  Input* in = CurrentOrNull();
  return in ? in->worldTouches_ : kNoTouches;
}

float Input::GetAxis(std::string_view name) {
  Input* in = CurrentOrNull();
  if (!in) return 0.0f;
  if (auto axis = AxisFromName(name)) return in->Value(*axis);
  // Each unknown name is remembered, so code that asks for it every frame logs one warning only.
  if (std::find(in->warnedAxes_.begin(), in->warnedAxes_.end(), name) == in->warnedAxes_.end()) {
    in->warnedAxes_.emplace_back(name);
    Log::Warning("Input axis \"{}\" is not defined", name);
  }
  return 0.0f;
}
float Input::GetAxis(Axis axis) {
  Input* in = CurrentOrNull();
  return in ? in->Value(axis) : 0.0f;
}

const std::vector<glm::vec2>& Input::pointerDowns() {
  Input* in = CurrentOrNull();
  return in ? in->pointerDowns_ : kNoPoints;
}

}  // namespace engine
