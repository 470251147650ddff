/*
 * Plays scripted touches and keys into a headless world and checks what game code then reads. A
 * gesture is queued on ScriptedInput, world.Step() turns it into a frame, and the result is read
 * from both TouchControls and Input. Input's axes include the joystick, but its key queries leave
 * the on-screen buttons out. A touch taken by the joystick or a button is missing from
 * Input::touchCount(), while a tap on a hidden one is counted. The screen size is static state
 * shared by the tests, so SetUp sets it before the layout is queried.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    // The offset runs from the corner to the button's centre, in units of a 1920x1080 screen. At
    // 1280x720 the scale is 2/3, so the centre lands near (1146.7, 586.7).
    controls().AddButton("Interact", Key::F, {Anchor::BottomRight, {200, 200}, {160, 120}});
  }
  TouchControls& controls() { return world.runtime().Get<TouchControls>(); }
  ScriptedInput& script() { return *world.runtime().Get<Input>().scripted(); }
  // Asks the current layout instead of fixing pixels, so taps follow the screen size. It also
  // works for a hidden button, which still has a rectangle.
  glm::vec2 ButtonCentre(const std::string& name) {
    glm::vec4 r = controls().ButtonScreenRect(name);
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  }

  TestWorld world;
};

TEST_F(TouchControlsTest, JoystickFeedsMovementAxesAndKeepsItsFingerFromTheWorld) {
  glm::vec2 c = controls().JoystickScreenCentre();
  float r = controls().JoystickScreenRadius();
  int finger = script().BeginTouch(c);
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::pointerDowns().empty());

  struct Case {
    glm::vec2 offset;  // in joystick radii, screen directions (y down)
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{0, -1}, 0, 1},  // pushed up: forward
      {{0, 0.5f}, 0, -0.5f},
      {{1, 0}, 1, 0},
      {{-3, 0}, -1, 0},  // beyond the rim: full deflection, no more
  };
  // One finger stays down through all the cases, so each offset counts from the stick's centre and
  // not from the last position. Half a radius down gives exactly -0.5: the response is linear.
  for (const Case& k : cases) {
    script().MoveTouch(finger, c + k.offset * r);
    world.Step();
    EXPECT_NEAR(TouchControls::GetAxis("Horizontal"), k.horizontal, 1e-4);
    EXPECT_NEAR(TouchControls::GetAxis("Vertical"), k.vertical, 1e-4);
    EXPECT_NEAR(Input::GetAxis("Vertical"), k.vertical, 1e-4);
  }
  script().EndTouch(finger);
  world.Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(controls().joystickValue(), glm::vec2(0));
}

TEST_F(TouchControlsTest, HiddenJoystickStopsWalkingEvenFromTheKeyboard) {
  glm::vec2 c = controls().JoystickScreenCentre();
  float r = controls().JoystickScreenRadius();
  int finger = script().BeginTouch(c);
  world.Step();
  script().MoveTouch(finger, c + glm::vec2(0, -r));
  world.Step();
  ASSERT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), 1.0f);

  controls().SetJoystickVisible(false);
  // Held for half a second so that W is still down when the joystick is shown again at the end of
  // the test.
  script().PressKey(Key::W, 0.5f);
  world.Step();
  EXPECT_EQ(TouchControls::GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(TouchControls::GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);  // the key alone, the stick let go

  // Presses on a hidden joystick reach the world.
  script().EndTouch(finger);
  script().Tap(c);
  world.Step();
  EXPECT_EQ(Input::touchCount(), 1);

  controls().SetJoystickVisible(true);
  // No finger is on the stick now, so the 1 comes from the held W key: the visible joystick lets
  // the keyboard through again.
  world.Step();
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Vertical"), 1.0f);
}

TEST_F(TouchControlsTest, ButtonsPressVirtualKeysOncePerPress) {
  script().Tap(ButtonCentre("Interact"));
  world.Step();
  EXPECT_TRUE(TouchControls::GetKeyDown(Key::F));
  EXPECT_TRUE(TouchControls::GetKey(Key::F));
  EXPECT_FALSE(Input::GetKeyDown(Key::F));  // the keyboard did not press it
  EXPECT_EQ(Input::touchCount(), 0);
  // The second frame checks only that the press is not reported twice; the release is checked a
  // frame later.
  world.Step();
  EXPECT_FALSE(TouchControls::GetKeyDown(Key::F));
  world.Step();
  EXPECT_FALSE(TouchControls::GetKey(Key::F));

  // The keyboard's own key counts as well.
  script().PressKey(Key::F);
  world.Step();
  EXPECT_TRUE(TouchControls::GetKeyDown(Key::F));
}

TEST_F(TouchControlsTest, HiddenButtonLetsTheTapThroughAndUnknownNamesWarn) {
  controls().SetButtonVisible("Interact", false);
  script().Tap(ButtonCentre("Interact"));
  world.Step();
  EXPECT_FALSE(TouchControls::GetKeyDown(Key::F));
  EXPECT_EQ(Input::touchCount(), 1);

  // An unknown name logs a warning and creates no button, so the query below still answers false.
  controls().SetButtonVisible("Jump", true);
  EXPECT_TRUE(world.log().Contains("Touch button \"Jump\" does not exist"));
  EXPECT_FALSE(controls().isButtonVisible("Jump"));
}

TEST_F(TouchControlsTest, VirtualKeyPressedDuringTheFrameCountsOnTheNext) {
  controls().PressVirtualKey(Key::Escape);
  EXPECT_FALSE(TouchControls::GetKeyDown(Key::Escape));
  world.Step();
  EXPECT_TRUE(TouchControls::GetKeyDown(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));  // read from the keyboard: not pressed
  world.Step();
  EXPECT_FALSE(TouchControls::GetKeyDown(Key::Escape));
}

TEST_F(TouchControlsTest, DragOnTheRightHalfLooksAndTheLeftHalfDoesNot) {
  // A drag of zero duration may spread over several frames, so the axis is summed over four of
  // them.
  script().Drag({900, 300}, {950, 280}, 0.0f);
  float lookX = 0, lookY = 0;
  for (int i = 0; i < 4; ++i) {
    world.Step();
    lookX += Input::GetAxis("Mouse X");
    lookY += Input::GetAxis("Mouse Y");
  }
  // Look is measured in 1080-high units: 50 pixels at 720 are 50 / (2/3) = 75 units, times
  // lookScale.
  float scale = 720.0f / 1080.0f;
  EXPECT_NEAR(lookX, 50 / scale * controls().lookScale, 1e-3);
  EXPECT_NEAR(lookY, 20 / scale * controls().lookScale, 1e-3);  // moving up looks up

  // Both ends lie left of the middle, x = 640.
  script().Drag({500, 100}, {560, 100}, 0.0f);
  lookX = 0;
  for (int i = 0; i < 4; ++i) {
    world.Step();
    lookX += Input::GetAxis("Mouse X");
  }
  EXPECT_EQ(lookX, 0.0f);

  controls().SetLookAreaVisible(false);
  script().Drag({900, 300}, {950, 300}, 0.0f);
  lookX = 0;
  for (int i = 0; i < 4; ++i) {
    world.Step();
    lookX += Input::GetAxis("Mouse X");
  }
  EXPECT_EQ(lookX, 0.0f);
}

TEST_F(TouchControlsTest, LayoutScalesWithTheScreenAndDrawsOnlyVisibleParts) {
  Screen::SetSize(1920, 1080);
  EXPECT_EQ(controls().JoystickScreenCentre(), glm::vec2(260, 1080 - 260));
  EXPECT_EQ(controls().ButtonScreenRect("Interact"), glm::vec4(1920 - 200 - 80, 1080 - 200 - 60, 160, 120));
  Screen::SetSize(960, 540);
  EXPECT_EQ(controls().JoystickScreenCentre(), glm::vec2(130, 540 - 130));

  // Two lists, because Draw is expected to leave one command in the second, not add to the first
  // three.
  engine::DrawList all, some;
  controls().Draw(all);
  EXPECT_EQ(all.commands.size(), 3u);  // base, knob, one button
  for (auto& cmd : all.commands) EXPECT_EQ(cmd.vertices.size() % 3, 0u);
  controls().SetJoystickVisible(false);
  controls().Draw(some);
  EXPECT_EQ(some.commands.size(), 1u);
  // Puts the shared size back for whatever runs next in this process.
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace engine
