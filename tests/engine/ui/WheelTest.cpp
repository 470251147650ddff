// The mouse wheel reaches one reader: the UI over a widget, else the world as
// a pinch (mouse as touch, no finger down) or as the wheel.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

enum class Held { Nothing, Finger, LeftButton };

struct WheelCase {
  const char* name;
  bool mouseAsTouch;
  glm::vec2 pointer;  // (640, 360) is over the scroll view
  Held held;
  // What the world reads of one notch down.
  float scroll;  // mouseScrollDelta().y
  bool pinch;    // the two wheel fingers
  int touches;   // touchCount()
  bool viewScrolls;
};

class WheelTest : public UiFixture, public ::testing::WithParamInterface<WheelCase> {
 protected:
  // A 400 x 300 view at (440, 210) over a 400 x 1000 content.
  WheelTest() : view(CreateScrollView(root(), "List", {400, 300})) {
    CreateImage(view.content->transform(), "Tall", {1, 1, 1, 1}, {400, 1000});
    view.content->SetSize({400, 1000});
    ui().Layout();
  }
  ScrollView& view;
};

TEST_P(WheelTest, OneNotchReachesOneReader) {
  const WheelCase& c = GetParam();
  Input& input = world.runtime().Get<Input>();
  input.isMouseAsTouch = c.mouseAsTouch;
  script().MoveMouse(c.pointer);
  if (c.held == Held::Finger) script().BeginTouch({1000, 650});
  if (c.held == Held::LeftButton) script().PressMouse(0);
  world.Step();
  const float top = view.content->rect().y;

  script().Scroll(-1);
  world.Step();
  bool pinch = false;
  for (const Touch& t : Input::touches()) pinch |= t.fingerId == Touch::kMouseFingerId + 1;
  EXPECT_EQ(Input::mouseScrollDelta().y, c.scroll);
  EXPECT_EQ(pinch, c.pinch);
  EXPECT_EQ(Input::touchCount(), c.touches);
  EXPECT_EQ(view.content->rect().y != top, c.viewScrolls);
  // Read either way, the notch zooms once (and not at all when the UI took it).
  const float once = c.viewScrolls ? 0.0f : -Input::kPinchPixelsPerNotch;
  EXPECT_FLOAT_EQ(Input::zoomDelta(), once);
  EXPECT_EQ(ui().pointerConsumedThisFrame(), c.viewScrolls);

  world.Step();
  EXPECT_EQ(Input::mouseScrollDelta().y, 0.0f);
  EXPECT_EQ(Input::zoomDelta(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelTest,
    ::testing::Values(
        WheelCase{"WorldAsTouchIsAPinch", true, {100, 100}, Held::Nothing, 0, true, 2, false},
        WheelCase{
            "WorldIsTheWheelWithoutMouseAsTouch", false, {100, 100}, Held::Nothing, -1, false, 0, false},
        WheelCase{"ScrollViewTakesIt", true, {640, 360}, Held::Nothing, 0, false, 0, true},
        WheelCase{
            "ScrollViewTakesItWithoutMouseAsTouch", false, {640, 360}, Held::Nothing, 0, false, 0, true},
        WheelCase{"FingerDownKeepsTheWheel", true, {100, 100}, Held::Finger, -1, false, 1, false},
        WheelCase{"LeftButtonDownKeepsTheWheel", true, {100, 100}, Held::LeftButton, -1, false, 1, false},
        WheelCase{"ScrollViewTakesItWithAFingerDown", true, {640, 360}, Held::Finger, 0, false, 1, true}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// Two real fingers pinch as the wheel would: zoomDelta reads the spread.
using ZoomTest = UiFixture;

TEST_F(ZoomTest, ReadsATwoFingerPinch) {
  script().Pinch({100, 500}, 100, 160, 0.1f);
  float total = 0;
  for (int i = 0; i < 12; ++i) {
    world.Step();
    total += Input::zoomDelta();
  }
  EXPECT_NEAR(total, 60.0f, 0.5f);
}

}  // namespace
}  // namespace engine::ui
