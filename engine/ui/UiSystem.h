#pragma once
// The UI service of the running world: lays out every canvas, hit-tests
// pointers against the widgets, and builds the DrawList the renderer draws.
//
//   ui::UiSystem& ui = ui::UiSystem::Get();
//   bool taken = ui.HandlePointer(ui::PointerPhase::Down, {640, 360}, 0);  // true: not for the world
//   ui.Click(scene, "HUD/Pause");    // a tap at the centre of that widget
//   renderSystem.AddOverlaySource([&]() -> const engine::DrawList& { return ui.BuildDrawList(); });
//
// Pointers come from the Input service: the UI is its first pointer consumer,
// so a press over a raycast-target graphic (and everything that pointer does
// until it is released) never reaches the world, the touch controls or
// Input::pointerDowns(). pointerConsumedThisFrame() says whether the UI took
// any pointer or wheel event this frame, for world code that reads pointers
// some other way. The UI is also the first wheel consumer: a wheel notch over
// a widget scrolls the scroll view under it, if any, and never reaches the
// world (see Input.h, "The wheel, once"). Mouse hover is read each frame.
//
// Layout runs every frame at the start of the Render stage (before the
// renderer's own hook) and again before each pointer event, so a panel shown
// this frame already takes the next tap. Headless runs never build meshes.
// The topmost raycast-target graphic under a pointer takes it; a pointer that
// went down on the UI stays with the UI until it is released.
// Threads: main thread only, like the scene it serves.
#include <glm/glm.hpp>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Widget;
class PointerTarget;

enum class PointerPhase { Down, Move, Up, Cancel };

// The left mouse button, with the id Input gives it (Touch::kMouseFingerId).
constexpr int kMousePointer = 100;

class UiSystem {
 public:
  explicit UiSystem(Runtime& runtime);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& Get();

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  // Lays out every canvas for the current screen size.
  void Layout();
  // Layout, then the triangles of every visible graphic in drawing order.
  const DrawList& BuildDrawList();
  const DrawList& drawList() const { return drawList_; }
  int visibleGraphicCount() const { return static_cast<int>(items_.size()); }
  // Bumped by every layout; widgets laid out by the latest one carry it.
  uint64_t layoutStamp() const { return layoutStamp_; }

  // One pointer event in window pixels; true when the UI took it.
  bool HandlePointer(PointerPhase phase, glm::vec2 position, int pointerId = kMousePointer);
  // Wheel notches at a position (+y up); true when a widget is under it.
  bool HandleScroll(glm::vec2 position, glm::vec2 notches);
  // Down and up at one spot.
  bool Tap(glm::vec2 position, int pointerId = 0);
  // Taps the centre of the widget at this path (active objects only); false,
  // with a warning, when there is no such shown widget.
  bool Click(Scene& scene, std::string_view path);

  // The topmost raycast-target graphic at a window point, or null.
  Graphic* Raycast(glm::vec2 position);
  bool IsPointerOverUi(glm::vec2 position) { return Raycast(position) != nullptr; }
  // True while this pointer is held after going down on the UI, and for the
  // frame in which the UI took any event of it: the world ignores it then.
  bool IsPointerTaken(int pointerId) const;
  // True when the UI took any pointer or wheel event in the current frame.
  bool pointerConsumedThisFrame() const { return consumedFrame_ == runtime_.frameCount; }

 private:
  struct Item {
    Graphic* graphic;
    Widget* widget;
  };
  struct Pointer {
    Ref<Component> press;
    Ref<Component> drag;
    Ref<Component> hover;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool isDown = false;
    bool isDragging = false;
    bool isEligibleForClick = false;
    int takenFrame = -1;
  };

  void ReadInput();
  void MarkTaken(Pointer& p);
  void LayoutTree(Transform& node, glm::vec2 parentSize, const Affine2& parentToWindow, Rect clip,
                  bool isCanvasRoot);
  void SetHover(Pointer& p, Component* target);
  Component* FindHandler(Graphic* hit, bool (PointerTarget::*wants)() const) const;

  Runtime& runtime_;
  int renderHook_ = 0;
  int inputHook_ = 0;
  int pointerConsumer_ = 0;
  int wheelConsumer_ = 0;
  glm::vec2 lastMousePosition_{-1.0f};
  int consumedFrame_ = -1;
  std::vector<Canvas*> canvases_;
  std::vector<Item> items_;
  DrawList drawList_;
  std::vector<std::vector<DrawVertex>> vertexPool_;
  uint64_t layoutStamp_ = 1;
  std::map<int, Pointer> pointers_;
};

}  // namespace engine::ui
