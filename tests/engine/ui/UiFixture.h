/*
 * Gives UI tests a world with a root canvas, scripted input and laid-out rectangles.
 */
#pragma once
// A headless world with one canvas over a 1280 x 720 screen.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "tests/support/TestWorld.h"

namespace engine::ui {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : canvas(CreateCanvas(world.scene(), "HUD")) { Screen::SetSize(1280, 720); }
  // The screen size is set through a static call, so it is put back here for the next test.
  ~UiFixture() override { Screen::SetSize(1280, 720); }

  UiSystem& ui() { return UiSystem::Get(); }
  ScriptedInput& script() { return *world.runtime().Get<Input>().scripted(); }
  Transform& root() { return canvas.transform(); }
  static Rect RectOf(Component& c) { return c.GetComponent<Widget>()->rect(); }

  // Declared before canvas, because the constructor builds canvas from world.scene().
  testing::TestWorld world;
  Canvas& canvas;
};

}  // namespace engine::ui
