/*
 * Runs the UI's frame: a depth-first walk gives widgets their window transforms and fills items_
 * with their graphics in drawing order. BuildDrawList reads that list forwards to make triangles,
 * and Raycast reads it backwards to find the topmost hit; both run Layout first, so they match the
 * current tree. Pointer events go through HandlePointer, which raycasts, climbs the hit's parents
 * for a component that wants the event, and keeps state per pointer from Down until Up or Cancel.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

// How far a pointer moves (window pixels) before a press turns into a drag.
constexpr float kDragThreshold = 10.0f;

PointerTarget* AsTarget(Component* c) {
  return c ? dynamic_cast<PointerTarget*>(c) : nullptr;
}

// Rects that do not meet give a zero width or height, never a negative one: spans 0 to 100 and 150
// to 200 give x 150 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A nested canvas is laid out within the outer one's tree; starting from it again would list its
// graphics twice.
bool HasCanvasAbove(const Transform& t) {
  for (Transform* p = t.parent(); p; p = p->parent())
    if (p->object().GetComponent<Canvas>()) return true;
  return false;
}

bool IsIdentity(const glm::quat& q) {
  return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

}  // namespace

static_assert(kMousePointer == Touch::kMouseFingerId);

// The hooks and consumers capture this, so the destructor has to remove them.
UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
  // Before the renderer's own hook (order 0), which may then ask for the draw list.
  renderHook_ = runtime.AddStageHook(
      Stage::Render, [this] { Layout(); }, -100);
  // Input polls at order -1000 and offers presses to consumers in order: the
  // UI goes before the touch controls (100).
  Input& input = runtime.Get<Input>();
  pointerConsumer_ = input.AddPointerConsumer(
      [this](const engine::PointerEvent& e) {
        PointerPhase phase = PointerPhase::Cancel;
        switch (e.phase) {
          case engine::PointerPhase::Down:
            phase = PointerPhase::Down;
            break;
          case engine::PointerPhase::Move:
            phase = PointerPhase::Move;
            break;
          case engine::PointerPhase::Up:
            phase = PointerPhase::Up;
            break;
          case engine::PointerPhase::Cancel:
            phase = PointerPhase::Cancel;
            break;
        }
        return HandlePointer(phase, e.position, e.pointerId);
      },
      -100);
  wheelConsumer_ = input.AddWheelConsumer([this](glm::vec2 position, glm::vec2 notches) {
    return !canvases_.empty() && HandleScroll(position, notches);
  });
  inputHook_ = runtime.AddStageHook(
      Stage::Input, [this] { ReadInput(); }, -900);
}

UiSystem::~UiSystem() {
  runtime_.RemoveStageHook(renderHook_);
  runtime_.RemoveStageHook(inputHook_);
  if (Input* input = runtime_.Find<Input>()) {
    input->RemovePointerConsumer(pointerConsumer_);
    input->RemoveWheelConsumer(wheelConsumer_);
  }
}

// Hover: the mouse without a button does not pass through the consumers.
void UiSystem::ReadInput() {
  if (canvases_.empty()) return;
  glm::vec2 mouse = Input::mousePosition();
  if (mouse != lastMousePosition_) {
    lastMousePosition_ = mouse;
    Pointer& p = pointers_[kMousePointer];
    if (!p.isDown) SetHover(p, FindHandler(Raycast(mouse), &PointerTarget::WantsPress));
  }
}

void UiSystem::MarkTaken(Pointer& p) {
  p.takenFrame = runtime_.frameCount;
  consumedFrame_ = runtime_.frameCount;
}

UiSystem& UiSystem::Get() {
  return Runtime::Current().Get<UiSystem>();
}

void UiSystem::Register(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void UiSystem::Layout() {
  // Widgets the walk does not reach keep an older stamp, which tells them apart from those laid
  // out now.
  ++layoutStamp_;
  items_.clear();
  int width = Screen::width(), height = Screen::height();
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && !c->isDestroyed() && !HasCanvasAbove(c->transform())) roots.push_back(c);
  // Stable, so canvases with equal sortOrder keep the order they were registered in.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  for (Canvas* c : roots) {
    float s = c->ScaleFactorFor(width, height);
    // The root works in canvas units: at a factor of 1.5, a 1920 x 1080 window gives it 1280 x
    // 720, and the scale maps that back to pixels.
    LayoutTree(c->transform(), glm::vec2(width, height) / s, Affine2::Scale({s, s}), screen, true);
  }
}

// Parents enter items_ before their children, so children draw over them. An object without a
// Widget hands its parent's size and transform straight on. clip is passed by value, so narrowing
// it here affects this node's descendants only.
void UiSystem::LayoutTree(Transform& node, glm::vec2 parentSize, const Affine2& parentToWindow, Rect clip,
                          bool isCanvasRoot) {
  SceneObject& o = node.object();
  if (!isCanvasRoot && (!o.activeSelf() || o.isDestroyed())) return;
  Widget* w = o.GetComponent<Widget>();
  Affine2 toWindow = parentToWindow;
  glm::vec2 size = parentSize;
  LayoutGroup* group = nullptr;
  if (w) {
    group = o.GetComponent<LayoutGroup>();
    if (group && (!group->enabled() || group->isDestroyed())) group = nullptr;
    if (!isCanvasRoot) {
      // On one axis, a parent of 800 with anchors 0.25 and 0.75 gives 200 and 600; a sizeDelta of
      // -20 makes the size 380, and a pivot of 0.5 puts ref at 400. With no offset the left edge
      // lands at 400 - 190 = 210.
      glm::vec2 aMin = w->anchorMin * parentSize, aMax = w->anchorMax * parentSize;
      size = aMax - aMin + w->sizeDelta;
      if (group && group->fitToContent) {
        glm::vec2 wanted = group->ContentSize(group->LaidOutChildren(), size);
        // Stores the difference, so the next pass arrives at the wanted size by itself: going from
        // 100 to 140 adds 40 once, then nothing.
        w->sizeDelta += wanted - size;
        size = wanted;
      }
      glm::vec2 ref = aMin + (aMax - aMin) * w->pivot;
      glm::vec3 lp = node.localPosition();
      Affine2 local = Affine2::Translate(ref + w->anchoredPosition + glm::vec2(lp));
      if (glm::quat q = node.localRotation(); !IsIdentity(q))
        local = local * Affine2::Rotate(EulerFromQuat(q).z);
      if (glm::vec3 ls = node.localScale(); ls.x != 1.0f || ls.y != 1.0f) local = local * Affine2::Scale(ls);
      // The product applies right to left, so this moves the pivot to the origin first; rotation
      // and scale then act about the pivot.
      local = local * Affine2::Translate(-w->pivot * size);
      toWindow = parentToWindow * local;
    }
    w->toWindow_ = toWindow;
    w->invertible_ = toWindow.Invert(w->fromWindow_);
    w->size_ = size;
    w->parentSize_ = parentSize;
    w->clip_ = clip;
    w->layoutStamp_ = layoutStamp_;
    for (auto& comp : o.components()) {
      auto* g = dynamic_cast<Graphic*>(comp.get());
      if (g && g->enabled() && !g->isDestroyed()) items_.push_back({g, w});
    }
    // Has to come before the recursion, which reads the children's placement.
    if (group) group->Arrange(group->LaidOutChildren(), size);
    if (w->clipsChildren) clip = Intersect(clip, w->rect());
  }
  for (Transform* child : node.children()) LayoutTree(*child, size, toWindow, clip, false);
}

const DrawList& UiSystem::BuildDrawList() {
  Layout();
  // A glyph atlas that fills up mid-build starts over, which spoils the glyphs
  // already placed in the list: build again (the second pass fits).
  for (int attempt = 0; attempt < 2; ++attempt) {
    uint64_t generation = Font::atlasGeneration();
    MeshBuilder::Recycle(drawList_, vertexPool_);
    MeshBuilder builder(drawList_, &vertexPool_);
    // BuildMesh must not cause a Layout, which would clear items_ under this loop.
    for (const Item& item : items_) {
      builder.SetClip(item.widget->clip_);
      item.graphic->BuildMesh(builder, *item.widget);
    }
    if (Font::atlasGeneration() == generation) break;
  }
  return drawList_;
}

Graphic* UiSystem::Raycast(glm::vec2 position) {
  Layout();
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->graphic->raycastTarget) continue;
    const Widget& w = *it->widget;
    glm::vec2 local;
    if (!w.clip_.Contains(position) || !w.WindowToLocal(position, local)) continue;
    if (it->graphic->HitsLocal(local, w.size_)) return it->graphic;
  }
  return nullptr;
}

// Finds the nearest handler at or above the hit, in component order within one object, and stops
// after the first object with a Canvas. A button in a list can thus answer for WantsPress while
// the list around it answers for WantsDrag.
Component* UiSystem::FindHandler(Graphic* hit, bool (PointerTarget::*wants)() const) const {
  if (!hit) return nullptr;
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    for (auto& comp : t->object().components()) {
      if (comp->isDestroyed()) continue;
      if (PointerTarget* pt = AsTarget(comp.get()); pt && (pt->*wants)()) return comp.get();
    }
    if (t->object().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UiSystem::SetHover(Pointer& p, Component* target) {
  if (p.hover.get() == target) return;
  if (PointerTarget* old = AsTarget(p.hover.get())) old->HoverChanged(false);
  p.hover = target;
  if (PointerTarget* now = AsTarget(target)) now->HoverChanged(true);
}

bool UiSystem::HandlePointer(PointerPhase phase, glm::vec2 position, int pointerId) {
  // A map entry stays in place when others are added, so p survives callbacks that handle other
  // pointers.
  Pointer& p = pointers_[pointerId];
  PointerEvent e{pointerId, position, position - p.lastPosition, p.pressPosition};
  Graphic* hit = Raycast(position);
  switch (phase) {
    case PointerPhase::Down: {
      // A second Down without an Up ends the first press, so its target still gets its release.
      if (p.isDown) HandlePointer(PointerPhase::Cancel, p.lastPosition, pointerId);
      p.lastPosition = p.pressPosition = position;
      e.delta = {0.0f, 0.0f};
      e.pressPosition = position;
      if (!hit) return false;  // the world's pointer until it is released
      Component* press = FindHandler(hit, &PointerTarget::WantsPress);
      Component* drag = FindHandler(hit, &PointerTarget::WantsDrag);
      p.isDown = true;
      p.press = press;
      p.drag = drag;
      // With no press handler the pointer is still taken: a plain panel blocks the world but
      // cannot be clicked.
      p.isEligibleForClick = press != nullptr;
      p.isDragging = false;
      MarkTaken(p);
      SetHover(p, press);
      if (PointerTarget* t = AsTarget(press)) t->PointerPressed(e);
      // A slider follows the pointer from the press on, without a threshold.
      if (drag && drag == press) {
        p.isDragging = true;
        if (PointerTarget* t = AsTarget(p.drag.get())) t->DragBegan(e);
      }
      return true;
    }
    case PointerPhase::Move: {
      p.lastPosition = position;
      if (!p.isDown) {
        if (pointerId == kMousePointer) SetHover(p, FindHandler(hit, &PointerTarget::WantsPress));
        return false;
      }
      MarkTaken(p);
      // A move of 6 across and 8 down reaches the threshold, since its length is 10. The same
      // event then delivers both DragBegan and Dragged.
      if (!p.isDragging && p.drag && glm::length(position - p.pressPosition) >= kDragThreshold) {
        p.isDragging = true;
        if (p.press != p.drag) {
          // The drag belongs to an outer view (a list scrolled from a button): no click.
          if (PointerTarget* t = AsTarget(p.press.get())) t->PointerReleased(e);
          p.isEligibleForClick = false;
        }
        if (PointerTarget* t = AsTarget(p.drag.get())) t->DragBegan(e);
      }
      if (p.isDragging)
        if (PointerTarget* t = AsTarget(p.drag.get())) t->Dragged(e);
      return true;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      p.lastPosition = position;
      if (!p.isDown) return false;
      p.isDown = false;
      // isDown is already false, so this mark is what keeps IsPointerTaken true for the rest of
      // the frame.
      MarkTaken(p);
      // Handlers are compared, not graphics, so sliding from a button's label to its background
      // still clicks.
      bool stillOver = hit && FindHandler(hit, &PointerTarget::WantsPress) == p.press.get();
      if (p.isEligibleForClick || p.press != p.drag)
        if (PointerTarget* t = AsTarget(p.press.get())) t->PointerReleased(e);
      if (phase == PointerPhase::Up && p.isEligibleForClick && stillOver)
        if (PointerTarget* t = AsTarget(p.press.get())) t->PointerClicked(e);
      if (p.isDragging)
        if (PointerTarget* t = AsTarget(p.drag.get())) t->DragEnded(e);
      p.press.reset();
      p.drag.reset();
      p.isDragging = false;
      p.isEligibleForClick = false;
      // A lifted finger is over nothing, while the mouse stays where it is.
      if (pointerId != kMousePointer) SetHover(p, nullptr);
      return true;
    }
  }
  return false;
}

bool UiSystem::HandleScroll(glm::vec2 position, glm::vec2 notches) {
  Graphic* hit = Raycast(position);
  if (!hit) return false;
  // A graphic with no scroll handler still takes the wheel, so the world behind it does not get
  // it.
  if (PointerTarget* t = AsTarget(FindHandler(hit, &PointerTarget::WantsScroll))) t->Scrolled(notches);
  MarkTaken(pointers_[kMousePointer]);
  return true;
}

bool UiSystem::Tap(glm::vec2 position, int pointerId) {
  bool taken = HandlePointer(PointerPhase::Down, position, pointerId);
  HandlePointer(PointerPhase::Up, position, pointerId);
  return taken;
}

bool UiSystem::Click(Scene& scene, std::string_view path) {
  SceneObject* o = scene.Find(path);
  Widget* w = o ? o->GetComponent<Widget>() : nullptr;
  if (w) Layout();
  if (!w || !w->isLaidOut()) {
    Log::Warning("No shown widget at '{}' to click.", path);
    return false;
  }
  glm::vec2 at = w->rect().center();
  Component* handler = FindHandler(Raycast(at), &PointerTarget::WantsPress);
  // Decided before the tap, whose handlers may change the scene. A handler on an ancestor does not
  // count, yet the tap is sent all the same.
  bool reaches = handler && (&handler->object() == o || handler->transform().IsChildOf(o->transform()));
  if (!reaches) Log::Warning("The widget at '{}' is covered; the tap went elsewhere.", path);
  Tap(at, 0);
  return reaches;
}

// Uses find so that an unknown id adds no entry and counts as not taken.
bool UiSystem::IsPointerTaken(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && (it->second.isDown || it->second.takenFrame == runtime_.frameCount);
}

}  // namespace engine::ui
