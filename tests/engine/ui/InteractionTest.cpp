#include <gtest/gtest.h>

#include "engine/input/TouchControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

// A 200 x 60 button centred on (640, 360) inside a full-screen panel.
class InteractionTest : public UiFixture {
 protected:
  InteractionTest()
      : panel(CreatePanel(root(), "Menu", {0, 0, 0, 0.5f})),
        button(CreateButton(panel.transform(), "Play", "Play")) {
    button.onClick.AddListener([this] { ++clicks; });
  }

  // One tap, stepped through its down and up frames; true when the world saw the press.
  bool TapReachesWorld(glm::vec2 at) {
    script().Tap(at);
    world.Step();
    bool reached = !Input::pointerDowns().empty();
    EXPECT_EQ(reached, Input::touchCount() == 1);
    EXPECT_EQ(reached, !ui().pointerConsumedThisFrame());
    world.Step();
    return reached;
  }

  Image& panel;
  Button& button;
  int clicks = 0;
};

TEST_F(InteractionTest, TapOnAButtonClicksItAndNeverReachesTheWorld) {
  EXPECT_FALSE(TapReachesWorld({640, 360}));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ui().pointerConsumedThisFrame());  // the release frame too
  world.Step();
  EXPECT_FALSE(ui().pointerConsumedThisFrame());
  EXPECT_FALSE(ui().IsPointerTaken(0));
}

