/*
 * Plays the game the way a player would, by feeding scripted input or working widgets in a
 * HeadlessWorld it owns and then stepping frames so that the game can react. Time passes through
 * Frames, which throws Stopped when the frame limit is reached or the window is closed. What
 * cannot be done comes back as a refusal with a sentence for the reader. Now keeps the last state
 * dump until a frame runs or the scene changes, and Look and Goto leave the walking and turning to
 * the Placement that fits the scene.
 */
#include "app/scenario/Driver.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/scenario/Placement.h"
#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/kit/ObjectAddress.h"

namespace app::scenario {

using engine::SceneObject;

namespace {

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

}  // namespace

Driver::Driver(engine::HeadlessWorld::Options options, FrameView* view)
    : world_(std::make_unique<engine::HeadlessWorld>(std::move(options))), view_(view) {
  if (view_) view_->Attach(world_->runtime());
  // Comparing addresses in Now is not enough on its own: a new scene could be given the address of
  // the one just freed within the same frame. The listener captures this, so the driver must stay
  // where it was built.
  world_->runtime().sceneUnloading.AddListener([this](engine::Scene&) { stateFresh_ = false; });
}

Driver::~Driver() {
  // The placement and the view go first, while the world they were working with still exists.
  placement_.reset();
  if (view_) view_->Detach();
  world_.reset();
}

// Throws instead of refusing, because without scripted input none of the hands below can work.
engine::ScriptedInput& Driver::fingers() {
  engine::ScriptedInput* script = engine::Input::Current().scripted();
  if (!script) throw Stopped{"scripted input is not installed"};
  return *script;
}

// ---- time ----

const State& Driver::Now() {
  // Nothing changes the world without a frame but a press, and every press
  // is followed by one; a scene left at once (a load) drops the state too.
  const int frame = world_->runtime().frameCount;
  // Frames and an unloading scene clear the flag; the frame number and the scene's address also
  // catch a world stepped in some other way. The reference returned is to state_, which the next
  // dump overwrites, so copy what must outlast a frame.
  if (!stateFresh_ || frame != stateFrame_ || &scene() != stateScene_) {
    state_ = DumpState(scene());
    stateFresh_ = true;
    stateFrame_ = frame;
    stateScene_ = &scene();
  }
  return state_;
}

void Driver::Frames(int n) {
  // Cleared before the loop, so the old dump is also dropped when a Stopped cuts the run short.
  stateFresh_ = false;
  for (int i = 0; i < n; ++i) {
    // Tested before the step: with a limit of 100 exactly 100 frames run and the next one throws.
    // The reason is left empty because reaching the limit is a normal end. A limit of 0 means
    // none.
    if (limit_ > 0 && frames_ >= limit_) throw Stopped{};
    world_->Step();
    ++frames_;
    if (view_ && !view_->AfterFrame()) throw Stopped{"the window was closed"};
  }
  // Called once per run of frames, not once per frame, and not at all when the run was stopped. It
  // must not run frames itself, or it would be called again from within.
  if (afterFrames) afterFrames();
}

void Driver::Seconds(double seconds) {
  Frames(engine::HeadlessWorld::FramesFor(seconds));
}

// ---- what is shown ----

SceneObject* Driver::Find(const std::string& path, bool includeInactive) {
  return scenes::FindAddressed(scene(), path, includeInactive);
}

SceneObject* Driver::Shown(const std::string& path, std::string* why) {
  SceneObject* o = Find(path, false);
  if (o && o->activeInHierarchy()) return o;
  // The second search includes inactive objects, which tells a hidden object from one that does
  // not exist.
  if (why) *why = Find(path, true) ? fmt::format("\"{}\" is hidden", path) : NotFoundMessage(path);
  return nullptr;
}

// Reads hidden objects too. A missing object, one without a Text and an empty text all give the
// same empty string.
std::string Driver::TextAt(const std::string& path) {
  SceneObject* o = Find(path, true);
  auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->plainText() : std::string();
}

// Climbs the path until a part of it exists: for "A/B/C" it tries "A/B", then "A", and lists the
// children of the first one found. A path without a slash gets no hint.
std::string Driver::PathHint(const std::string& path) {
  size_t slash = path.rfind('/');
  while (slash != std::string::npos) {
    std::string prefix = path.substr(0, slash);
    if (SceneObject* parent = Find(prefix, true)) {
      std::string names;
      int n = 0;
      for (engine::Transform* child : parent->transform().children()) {
        if (child->object().isDestroyed()) continue;
        // Twelve names are listed; a thirteenth child turns into the dots and ends the list.
        if (n++ == 12) {
          names += ", ...";
          break;
        }
        const auto index = scenes::SiblingIndex(child->object());
        names += (names.empty() ? "" : ", ") + Quote(child->object().name) +
                 (index ? fmt::format("#{}", *index) : std::string());
      }
      return fmt::format(" (\"{}\" holds {})", prefix, names.empty() ? "nothing" : names);
    }
    slash = prefix.rfind('/');
  }
  return "";
}

std::string Driver::NotFoundMessage(const std::string& path) {
  return fmt::format("there is no object \"{}\" in scene \"{}\"{}", path, scene().name(), PathHint(path));
}

std::optional<glm::vec2> Driver::ScreenPoint(SceneObject& object) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  const glm::vec3 s = camera->WorldToScreenPoint(Centre(object));
  // A point behind the camera also projects to some x and y, hence the test on z. The far edges
  // are outside: on a screen 1280 wide, 1279 is in and 1280 is not. Whether something stands in
  // front is not tested.
  if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= engine::Screen::width() || s.y >= engine::Screen::height())
    return std::nullopt;
  return glm::vec2(s.x, s.y);
}

