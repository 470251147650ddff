/*
 * Runs one scene twice, a box in front of the main camera with and without a UI button over the
 * tapped point, and counts how often the box hears of the press. Each case builds its own world,
 * so no widget or count carries over. The tap is scripted between two runs of steps, and the
 * counter is read only after the last.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

struct CountsPresses : Component {
  int presses = 0;
  void OnPointerDown() override { ++presses; }
};

// A box straight ahead of the camera, and a button that may cover it.
TEST(PointerDown, APressReachesTheObjectUnderItUnlessAWidgetTakesIt) {
  struct Case {
    const char* label;
    bool buttonOverCentre;
    int expected;
  };
  for (const Case& c : {Case{"open view", false, 1}, Case{"a button on top", true, 0}}) {
    SCOPED_TRACE(c.label);
    TestWorld world;
    world.runtime().Get<ui::UiSystem>();
    SceneObject& eye = world.scene().CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    SceneObject& box = world.scene().CreateObject("Box");
    box.transform().SetPosition({0, 0, -4});
    box.AddComponent<BoxShape>();
    auto& counter = box.AddComponent<CountsPresses>();
    if (c.buttonOverCentre) {
      auto& canvas = ui::CreateCanvas(world.scene(), "HUD");
      ui::CreateButton(canvas.transform(), "Cover", "Cover", {300, 300});
    }
    world.Step(2);
    Input::Current().scripted()->Tap({640, 360});
    world.Step(3);
    // An exact count also catches a press delivered twice: the open view must give 1 and the
    // covered box 0.
    EXPECT_EQ(counter.presses, c.expected);
  }
}

}  // namespace
}  // namespace engine::testing