TEST_F(InteractionTest, PanelsBlockTapsAndHiddenOnesLetThemThrough) {
  EXPECT_FALSE(TapReachesWorld({100, 100}));  // on the panel, not on the button
  EXPECT_EQ(clicks, 0);

  panel.object().SetActive(false);
  EXPECT_TRUE(TapReachesWorld({640, 360}));  // a button inside a hidden panel does nothing
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.Press());
  EXPECT_EQ(clicks, 0);

  panel.object().SetActive(true);
  panel.raycastTarget = false;  // a see-through background
  EXPECT_TRUE(TapReachesWorld({100, 100}));
  EXPECT_FALSE(TapReachesWorld({640, 360}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InteractionTest, UiTakesPressesBeforeTheTouchControls) {
  auto& controls = world.runtime().Get<TouchControls>();
  glm::vec2 centre = controls.JoystickScreenCentre();
  auto push = [&] {
    int finger = script().BeginTouch(centre);
    world.Step();
    script().MoveTouch(finger, centre + glm::vec2(controls.JoystickScreenRadius(), 0));
    world.Step();
    float deflection = controls.joystickValue().x;
    script().EndTouch(finger);
    world.Step();
    return deflection;
  };
  EXPECT_EQ(push(), 0.0f);  // the panel lies over the joystick
  panel.object().SetActive(false);
  EXPECT_NEAR(push(), 1.0f, 1e-4f);
}

TEST_F(InteractionTest, TopmostWidgetTakesThePointer) {
  // A later sibling is drawn over the button.
  Image& cover = CreateImage(panel.transform(), "Cover", {1, 1, 1, 1}, {50, 50});
  EXPECT_FALSE(TapReachesWorld({640, 360}));
  EXPECT_EQ(clicks, 0);
  cover.object().SetActive(false);

  // A canvas with a higher sort order is over the whole first one.
  Canvas& popup = CreateCanvas(world.scene(), "Popup", 5);
  Button& ok = CreateButton(popup.transform(), "Ok", "OK");
  int oks = 0;
  ok.onClick.AddListener([&] { ++oks; });
  TapReachesWorld({640, 360});
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(clicks, 0);
  popup.sortOrder = -1;
  TapReachesWorld({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InteractionTest, PressedTintWhileHeldAndNoClickWhenReleasedElsewhere) {
  Image& image = *button.GetComponent<Image>();
  int finger = script().BeginTouch({640, 360});
  world.Step();
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(image.stateTint, button.pressedColor);
  EXPECT_TRUE(ui().IsPointerTaken(finger));
  script().MoveTouch(finger, {100, 100});
  world.Step();
  script().EndTouch(finger);
  world.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(image.stateTint, button.normalColor);
  EXPECT_TRUE(Input::pointerDowns().empty());  // the held pointer stayed with the UI

  button.interactable = false;
  EXPECT_FALSE(TapReachesWorld({640, 360}));  // still takes the tap
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(image.stateTint, button.disabledColor);
  EXPECT_FALSE(button.Press());
}

TEST_F(InteractionTest, MouseClicksAndHoverWork) {
  Image& image = *button.GetComponent<Image>();
  script().MoveMouse({640, 360});
  world.Step();
  EXPECT_TRUE(button.isHighlighted());
  EXPECT_EQ(image.stateTint, button.highlightedColor);
  script().ClickMouse({640, 360});
  world.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));  // hidden from the world
  world.Step();
  EXPECT_EQ(clicks, 1);
  script().MoveMouse({10, 700});
  world.Step();
  EXPECT_FALSE(button.isHighlighted());
}

TEST_F(InteractionTest, ClickByPathTapsTheWidget) {
  EXPECT_TRUE(ui().Click(world.scene(), "HUD/Menu/Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ui().Click(world.scene(), "HUD/Menu/Nothing"));
  EXPECT_TRUE(world.log().Contains("No shown widget at 'HUD/Menu/Nothing' to click."));
  panel.object().SetActive(false);
  EXPECT_FALSE(ui().Click(world.scene(), "HUD/Menu/Play"));
  EXPECT_EQ(clicks, 1);
}

class SliderTest : public UiFixture {
 protected:
  SliderTest() : slider(CreateSlider(root(), "Volume", {436, 36})) {
    slider.onValueChanged.AddListener([this](float v) { events.push_back(v); });
  }
  Slider& slider;
  std::vector<float> events;
};

TEST_F(SliderTest, OnlyThePlayersMovesFireOncePerActualChange) {
  // Ranges and values set from code never reach the change handler, even
  // when the range pulls the value along.
  slider.SetRange(2.0f, 2.6f);
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
  slider.SetValue(2.4f);
  slider.SetRange(1.0f, 1.3f);
  EXPECT_FLOAT_EQ(slider.value(), 1.3f);
  slider.SetMinValue(2.0f);
  slider.SetWholeNumbers(false);
  EXPECT_TRUE(events.empty());

  slider.SetRange(2.0f, 2.6f);
  slider.Slide(2.0f);
  slider.Slide(2.5f);
  slider.Slide(2.5f);
  slider.Slide(9.0f);
  slider.SetValue(2.2f);
  slider.Slide(std::nanf(""));
  EXPECT_EQ(events, (std::vector<float>{2.5f, 2.6f, 2.0f}));
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
  slider.Slide(2.3f);
  EXPECT_NEAR(slider.normalizedValue(), 0.5f, 1e-5f);
}

TEST_F(SliderTest, DraggingAcrossTheRangeFiresOneEventPerChange) {
  slider.SetRange(0, 10);
  slider.SetWholeNumbers(true);
  // The handle's centre runs from x 440 to 840 (the track minus half a handle at each end).
  script().Drag({430, 360}, {850, 360}, 1.0f);
  world.Advance(1.2f);
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  ASSERT_FALSE(events.empty());
  for (size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i], events[i - 1]);
  EXPECT_EQ(events.size(), 10u);  // 1, 2, ... 10: one per step at this speed
  EXPECT_TRUE(Input::pointerDowns().empty());

  // The fill follows the value; the handle sits at it.
  ui().Layout();
  EXPECT_NEAR(Find<Widget>(world.scene(), "HUD/Volume/Fill Area/Fill")->rect().width, 436.0f, 0.01f);
  slider.SetValue(5);
  ui().Layout();
  EXPECT_NEAR(Find<Widget>(world.scene(), "HUD/Volume/Handle Slide Area/Handle")->rect().center().x, 640.0f,
              0.01f);
}

TEST_F(SliderTest, PressJumpsToThePointUnlessNotInteractable) {
  script().Tap({740, 360});
  world.Step(2);
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
  EXPECT_EQ(events.size(), 1u);
  slider.interactable = false;
  script().Tap({440, 360});
  world.Step(2);
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
}

// A 400 x 300 view at (440, 210) over a column of ten 100-high rows with buttons.
class ScrollTest : public UiFixture {
 protected:
  ScrollTest() : view(CreateScrollView(root(), "Cards", {400, 300})) {
    auto& column = view.content->object().AddComponent<VerticalLayoutGroup>();
    column.fitToContent = true;
    column.stretchChildren = true;
    for (int i = 0; i < 10; ++i) {
      Button& b = CreateButton(view.content->transform(), "Row " + std::to_string(i), "Row", {400, 100});
      b.onClick.AddListener([this, i] { clicked.push_back(i); });
    }
    ui().Layout();
  }
  float ContentTop() { return view.content->rect().y; }

  ScrollView& view;
  std::vector<int> clicked;
};

TEST_F(ScrollTest, DragScrollsAndIsKeptWithinTheContent) {
  EXPECT_FLOAT_EQ(ContentTop(), 210);
  script().Drag({640, 450}, {640, 250}, 0.3f);
  world.Advance(0.4f);
  // The content follows the finger once the drag has begun (a few pixels start it).
  EXPECT_GE(ContentTop(), 10.0f - 0.01f);
  EXPECT_LE(ContentTop(), 20.0f);
  EXPECT_TRUE(clicked.empty());  // a drag from a row is not a tap on it

  script().Drag({640, 400}, {640, -5000}, 0.3f);
  world.Advance(0.4f);
  EXPECT_NEAR(ContentTop(), 210 - 700, 0.01f);
  EXPECT_NEAR(view.normalizedPosition().y, 1.0f, 1e-5f);

  script().Drag({640, 250}, {640, 5000}, 0.3f);
  world.Advance(0.4f);
  EXPECT_NEAR(ContentTop(), 210, 0.01f);
  EXPECT_NEAR(view.normalizedPosition().y, 0.0f, 1e-5f);
}

TEST_F(ScrollTest, WheelAndNormalizedPositionAreClamped) {
  script().MoveMouse({640, 360});
  script().Scroll(-2);  // down: the content moves up
  world.Step(2);
  EXPECT_NEAR(ContentTop(), 210 - 2 * view.scrollSensitivity, 0.01f);
  EXPECT_NEAR(view.normalizedPosition().y, 120.0f / 700.0f, 1e-5f);
  script().Scroll(10);
  world.Step(2);
  EXPECT_NEAR(ContentTop(), 210, 0.01f);

  view.SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(ContentTop(), 210 - 350, 0.01f);
  view.SetNormalizedPosition({0, 4});
  EXPECT_NEAR(view.normalizedPosition().y, 1.0f, 1e-5f);
  view.ScrollBy({500, 0});  // vertical only
  EXPECT_NEAR(view.content->rect().x, 440, 0.01f);
}

TEST_F(ScrollTest, PositionSetBeforeTheFirstFrameAndShrinkingContentStayInRange) {
  ScrollView& other = CreateScrollView(root(), "Other", {400, 300});
  other.content->sizeDelta = {0, 1300};
  other.SetNormalizedPosition({0, 1});  // not laid out yet: lays out rather than ignore it
  EXPECT_NEAR(other.normalizedPosition().y, 1.0f, 1e-5f);
  other.object().SetActive(false);

  view.SetNormalizedPosition({0, 1});
  EXPECT_NEAR(ContentTop(), 210 - 700, 0.01f);
  for (int i = 5; i < 10; ++i)
    world.scene().Destroy(*world.scene().Find("HUD/Cards/Content/Row " + std::to_string(i)));
  world.Step(2);
  EXPECT_NEAR(ContentTop(), 210 - 200, 0.01f);  // 500 of rows left in a 300 view: no gap below
}

TEST_F(ScrollTest, RowsOutsideTheViewportAreClippedForTapsAndDrawing) {
  script().Tap({640, 260});
  world.Step(2);
  EXPECT_EQ(clicked, std::vector<int>{0});
  script().Tap({640, 560});  // row 3 lies there, below the view: not hit
  world.Step();
  EXPECT_EQ(Input::pointerDowns().size(), 1u);
  world.Step();
  EXPECT_EQ(clicked, std::vector<int>{0});

  const DrawList& list = ui().BuildDrawList();
  ASSERT_GE(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].clip, glm::vec4(0, 0, 1280, 720));  // the view's own background
  for (size_t i = 1; i < list.commands.size(); ++i)
    EXPECT_EQ(list.commands[i].clip, glm::vec4(440, 210, 400, 300));
}

}  // namespace
}  // namespace engine::ui