// ---- hands ----

Outcome Driver::Key(engine::Key key, float holdSeconds) {
  if (key == engine::Key::None) return Outcome::Refused("there is no such key");
  fingers().PressKey(key, holdSeconds);
  // Runs on past the hold, so that the release of the key also falls within this call.
  Seconds(holdSeconds + kPressSeconds);
  return Outcome::Done();
}

Outcome Driver::Axis(const std::string& name, float value, float seconds) {
  if (!engine::AxisFromName(name))
    return Outcome::Refused(fmt::format(
        "there is no axis named \"{}\"; the axes are \"Horizontal\", \"Vertical\", \"Mouse X\" and "
        "\"Mouse Y\"",
        name));
  fingers().SetAxis(name, value, seconds);
  // At least one frame, so that even a time of 0 lets the game see the axis.
  Frames(std::max(1, engine::HeadlessWorld::FramesFor(seconds)));
  return Outcome::Done();
}

void Driver::Tap(glm::vec2 point) {
  fingers().Tap(point);
  Seconds(kPressSeconds);
}

Outcome Driver::Tap(SceneObject& object) {
  if (!engine::Camera::main()) return Outcome::Refused("there is no camera to see it with");
  auto point = ScreenPoint(object);
  if (!point) return Outcome::Refused(fmt::format("\"{}\" is not on the screen", object.name));
  Tap(*point);
  return Outcome::Done();
}

// Works the widget directly and does not tap its place on the screen, so it may be covered or out
// of view. Shown has already turned away what is hidden. The frame at the end lets the game act on
// the click.
Outcome Driver::Click(const std::string& path) {
  std::string why;
  SceneObject* o = Shown(path, &why);
  if (!o) return Outcome::Refused(why);
  if (auto* button = o->GetComponent<engine::ui::Button>()) {
    // Press() logs a refusal; a player only sees a button that does nothing.
    if (!button->isActiveAndEnabled() || !button->interactable || !button->Press())
      return Outcome::Refused(fmt::format("the button \"{}\" cannot be pressed now", path));
  } else if (auto* toggle = o->GetComponent<engine::ui::Toggle>()) {
    if (!toggle->isActiveAndEnabled() || !toggle->interactable)
      return Outcome::Refused(fmt::format("the toggle \"{}\" cannot be switched now", path));
    toggle->SetIsOn(!toggle->isOn());
  } else {
    return Outcome::Refused(fmt::format("\"{}\" is not a button", path));
  }
  Frames(1);
  return Outcome::Done();
}

Outcome Driver::SetSlider(const std::string& path, float value, bool clamp) {
  std::string why;
  SceneObject* o = Shown(path, &why);
  if (!o) return Outcome::Refused(why);
  auto* slider = o->GetComponent<engine::ui::Slider>();
  if (!slider) return Outcome::Refused(fmt::format("\"{}\" is not a slider", path));
  if (!slider->interactable)
    return Outcome::Refused(fmt::format("the slider \"{}\" cannot be moved now", path));
  const float lo = slider->minValue(), hi = slider->maxValue();
  if (clamp) value = std::clamp(value, lo, hi);
  // The small margin forgives rounding: on a range of 0 to 1, 1.000005 passes and 1.1 is refused.
  if (value < lo - 1e-5f || value > hi + 1e-5f)
    return Outcome::Refused(fmt::format("{:g} is outside the slider's range {:g} to {:g}", value, lo, hi));
  slider->Slide(value);
  Frames(1);
  return Outcome::Done();
}

void Driver::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
  fingers().Drag(from, to, seconds);
  // The two extra frames leave room for the finger to lift before the caller goes on.
  Seconds(seconds + 2 * kFrameTime);
}

Outcome Driver::Drag(SceneObject& from, glm::vec2 to, float seconds) {
  if (!engine::Camera::main()) return Outcome::Refused("there is no camera to see it with");
  auto point = ScreenPoint(from);
  if (!point) return Outcome::Refused(fmt::format("\"{}\" is not on the screen", from.name));
  Drag(*point, to, seconds);
  return Outcome::Done();
}

