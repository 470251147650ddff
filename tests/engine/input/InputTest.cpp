/*
 * Drives the input layer through a test world: a test queues scripted actions, or installs a
 * backend holding raw events, steps the world, and then reads the outcome through Input's static
 * queries. Queued actions take effect in a later step, so the script must be filled before the
 * step that is meant to show them. Began, Ended, button edges and scroll describe a single frame
 * and are checked right after the step that produces them. The later tests switch between mouse
 * and touch reporting and register pointer consumers and watchers, which see presses alongside
 * those queries.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;
using Kind = InputEvent::Kind;

// GoogleTest builds a new fixture for each test, so every test starts with its own TestWorld.
class InputTest : public ::testing::Test {
 protected:
  Input& input() { return world.runtime().Get<Input>(); }
  // Dereferences the result of scripted() unchecked, so call it only while a scripted backend is
  // installed. The test that swaps in FrameBackend does not use it.
  ScriptedInput& script() { return *input().scripted(); }

  TestWorld world;
};

// Feeds exactly the events given for each frame, for cases a script cannot
// produce (a press and release arriving in the same frame).
class FrameBackend : public InputBackend {
 public:
  // One inner list per poll, with its events in arrival order. Fill it before ownership of the
  // backend moves to Input.
  std::vector<std::vector<InputEvent>> frames;
  // Poll number n, counted from zero, replaces the whole output with frames[n]. Past the last list
  // it leaves the output as it was handed in, and the counter still advances.
  void Poll(float, std::vector<InputEvent>& out) override {
    if (next < frames.size()) out = frames[next];
    ++next;
  }
  size_t next = 0;
};

TEST_F(InputTest, TapBeginsThenEndsOnTheNextFrame) {
  script().Tap({300, 200});
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, glm::vec2(300, 200));
  ASSERT_EQ(Input::pointerDowns().size(), 1u);

  // A tap is down for one frame, so the second step already ends it. The ended touch is still
  // listed for that frame and is gone only after the third step.
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(300, 200));
  EXPECT_TRUE(Input::pointerDowns().empty());

  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(script().isIdle());
}

TEST_F(InputTest, DragOf25PixelsIsReportedWithThatMovement) {
  script().Drag({100, 400}, {125, 400}, 0.25f);
  glm::vec2 began{0}, ended{0}, summed{0};
  std::vector<TouchPhase> phases;
  // The drag lasts 0.25 s, about 15 frames of 1/60 s, so 40 steps leave ample room for it to
  // finish. Frames without a touch are skipped.
  for (int i = 0; i < 40; ++i) {
    world.Step();
    if (Input::touchCount() == 0) continue;
    Touch t = Input::GetTouch(0);
    phases.push_back(t.phase);
    // The per-frame movements must add up to the full 25 pixels. A delta lost or counted twice
    // would show here even when the first and last positions are right.
    summed += t.deltaPosition;
    if (t.phase == TouchPhase::Began) began = t.position;
    if (t.phase == TouchPhase::Ended) {
      ended = t.position;
      EXPECT_EQ(t.startPosition, began);
    }
  }
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases.front(), TouchPhase::Began);
  EXPECT_EQ(phases[1], TouchPhase::Moved);
  EXPECT_EQ(phases.back(), TouchPhase::Ended);
  EXPECT_FLOAT_EQ(glm::distance(began, ended), 25.0f);
  EXPECT_FLOAT_EQ(summed.x, 25.0f);
}

TEST_F(InputTest, FingerHeldStillIsStationaryAndCancelIsReported) {
  int id = script().BeginTouch({50, 50});
  // The first step begins the touch; the second brings no movement, which is what makes it
  // Stationary.
  world.Step(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0));

  script().MoveTouch(id, {60, 45});
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // From (50, 50) to (60, 45) is a movement of (10, -5).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -5));

  script().CancelTouch(id);
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PinchMovesTwoFingersWhoseDeltasGiveTheSpreadChange) {
  script().Pinch({640, 360}, 300, 100, 0.2f);
  world.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  float total = 0;
  for (int i = 0; i < 20 && Input::touchCount() == 2; ++i) {
    world.Step();
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    float now = glm::distance(a.position, b.position);
    // Subtracting each finger's delta recovers its place in the previous frame, so the distance
    // change comes from one frame's data alone. Summed over the gesture the changes telescope to
    // 100 - 300 = -200.
    float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    total += now - before;
    // Leaves only after the final delta has been added. The loop tests the touch count before
    // stepping, so another pass would step first and then read fingers that are already gone.
    if (a.phase == TouchPhase::Ended) break;
  }
  EXPECT_NEAR(total, -200.0f, 1e-3);
}

TEST_F(InputTest, KeysGoDownOnceStayHeldAndComeUp) {
  script().PressKey(Key::E, 0.1f);
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::E));
  EXPECT_TRUE(Input::GetKey(Key::E));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_FALSE(Input::GetKeyDown(Key::Q));
  world.Step();
  EXPECT_FALSE(Input::GetKeyDown(Key::E));
  EXPECT_TRUE(Input::GetKey(Key::E));
  // At 1/60 s a frame, 0.1 s is six frames: the two steps above plus these four. The seventh step
  // reports the release.
  world.Step(4);  // held through 0.1 s of frames after the press
  EXPECT_TRUE(Input::GetKey(Key::E));
  world.Step();
  EXPECT_FALSE(Input::GetKey(Key::E));
  EXPECT_TRUE(Input::GetKeyUp(Key::E));
  world.Step();
  EXPECT_FALSE(Input::GetKeyUp(Key::E));
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameAreSeenOverTwoFrames) {
  auto backend = std::make_unique<FrameBackend>();
  int e = static_cast<int>(Key::E);
  // All eight events arrive in the first poll. The two empty lists give the postponed releases,
  // and then the cleared state, a frame each.
  backend->frames = {{{Kind::KeyDown, e},
                      {Kind::KeyUp, e},
                      {Kind::MouseMove, 0, {5, 6}},
                      {Kind::MouseDown, 0},
                      {Kind::MouseUp, 0},
                      {Kind::TouchDown, 3, {10, 10}},
                      {Kind::TouchMove, 3, {30, 10}},
                      {Kind::TouchUp, 3}},
                     {},
                     {}};
  input().SetBackend(std::move(backend));

  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::E));
  EXPECT_FALSE(Input::GetKeyUp(Key::E));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The touch begins where it went down, although the move to (30, 10) came in the same poll. That
  // move is held back and appears with the release as a delta of (20, 0).
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 10));

  world.Step();
  EXPECT_FALSE(Input::GetKeyDown(Key::E));
  EXPECT_TRUE(Input::GetKeyUp(Key::E));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(30, 10));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));

  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MovementAxesFollowWasdAndArrows) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  // Opposite keys cancel to 0, and W with D gives the full (1, 1), so a diagonal is not
  // normalised.
  const Case cases[] = {
      {{Key::W}, 0, 1},         {{Key::UpArrow}, 0, 1},         {{Key::S}, 0, -1},
      {{Key::D}, 1, 0},         {{Key::LeftArrow}, -1, 0},      {{Key::W, Key::D}, 1, 1},
      {{Key::W, Key::S}, 0, 0}, {{Key::W, Key::UpArrow}, 0, 1},  // two keys for one direction still read 1
  };
  for (const Case& c : cases) {
    for (Key k : c.held) script().PressKey(k, 0.05f);
    world.Step();
    SCOPED_TRACE(KeyName(c.held.front()));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical);
    // The keys are held for 0.05 s; advancing 0.2 s releases them so they cannot add to the next
    // case.
    world.Advance(0.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
  }
}

TEST_F(InputTest, ScriptedAxesLastTheirTimeAndMovementIsClamped) {
  // 2.5 is deliberately above 1: this axis must come through whole, while the movement axis below
  // is limited to 1.
  script().SetAxis("Mouse X", 2.5f, 0.5f);
  script().SetAxis("Horizontal", 0.8f, 0.5f);
  script().PressKey(Key::D, 0.5f);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis(Axis::Horizontal), 1.0f);  // 0.8 + key, clamped
  // Starts at 1 because one step has already been taken. The limit of 100 keeps an axis that never
  // returns to zero from hanging the test.
  int frames = 1;
  while (Input::GetAxis("Mouse X") != 0.0f && frames < 100) {
    world.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 31);  // 30 frames of 1/60 s, then zero
}

TEST_F(InputTest, UnknownAxisWarnsOnceAndReadsZero) {
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(world.log().Count("Input axis \"Jump\" is not defined"), 1);
  script().SetAxis("Jump", 1.0f);
  EXPECT_TRUE(world.log().ContainsSubstring("scripted value ignored"));
  // An index out of range yields a touch with fingerId 0, which is also the id of a real first
  // finger, so the id alone does not tell whether a touch exists.
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
  EXPECT_TRUE(world.log().ContainsSubstring("Touch index 3 is out of range"));
}

TEST_F(InputTest, MouseButtonsPositionAndScrollWithMouseAsTouchOff) {
  input().isMouseAsTouch = false;
  script().ClickMouse({400, 300}, 1);
  script().Scroll(-2);
  world.Step();
  EXPECT_EQ(Input::mousePosition(), glm::vec2(400, 300));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, -2));
  EXPECT_EQ(Input::touchCount(), 0);  // with mouse as touch off the wheel is no pinch
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  // Scroll belongs to the frame it arrived in and reads zero on the next one.
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0));
}

TEST_F(InputTest, RelativeMotionFeedsLookAxesOnlyWhileCaptured) {
  script().MoveMouseBy({30, 10});
  world.Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

  input().SetPointerCaptured(true);
  script().MoveMouseBy({30, 10});
  world.Step();
  // Thirty pixels read as 3.0, a tenth of the distance, and ten pixels down as -1.0, with the sign
  // turned round.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);  // moving down looks down
  world.Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

// Counts presses the way the counter and the card reveal do: a beginning
// touch and a primary mouse press alike.
struct PressCounter {
  int presses = 0;
  // Call once after each step. Began and the button press hold for the whole frame, so a second
  // call would count the same press again.
  void Frame() {
    for (const Touch& t : Input::touches())
      if (t.phase == TouchPhase::Began) ++presses;
    if (Input::GetMouseButtonDown(0)) ++presses;
  }
};

TEST_F(InputTest, OnePressReachesTheGameOnce) {
  for (bool mouseAsTouch : {false, true}) {
    SCOPED_TRACE(mouseAsTouch);
    input().isMouseAsTouch = mouseAsTouch;
    PressCounter counter;
    script().ClickMouse({200, 100});
    // Four steps cover the press and its release and would also catch a second report arriving a
    // frame late.
    for (int i = 0; i < 4; ++i) {
      world.Step();
      counter.Frame();
    }
    EXPECT_EQ(counter.presses, 1);
  }
}

TEST_F(InputTest, MouseAsTouchDrivesTouchOnlyCode) {
  input().isMouseAsTouch = true;
  script().MoveMouse({100, 100});
  script().PressMouse(0);
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Touch::kMouseFingerId);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The press has become a touch, so the mouse button query must not show it as well.
  EXPECT_FALSE(Input::GetMouseButton(0));

  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  script().MoveMouse({140, 90});
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(40, -10));
  script().ReleaseMouse(0);
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);

  // A wheel notch up reads as two fingers spreading apart.
  script().Scroll(1);
  world.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  // Compares the finger distance now with that of the previous frame, rebuilt from the deltas. One
  // notch must widen it by exactly kPinchPixelsPerNotch, and the pair is gone after one more step.
  float spread = glm::distance(a.position, b.position) -
                 glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
  EXPECT_FLOAT_EQ(spread, Input::kPinchPixelsPerNotch);
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RealFingersWinOverTheMouse) {
  input().isMouseAsTouch = true;
  script().BeginTouch({10, 10});
  // The finger has to be down before the mouse is clicked, so that the click meets a touch already
  // in progress.
  world.Step();
  script().ClickMouse({500, 500});
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // not turned into a touch
}

TEST_F(InputTest, ClaimedPressesAreHiddenFromTheWorld) {
  std::vector<PointerPhase> seen;
  // A widget covering the left 100 pixels.
  int id = input().AddPointerConsumer([&](const PointerEvent& e) {
    // Only the Down event is tested against the edge at x = 100. The drag that starts at 50 ends
    // at 300, and its later events must still be claimed out there.
    if (e.phase == PointerPhase::Down && e.position.x >= 100) return false;
    seen.push_back(e.phase);
    return true;
  });
  script().Drag({50, 50}, {300, 50}, 0.05f);  // starts on the widget
  script().Tap({500, 50});                    // misses it
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(500, 50));
  EXPECT_EQ(Input::pointerDowns(), std::vector<glm::vec2>{glm::vec2(500, 50)});
  world.Advance(0.2f);
  EXPECT_EQ(seen.front(), PointerPhase::Down);
  EXPECT_EQ(seen.back(), PointerPhase::Up);  // the owner sees the drag to its end

  input().isMouseAsTouch = false;  // the left button as a pointer of its own
  script().ClickMouse({20, 20});
  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::pointerDowns().empty());
  world.Step();
  // The release of a claimed press is hidden too, so the world never sees an up without its down.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // With the consumer gone, the same click at (20, 20) reaches the world.
  input().RemovePointerConsumer(id);
  script().ClickMouse({20, 20});
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// A watcher sees each press to its release, whether a consumer claimed it or
// the world got it, and takes nothing from either.
TEST_F(InputTest, AWatcherSeesEveryPressAndReleaseWhoeverTakesIt) {
  std::vector<PointerPhase> watched, claimed;
  const int watch = input().AddPointerWatcher([&](const PointerEvent& e) {
    // Moves are left out so that the expected list does not depend on how many of them a tap
    // produces.
    if (e.phase != PointerPhase::Move) watched.push_back(e.phase);
  });
  input().AddPointerConsumer([&](const PointerEvent& e) {
    if (e.phase == PointerPhase::Down && e.position.x >= 100) return false;
    claimed.push_back(e.phase);
    return true;
  });
  script().Tap({50, 50});  // on the widget
  world.Advance(0.1f);
  script().Tap({500, 50});  // in the world
  world.Step();
  EXPECT_EQ(Input::pointerDowns(), std::vector<glm::vec2>{glm::vec2(500, 50)});
  world.Advance(0.1f);
  // The first pair belongs to the tap the consumer claimed, the second to the one left to the
  // world. The consumer itself records only the first pair.
  const std::vector<PointerPhase> twice = {PointerPhase::Down, PointerPhase::Up, PointerPhase::Down,
                                           PointerPhase::Up};
  EXPECT_EQ(watched, twice);
  EXPECT_EQ(claimed, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up}));
  input().RemovePointerWatcher(watch);
  script().Tap({500, 50});
  world.Advance(0.1f);
  // Still four entries after a third tap, so a removed watcher is no longer called.
  EXPECT_EQ(watched.size(), 4u);
}

}  // namespace
}  // namespace engine
