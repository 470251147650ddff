#pragma once
// Input: touches, mouse, keys and axes of the current frame.
//
//   if (Input::GetKeyDown(Key::E)) ...;            // went down this frame
//   if (Input::touchCount() > 0) {
//     Touch t = Input::GetTouch(0);                // phase, position, movement since last frame
//   }
//   if (Input::GetMouseButtonDown(0)) ... Input::mousePosition();
//   float h = Input::GetAxis("Horizontal");        // also "Vertical", "Mouse X", "Mouse Y"
//
// Positions are window pixels with the origin at the TOP-LEFT corner and y
// pointing down (the UI and the cameras use the same convention).
//
// The Input service polls its backend first thing in the frame (stage Input).
// Backends: ScriptedInput (the default, used by tests) and SdlInput (desktop).
//
// Rules that the game relies on:
// - One physical press reaches the game once. A backend never reports one
//   press both as a touch and as a mouse click; SdlInput drops the mouse
//   events SDL synthesizes from touches and the touches it synthesizes from
//   the mouse.
// - Mouse as touch (isMouseAsTouch, on by default: every world, desktop or
//   headless, reads input as a desktop player gives it): while no real finger
//   is down, the left mouse button is reported as a touch with fingerId
//   Touch::kMouseFingerId (Began on press, Moved or Stationary while held,
//   Ended on release) and NOT as mouse button 0, so code that reads touches
//   and mouse alike still sees it once.
// - The wheel, once. Each notch reaches one reader, in this order:
//   1. the wheel consumers (the UI: over a widget the UI takes the wheel, a
//      scroll view under the pointer scrolls, and the world sees nothing);
//   2. with mouse as touch and no finger down (neither a real one nor the
//      left button), the notch reads as two fingers about the pointer (ids
//      kMouseFingerId + 1 and + 2, phase Moved) spreading (wheel up) or
//      pinching (wheel down) by kPinchPixelsPerNotch pixels, and
//      mouseScrollDelta() reads 0;
//   3. otherwise mouseScrollDelta() carries it.
//   So a reader gets the wheel or the pinch, never both. A top-down camera
//   reads zoomDelta(), which is both kinds in one number.
// - A press and release inside one frame is reported over two frames (down,
//   then up), so that no press is lost.
// - Pointer consumers (the UI, then the touch controls) are offered every new
//   press (touch or left button) before the world; a claimed press and
//   everything after it until release is hidden from touches() and from mouse
//   button 0, so a tap on a button never reaches the world behind it.
// - "Horizontal"/"Vertical" sum the keys (WASD and arrows), scripted values
//   and the touch controls' joystick, clamped to [-1, 1]. "Mouse X"/"Mouse Y"
//   sum relative mouse motion (only while the pointer is captured, times
//   mouseLookScale per pixel; moving up is positive Y), scripted values and
//   the touch controls' look drag. No smoothing.
// - pointerDowns() lists the presses that reached the world this frame, for
//   delivering pointer-down to objects under them.
// Threads: main thread only, like the scene it serves.
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Key.h"

namespace engine {

class Runtime;
class ScriptedInput;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  static constexpr int kMouseFingerId = 100;
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame
  glm::vec2 startPosition{0.0f};  // where it began
};

enum class Axis { Horizontal, Vertical, MouseX, MouseY };
inline constexpr int kAxisCount = 4;
// "Horizontal", "Vertical", "Mouse X", "Mouse Y".
std::optional<Axis> AxisFromName(std::string_view name);
const char* AxisName(Axis axis);

// What a backend reports, in order of arrival.
struct InputEvent {
  enum class Kind {
    TouchDown,    // code: finger id, value: position
    TouchMove,    // code: finger id, value: position
    TouchUp,      // code: finger id (no position: send a TouchMove first)
    TouchCancel,  // code: finger id
    MouseMove,    // value: position
    MouseDown,    // code: button (0 left, 1 right, 2 middle)
    MouseUp,      // code: button
    Scroll,       // value: wheel notches (y up positive)
    MouseMotion,  // value: relative motion in pixels (counts only while captured)
    KeyDown,      // code: Key
    KeyUp,        // code: Key
    AxisValue,    // code: Axis, value.x: value to add this frame
  };
  Kind kind;
  int code = 0;
  glm::vec2 value{0.0f};
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Hands over everything that happened since the last call, in order.
  virtual void Poll(float deltaSeconds, std::vector<InputEvent>& out) = 0;
  // Captured: the cursor is hidden and held, relative motion feeds the look axes.
  virtual void SetPointerCaptured(bool captured) { captured_ = captured; }
  bool isPointerCaptured() const { return captured_; }

 protected:
  bool captured_ = false;
};