Outcome Driver::Press(glm::vec2 point) {
  // One finger at a time: held_ keeps the touch that Move, Release and Cancel work on, and it
  // stays down across calls until one of the last two.
  if (held_)
    return Outcome::Refused(fmt::format("a finger is already down at {:g} {:g}; release or cancel it first",
                                        heldAt_.x, heldAt_.y));
  held_ = fingers().BeginTouch(point);
  heldAt_ = point;
  Frames(1);
  return Outcome::Done();
}

Outcome Driver::Press(SceneObject& object) {
  if (!engine::Camera::main()) return Outcome::Refused("there is no camera to see it with");
  auto point = ScreenPoint(object);
  if (!point) return Outcome::Refused(fmt::format("\"{}\" is not on the screen", object.name));
  return Press(*point);
}

Outcome Driver::Move(glm::vec2 to, float seconds) {
  if (!held_) return Outcome::Refused("no finger is down; press first");
  const glm::vec2 from = heldAt_;
  const int frames = std::max(1, engine::HeadlessWorld::FramesFor(seconds));
  // Counts from 1 so that the first frame already moves and the last lands exactly on the target:
  // 0 to 100 in 4 frames gives 25, 50, 75, 100. heldAt_ follows each step, so it is right even if
  // a frame throws.
  for (int i = 1; i <= frames; ++i) {
    heldAt_ = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames));
    fingers().MoveTouch(*held_, heldAt_);
    Frames(1);
  }
  return Outcome::Done();
}

Outcome Driver::Release() {
  if (!held_) return Outcome::Refused("no finger is down; press first");
  fingers().EndTouch(*held_);
  // Forgotten before the frames run, so a Stopped thrown there does not leave a finger recorded as
  // down.
  held_.reset();
  Frames(2);
  return Outcome::Done();
}

Outcome Driver::Cancel() {
  if (!held_) return Outcome::Refused("no finger is down; press first");
  fingers().CancelTouch(*held_);
  held_.reset();
  Frames(2);
  return Outcome::Done();
}

Outcome Driver::Pinch(glm::vec2 centre, float spread, float seconds) {
  // The spread is the change in distance, negative to bring the fingers together, and they must
  // end at least 10 px apart. Starting 100 px apart, -90 is allowed and -91 is refused.
  if (kPinchStartDistance + spread < 10)
    return Outcome::Refused(
        fmt::format("the fingers start {:g} px apart, so the spread must be at least {:g}",
                    kPinchStartDistance, 10 - kPinchStartDistance));
  fingers().Pinch(centre, kPinchStartDistance, kPinchStartDistance + spread, seconds);
  Seconds(seconds + 2 * kFrameTime);
  return Outcome::Done();
}

void Driver::Wheel(glm::vec2 point, float notches) {
  // The mouse goes first, so that the scroll happens over the point.
  fingers().MoveMouse(point);
  fingers().Scroll(notches);
  Seconds(kPressSeconds);
}

// ---- where the player is ----

Placement* Driver::placement(std::string* why) {
  // Made anew on every call, since the scene may have changed; a pointer from an earlier call is
  // no longer valid.
  placement_ = PlacementFor(scene());
  if (!placement_ && why)
    *why = fmt::format("scene \"{}\" has neither a first-person player nor a camera looking down on it",
                       scene().name());
  return placement_.get();
}

Outcome Driver::Look(glm::vec3 point) {
  std::string why;
  Placement* p = placement(&why);
  return p ? p->Look(*this, point) : Outcome::Refused(why);
}

Outcome Driver::Look(SceneObject& object) {
  auto point = AimPoint(object);
  if (!point)
    return Outcome::Refused(fmt::format("\"{}\" is drawn on the screen, not in the world", object.name));
  return Look(*point);
}

Outcome Driver::Goto(SceneObject& object, float settleSeconds, std::optional<float> standOff) {
  std::string why;
  Placement* p = placement(&why);
  if (!p) return Outcome::Refused(why);
  SceneObject& stand = Standing(object);
  // Checked only when the object is its own place to stand. Otherwise the walk goes to the other
  // object, and Look checks the aim point afterwards.
  if (&stand == &object && !AimPoint(object))
    return Outcome::Refused(fmt::format("\"{}\" is drawn on the screen, not in the world", object.name));
  if (&stand == &object) return p->Goto(*this, object, settleSeconds, standOff);
  // Before the anchor, then eyes on the widget's own point.
  Outcome went = p->Goto(*this, stand, settleSeconds, standOff);
  // A refused walk is returned as it is, without turning the eyes.
  return went ? Look(object) : went;
}

Outcome Driver::Goto(glm::vec3 point, std::optional<float> yaw, std::optional<float> pitch,
                     float settleSeconds) {
  std::string why;
  Placement* p = placement(&why);
  return p ? p->GotoPoint(*this, point, yaw, pitch, settleSeconds) : Outcome::Refused(why);
}

}  // namespace app::scenario
