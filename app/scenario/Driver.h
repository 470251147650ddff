#pragma once
// The player's hands on the headless world, shared by scenario scripts and
// the bot: find what is shown, click, tap, drag, pinch, the wheel, keys,
// axes, look and go to an object, and let the frames run.
//
// Each action waits for what it started: a key press its hold plus 0.1 s,
// a tap or the wheel 0.1 s, an axis or a gesture its length (plus two
// frames for a gesture to end), a click or a slider one frame.
//
//   Driver driver(options, view);
//   driver.world().LoadScene("Shop Gameplay");
//   if (auto done = driver.Click("HUD/PauseMenu/Window/Resume"); !done) note(done.why());
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "app/scenario/Runner.h"
#include "app/scenario/StateDump.h"
#include "engine/core/SceneObject.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/input/Key.h"

namespace engine {
class ScriptedInput;
}

namespace app::scenario {

class Placement;

// What became of an action: done, or the sentence that says why not.
class Outcome {
 public:
  static Outcome Done() { return Outcome(); }
  static Outcome Refused(std::string why) { return Outcome(std::move(why)); }
  explicit operator bool() const { return why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  Outcome() = default;
  explicit Outcome(std::string why) : why_(std::move(why)) {}
  std::string why_;
};

// The run cannot go on; an empty reason is the frame limit reached.
struct Stopped {
  std::string reason;
};

class Driver {
 public:
  static constexpr float kFrameTime = engine::HeadlessWorld::kFrameTime;
  // A key press or tap is given this long to be seen before the next action.
  static constexpr float kPressSeconds = 0.1f;
  static constexpr float kPinchStartDistance = 200.0f;

  Driver(engine::HeadlessWorld::Options options, FrameView* view);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  engine::HeadlessWorld& world() { return *world_; }
  engine::Scene& scene() { return world_->scene(); }
  engine::ScriptedInput& fingers();

  // ---- time ----

  long long frames() const { return frames_; }
  double gameSeconds() const { return frames_ * static_cast<double>(kFrameTime); }
  // Frames stop (throwing Stopped with an empty reason) once this many ran; 0: never.
  void SetFrameLimit(long long frames) { limit_ = frames; }
  // Called after every run of frames, for the bot's bookkeeping.
  std::function<void()> afterFrames;
  // Throws Stopped when the window is closed or the limit is reached.
  void Frames(int n);
  // Whole frames for at least this long (none for 0).
  void Seconds(double seconds);

  // ---- what is shown ----

  // The state as a player would tell it. Built once for each moment of the
  // game: it is built again only after a frame ran or a scene was left.
  const State& Now();
  // The object at a name or path, whose parts may carry "#N", the index among
  // same-named siblings ("Laborer#2", "Writers/Candidate#1/Pointer").
  engine::SceneObject* Find(const std::string& path, bool includeInactive);
  // The object shown at this path, or null with the sentence for a reader.
  engine::SceneObject* Shown(const std::string& path, std::string* why = nullptr);
  // The plain text of the label at the path, shown or not; empty when there is none.
  std::string TextAt(const std::string& path);
  // The names below the deepest part of a path that exists, for a message.
  std::string PathHint(const std::string& path);
  std::string NotFoundMessage(const std::string& path);
  // Where the object's middle is on the screen, when it is on it.
  std::optional<glm::vec2> ScreenPoint(engine::SceneObject& object);

  // ---- hands ----

  Outcome Key(engine::Key key, float holdSeconds = 0);
  // An unknown axis is refused before it is touched.
  Outcome Axis(const std::string& name, float value, float seconds);
  void Tap(glm::vec2 point);
  Outcome Tap(engine::SceneObject& object);
  // A button is pressed, a toggle switched; either must be shown and interactable.
  Outcome Click(const std::string& path);
  // Out of range is refused unless `clamp`.
  Outcome SetSlider(const std::string& path, float value, bool clamp = false);
  void Drag(glm::vec2 from, glm::vec2 to, float seconds);
  // From the object's middle on the screen.
  Outcome Drag(engine::SceneObject& from, glm::vec2 to, float seconds);
  // One finger held down across actions, so that checks can stand in the
  // middle of a drag: down (one frame), moved (over `seconds`, one frame at
  // the least), and lifted or cancelled by the system (two frames each).
  // Refused while a finger is down, or while none is.
  Outcome Press(glm::vec2 point);
  Outcome Press(engine::SceneObject& object);
  Outcome Move(glm::vec2 to, float seconds);
  Outcome Release();
  Outcome Cancel();
  std::optional<glm::vec2> heldAt() const { return held_ ? std::optional<glm::vec2>(heldAt_) : std::nullopt; }
  // Two fingers 200 px apart about the centre, ending 200 + spread apart.
  Outcome Pinch(glm::vec2 centre, float spread, float seconds);
  // The mouse over the point, then the wheel turned by notches (up positive).
  void Wheel(glm::vec2 point, float notches);

  // ---- where the player is ----

  // The scene's placement: its first-person player or its overhead camera.
  Placement* placement(std::string* why = nullptr);
  Outcome Look(glm::vec3 point);
  Outcome Look(engine::SceneObject& object);
  Outcome Goto(engine::SceneObject& object, float settleSeconds = 0.5f,
               std::optional<float> standOff = std::nullopt);
  Outcome Goto(glm::vec3 point, std::optional<float> yaw, std::optional<float> pitch, float settleSeconds);

 private:
  std::unique_ptr<engine::HeadlessWorld> world_;
  FrameView* view_;
  long long frames_ = 0;
  long long limit_ = 0;
  std::unique_ptr<Placement> placement_;
  std::optional<int> held_;  // the finger a press put down
  glm::vec2 heldAt_{0.0f};
  State state_;
  bool stateFresh_ = false;
  int stateFrame_ = -1;
  const engine::Scene* stateScene_ = nullptr;
};

}  // namespace app::scenario
