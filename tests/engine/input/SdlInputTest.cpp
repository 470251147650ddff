/*
 * Feeds hand-made SDL events to the SDL backend and checks what game code then reads from Input.
 * The fixture installs the backend in a test world, its helpers build one event each, and
 * world.Step() has to follow before the result is read. The tests cover a press that SDL reports
 * both as touch and as mouse, keys that repeat or are cut off by a loss of focus, and the mapping
 * from scancodes to keys.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/SdlInput.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// SDL events as a desktop or a touch screen delivers them, fed to the backend
// without a window.
struct SdlInputTest : ::testing::Test {
  TestWorld world;
  // Borrowed: SetUp moves the backend into the world's Input through a unique_ptr, so this pointer
  // must not be deleted or used after the world is gone.
  SdlInput* sdl = nullptr;

  void SetUp() override {
    // With this size the finger position (0.2, 0.4) becomes (0.2 * 1000, 0.4 * 500) = (200, 200),
    // the very point the mouse events use, so both reports of a press agree on the place.
    Screen::SetSize(1000, 500);
    sdl = static_cast<SdlInput*>(&world.runtime().Get<Input>().SetBackend(std::make_unique<SdlInput>()));
  }

  void Finger(Uint32 type, SDL_TouchID device, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    // One fixed id lets the later finger-up match the finger-down; only the device tells a real
    // touch from one SDL made out of the mouse.
    e.tfinger.fingerId = 42;
    e.tfinger.x = x;
    e.tfinger.y = y;
    sdl->HandleEvent(e);
  }
  void Button(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    sdl->HandleEvent(e);
  }
  void KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    sdl->HandleEvent(e);
  }

  // Presses seen by code that reads touches and the mouse alike.
  int CountPresses(int frames) {
    // Each frame is stepped before it is read, so events sent just before the call show in the
    // first one. Touches and the mouse add to one sum: a press let through both ways would count
    // 2.
    int presses = 0;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) ++presses;
      if (Input::GetMouseButtonDown(0)) ++presses;
    }
    return presses;
  }
};

TEST_F(SdlInputTest, OnePhysicalPressIsOnePressWhicheverWaySdlReportsIt) {
  struct Case {
    const char* label;
    bool fromTouchScreen;  // else a mouse click that SDL also turns into a touch
    bool mouseAsTouch;
  };
  const Case cases[] = {
      {"touch, mouse copy dropped", true, false},
      {"touch, mouse as touch on", true, true},
      {"click, touch copy dropped", false, false},
      {"click, mouse as touch on", false, true},
  };
  // The cases share one world, so each must end with its press released and no touch left, or the
  // next would start with a finger down.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Input::Current().isMouseAsTouch = c.mouseAsTouch;
    if (c.fromTouchScreen) {
      Finger(SDL_FINGERDOWN, 1, 0.2f, 0.4f);
      Button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 200, 200);
    } else {
      Button(SDL_MOUSEBUTTONDOWN, 0, 200, 200);
      Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.2f, 0.4f);
    }
    // One frame runs before the release so that the touch can be looked at while it is still down.
    int presses = CountPresses(1);
    if (c.fromTouchScreen) {
      ASSERT_EQ(Input::touchCount(), 1);
      EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 200));  // normalised times the window
      Finger(SDL_FINGERUP, 1, 0.2f, 0.4f);
      Button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 200, 200);
    } else {
      Button(SDL_MOUSEBUTTONUP, 0, 200, 200);
      Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0.2f, 0.4f);
    }
    // Three more frames after the release catch a press that comes late or is reported again on
    // the way up; the total must still be 1.
    presses += CountPresses(3);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

TEST_F(SdlInputTest, KeysByPositionIgnoringRepeatsAndReleasedOnFocusLoss) {
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, true);  // held: the repeat is no new press
  world.Step();
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));

  // No SDL_KEYUP follows for W: the lost focus alone has to release it, or the key would stay held
  // and the axis would stay at 1.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl->HandleEvent(focus);
  world.Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// The main row and the number pad key the same digits, point, backspace and Enter.
TEST_F(SdlInputTest, TheNumberPadKeysWhatTheMainRowKeys) {
  const std::pair<SDL_Scancode, Key> cases[] = {
      {SDL_SCANCODE_LEFT, Key::LeftArrow},
      {SDL_SCANCODE_0, Key::Alpha0},
      {SDL_SCANCODE_1, Key::Alpha1},
      {SDL_SCANCODE_9, Key::Alpha9},
      {SDL_SCANCODE_KP_0, Key::Alpha0},
      {SDL_SCANCODE_KP_1, Key::Alpha1},
      {SDL_SCANCODE_KP_5, Key::Alpha5},
      {SDL_SCANCODE_KP_9, Key::Alpha9},
      {SDL_SCANCODE_PERIOD, Key::Period},
      {SDL_SCANCODE_KP_PERIOD, Key::Period},
      {SDL_SCANCODE_BACKSPACE, Key::Backspace},
      {SDL_SCANCODE_KP_BACKSPACE, Key::Backspace},
      {SDL_SCANCODE_RETURN, Key::Return},
      {SDL_SCANCODE_KP_ENTER, Key::Return},
      {SDL_SCANCODE_KP_PLUS, Key::None},
      {SDL_SCANCODE_KP_MULTIPLY, Key::None},
  };
  // The scancode's name is printed on a mismatch, since the loop gives no other hint which pair
  // failed. Number-pad plus and multiply are in the table to show that keys without a counterpart
  // give Key::None.
  for (auto [code, key] : cases) EXPECT_EQ(SdlInput::KeyFromScancode(code), key) << SDL_GetScancodeName(code);
  // A pressed number-pad key reads as its digit.
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_7);
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Alpha7));
  KeyEvent(SDL_KEYUP, SDL_SCANCODE_KP_7);
  world.Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::Alpha7));
}

}  // namespace
}  // namespace engine
