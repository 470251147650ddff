#pragma once
// The on-screen touch-control layer: a joystick for walking (bottom left), a
// look drag area (the right half of the screen) and buttons that press
// virtual keys. Each part can be shown and hidden.
//
//   auto& controls = TouchControls::Current();
//   controls.AddButton("Interact", Key::F, {Anchor::BottomRight, {300, 200}, {160, 120}});
//   controls.SetButtonVisible("Interact", false);
//   controls.SetJoystickVisible(false);              // the player stops walking
//   if (TouchControls::GetKeyDown(Key::F)) ...       // keyboard F or the on-screen button
//   float v = TouchControls::GetAxis("Vertical");    // 0 while the joystick is hidden
//
// Layout is in a reference canvas of 1920 x 1080 scaled uniformly to the
// window (the smaller of the two ratios) and anchored to a corner; positions
// on screen are window pixels, top-left origin, y down.
//
// The joystick and the buttons claim the presses that begin on them (after
// the UI), so those never reach the world. The look drag area claims nothing:
// a finger that began there turns the view by its movement, and a tap there
// still reaches the world.
//
// Movement axes: the joystick feeds "Horizontal"/"Vertical" of Input (right
// and up positive). TouchControls::GetAxis gives the game's movement axes:
// Input's, or 0 on both while the joystick is hidden, keyboard included.
// Look axes: the drag feeds "Mouse X"/"Mouse Y" by lookScale per reference
// pixel of movement.
//
// Virtual keys: a button press is a key press of its key in the frame it
// happens; PressVirtualKey (for UI buttons bound to keys) takes effect in the
// next Input stage, or in this one when called before the touch controls run.
// Threads: main thread only, like the scene it serves.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/DrawList.h"

namespace engine {

class Runtime;

enum class Anchor { TopLeft, TopRight, BottomLeft, BottomRight };

// A rectangle in the reference canvas: its centre measured inward from a
// corner, and its size.
struct ControlRect {
  Anchor anchor = Anchor::BottomRight;
  glm::vec2 centre{0.0f};
  glm::vec2 size{0.0f};
};

class TouchControls {
 public:
  static constexpr float kReferenceWidth = 1920.0f;
  static constexpr float kReferenceHeight = 1080.0f;

  explicit TouchControls(Runtime& runtime);
  ~TouchControls();
  TouchControls(const TouchControls&) = delete;
  TouchControls& operator=(const TouchControls&) = delete;

  static TouchControls& Current();

  // The game's reading of keys: the keyboard or an on-screen button.
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  // The game's movement and look axes (see above).
  static float GetAxis(std::string_view name);

  // ---- set-up ----
  struct Joystick {
    glm::vec2 centre{260.0f, 260.0f};  // from the bottom-left corner
    float radius = 160.0f;             // full deflection
    float knobRadius = 70.0f;
    float grabRadius = 220.0f;  // a press this close takes the joystick
  };
  Joystick joystick;
  float lookScale = 0.1f;

  void SetJoystickVisible(bool visible);
  bool isJoystickVisible() const { return joystickVisible_; }
  void SetLookAreaVisible(bool visible);
  bool isLookAreaVisible() const { return lookVisible_; }

  // A name already in use replaces that button (with a warning).
  void AddButton(const std::string& name, Key key, ControlRect rect, bool visible = true);
  void RemoveButton(const std::string& name);
  // Unknown names log a warning and change nothing.
  void SetButtonVisible(const std::string& name, bool visible);
  bool isButtonVisible(const std::string& name) const;
  bool HasButton(const std::string& name) const;
  // The button's rectangle in window pixels (x, y, width, height); zero when unknown.
  glm::vec4 ButtonScreenRect(const std::string& name) const;
  glm::vec2 JoystickScreenCentre() const;
  float JoystickScreenRadius() const;

  void PressVirtualKey(Key key);

  // Current joystick deflection, unit disc, right and up positive.
  glm::vec2 joystickValue() const { return joystickValue_; }

  // What the layer shows, as plain coloured triangles in window pixels.
  void Draw(engine::DrawList& out) const;

 private:
  struct Button {
    std::string name;
    Key key;
    ControlRect rect;
    bool visible = true;
    int pointer = -1;  // the pointer pressing it
  };

  void ProcessFrame();
  bool OnPointer(const PointerEvent& e);
  float Scale() const;
  glm::vec2 ToScreen(Anchor anchor, glm::vec2 centre) const;
  glm::vec4 ScreenRect(const ControlRect& rect) const;
  Button* FindButton(std::string_view name);
  const Button* FindButton(std::string_view name) const;
  void ReleaseJoystick();
  glm::vec2 Deflection(glm::vec2 screenPoint) const;

  Runtime& runtime_;
  int hookId_ = 0;
  int consumerId_ = 0;
  bool joystickVisible_ = true;
  bool lookVisible_ = true;
  int joystickPointer_ = -1;
  glm::vec2 joystickValue_{0.0f};
  std::vector<Button> buttons_;
  std::vector<int> lookFingers_;
  std::array<bool, kKeyCount> virtualDown_{};
  std::array<bool, kKeyCount> pendingDown_{};
};

}  // namespace engine