enum class PointerPhase { Down, Move, Up, Cancel };
struct PointerEvent {
  int pointerId;  // finger id, or Touch::kMouseFingerId for the left button
  PointerPhase phase;
  glm::vec2 position;
  glm::vec2 delta;
};
// Returns true on Down to claim the pointer; later events of a claimed pointer
// go to its owner only.
using PointerConsumer = std::function<bool(const PointerEvent&)>;
// Sees every pointer event, claimed or not, and takes none.
using PointerWatcher = std::function<void(const PointerEvent&)>;
// Offered every frame's wheel notches (+y up) at the mouse position; true
// takes them from the world.
using WheelConsumer = std::function<bool(glm::vec2 position, glm::vec2 notches)>;

class Input {
 public:
  static constexpr float kPinchPixelsPerNotch = 20.0f;

  explicit Input(Runtime& runtime);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The current runtime's Input (created on first use).
  static Input& Current();

  // Keys, from the keyboard (or the script). The touch controls add their
  // on-screen buttons on top: see TouchControls::GetKeyDown.
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
  static bool anyKeyDown();

  // Mouse: button 0 left, 1 right, 2 middle.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  // Wheel notches this frame that reached the world as the wheel (+y up).
  static glm::vec2 mouseScrollDelta();
  // The zoom of this frame in pixels of finger spread (spreading or wheel up
  // is positive): the change of distance between the two touches when
  // exactly two reach the world, plus kPinchPixelsPerNotch per notch of
  // mouseScrollDelta().y. One notch counts once, whichever way it came.
  static float zoomDelta();

  // Touches that reach the world, in the order they began.
  static int touchCount();
  // A touch by index; an index out of range logs a warning and gives a
  // default touch.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // An unknown axis name logs a warning (once per name) and reads 0.
  static float GetAxis(std::string_view name);
  static float GetAxis(Axis axis);

  static const std::vector<glm::vec2>& pointerDowns();

  // ---- set-up ----
  InputBackend& SetBackend(std::unique_ptr<InputBackend> backend);
  InputBackend& backend() { return *backend_; }
  // The scripted backend, or null when another one is installed.
  ScriptedInput* scripted();

  int AddPointerConsumer(PointerConsumer consumer, int order = 0);
  void RemovePointerConsumer(int id);
  // A watcher is told of every press, move and release of every pointer,
  // whoever owns it, before the consumers are.
  int AddPointerWatcher(PointerWatcher watcher);
  void RemovePointerWatcher(int id);
  int AddWheelConsumer(WheelConsumer consumer, int order = 0);
  void RemoveWheelConsumer(int id);

  // This frame's contribution of the touch controls (reset every frame).
  void SetVirtualAxis(Axis axis, float value);

  void SetPointerCaptured(bool captured);
  bool isPointerCaptured() const;

  bool isMouseAsTouch = true;
  float mouseLookScale = 0.1f;

 private:
  struct Finger {
    Touch touch;
    std::optional<glm::vec2> pendingMove;  // arrived in the frame it began
    std::optional<TouchPhase> pendingEnd;
    int owner = 0;  // consumer id that claimed it, 0 for the world
  };
  struct Edge {
    bool held = false, down = false, up = false, upPending = false;
  };

  void ProcessFrame();
  void FinishLastFrame();
  void Apply(const InputEvent& e);
  Finger* FindFinger(int id);
  void EmulateMouseTouch(bool anyRealFinger);
  void OfferWheel();
  void OfferPointers();
  bool Offer(const PointerEvent& event, int& owner);
  void BuildWorldView();
  float Value(Axis axis) const;

  static Input* CurrentOrNull();

  Runtime& runtime_;
  int hookId_ = 0;
  std::unique_ptr<InputBackend> backend_;
  std::vector<InputEvent> events_;

  std::vector<Finger> fingers_;
  std::array<Edge, kKeyCount> keys_{};
  std::array<Edge, 3> buttons_{};
  glm::vec2 mousePosition_{0.0f}, previousMousePosition_{0.0f};
  glm::vec2 scroll_{0.0f}, relative_{0.0f};
  glm::vec2 worldScroll_{0.0f};  // what is left of scroll_ for mouseScrollDelta()

  // Mouse as touch.
  std::optional<Finger> mouseFinger_;
  std::vector<Finger> pinchFingers_;
  int mouseOwner_ = 0;  // consumer holding the left button, 0 for the world

  struct Consumer {
    int id;
    int order;
    PointerConsumer fn;
  };
  std::vector<Consumer> consumers_;
  struct Wheel {
    int id;
    int order;
    WheelConsumer fn;
  };
  std::vector<Wheel> wheelConsumers_;
  std::vector<std::pair<int, PointerWatcher>> watchers_;
  int lastConsumerId_ = 0;

  std::array<float, kAxisCount> scriptedAxes_{};
  std::array<float, kAxisCount> virtualAxes_{};

  // What the world sees this frame.
  std::vector<Touch> worldTouches_;
  std::array<Edge, 3> worldButtons_{};
  std::vector<glm::vec2> pointerDowns_;
  std::vector<std::string> warnedAxes_;
};

}  // namespace engine
