/*
 * Gathers the registered mesh renderers, lights, outlines and particle bursts into a RenderFrame
 * and passes it to the current renderer when the Render stage runs. A renderer that wants frames
 * gets the full one: target passes first, then the window, overlay cameras and UI. For one that
 * does not, only targets with a reader are drawn, and only if it offers a target renderer; the
 * targets in use are marked rendered either way, so their listeners keep hearing about frames. The
 * component lists hold plain pointers, so a component has to be removed before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  // A second registration keeps the item's first place in the list; order matters, since the first
  // light is the one used.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <typename T>
void Erase(std::vector<T*>& list, T* item) {
  // Keeps the order of the rest, and does nothing when the item is not in the list.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Someone reads the target this frame (see RenderTarget::isPictureWanted).
bool IsRead(const RenderTarget& t) {
  // Without a listener the target counts as unread whatever isPictureWanted says; with one, an
  // unset isPictureWanted means every frame is wanted.
  return t.rendered.listenerCount() > 0 && (!t.isPictureWanted || t.isPictureWanted());
}

// The pass refers to items by index, so it is valid only with the same list it was built from.
CameraPass MakePass(const Camera& cam, std::shared_ptr<RenderTarget> target, int width, int height,
                    const std::vector<DrawItem>& items) {
  CameraPass p;
  p.view = cam.viewMatrix();
  // At least one pixel each way keeps the aspect ratio below finite: a 0 x 0 size becomes 1 x 1,
  // ratio 1.
  p.width = std::max(width, 1);
  p.height = std::max(height, 1);
  p.projection = cam.ProjectionMatrix(static_cast<float>(p.width) / p.height);
  p.position = cam.transform().position();
  p.target = std::move(target);
  p.isOverlay = cam.isOverlay;
  p.clearColor = !cam.isOverlay;
  p.clearColorValue = cam.clearColor;
  uint32_t mask = cam.effectiveMask();
  p.cullingMask = mask;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    int layer = items[i].layer;
    // The range test comes first because shifting a 32-bit mask by a negative amount or by 32 and
    // more is undefined. With mask 5 (binary 101), items on layers 0 and 2 are drawn and those on
    // layer 1 are not.
    if (layer >= 0 && layer < 32 && ((mask >> layer) & 1u)) p.items.push_back(i);
  }
  return p;
}
}  // namespace

RenderSystem::RenderSystem(Runtime& runtime)
    : runtime_(runtime), renderer_(std::make_unique<NullRenderer>()) {
  // The hook captures this, so the destructor has to take it off the runtime.
  hookId_ = runtime.AddStageHook(Stage::Render, [this] { OnRenderStage(); });
}

RenderSystem::~RenderSystem() {
  runtime_.RemoveStageHook(hookId_);
}

RenderSystem* RenderSystem::Current() {
  if (!Runtime::HasCurrent()) return nullptr;
  return &Runtime::Current().Get<RenderSystem>();
}

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
  // renderer_ is never left null, so the other methods use it without a check.
  renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

int RenderSystem::AddOverlaySource(std::function<const engine::DrawList&()> source) {
  int id = ++lastId_;
  // An empty function still uses up an id but is not stored; removing that id later does nothing.
  if (source) overlaySources_.push_back({id, std::move(source)});
  return id;
}

void RenderSystem::RemoveOverlaySource(int id) {
  std::erase_if(overlaySources_, [id](const Source& s) { return s.id == id; });
}

int RenderSystem::AddCapture(Camera& camera, std::shared_ptr<RenderTarget> target) {
  int id = ++lastId_;
  if (!target) {
    Log::Error("Capture of camera '{}' not added: no render target", camera.name());
    // The caller gets an unused id here too, harmless to pass to RemoveCapture.
    return id;
  }
  captures_.push_back({id, Ref<Camera>(camera), std::move(target)});
  return id;
}

void RenderSystem::RemoveCapture(int id) {
  std::erase_if(captures_, [id](const Capture& c) { return c.id == id; });
}

void RenderSystem::Add(MeshRenderer& r) {
  AddOnce(meshRenderers_, &r);
}
void RenderSystem::Remove(MeshRenderer& r) {
  Erase(meshRenderers_, &r);
}
void RenderSystem::Add(Light& l) {
  AddOnce(lights_, &l);
}
void RenderSystem::Remove(Light& l) {
  Erase(lights_, &l);
}
void RenderSystem::Add(Outline& o) {
  AddOnce(outlines_, &o);
}
void RenderSystem::Remove(Outline& o) {
  Erase(outlines_, &o);
}
void RenderSystem::Add(ParticleBurst& b) {
  AddOnce(bursts_, &b);
}
void RenderSystem::Remove(ParticleBurst& b) {
  Erase(bursts_, &b);
}

RenderFrame RenderSystem::BuildFrame() {
  return Build(false);
}

RenderFrame RenderSystem::BuildReadTargetsFrame() {
  return Build(true);
}

RenderFrame RenderSystem::Build(bool readTargetsOnly) {
  RenderFrame f;
  f.screenWidth = Screen::width();
  f.screenHeight = Screen::height();
  f.ambientColor = ambientColor;
  f.shadows = shadows;
  f.windowClearColor = windowClearColor;
  // Only the light registered first is used; with none, the frame's light stays disabled.
  if (!lights_.empty()) {
    const Light& l = *lights_.front();
    f.light.enabled = true;
    f.light.direction = l.direction();
    f.light.color = l.color;
    f.light.intensity = l.intensity;
    f.light.castShadows = l.castShadows;
  }

  // The nearest enabled Outline above a renderer decides its highlight.
  std::unordered_map<const MeshRenderer*, std::pair<const Outline*, int>> outlined;
  for (const Outline* o : outlines_) {
    for (MeshRenderer* r : o->object().GetComponentsInChildren<MeshRenderer>()) {
      int depth = 0;
      // Counts the steps from the renderer up to the outline's object. With outlines on a
      // grandparent and a parent, the depths are 2 and 1, so the parent's wins; on a tie the
      // outline registered first stays.
      for (Transform* t = &r->transform(); t && t != &o->transform(); t = t->parent()) ++depth;
      auto [it, inserted] = outlined.emplace(r, std::make_pair(o, depth));
      if (!inserted && depth < it->second.second) it->second = {o, depth};
    }
  }

  f.items.reserve(meshRenderers_.size());
  for (const MeshRenderer* r : meshRenderers_) {
    // Skipped renderers leave no gap, so pass indices count entries of f.items, not of
    // meshRenderers_.
    if (!r->isVisible || !r->mesh()) continue;
    DrawItem item;
    item.mesh = r->mesh();
    item.model = r->transform().localToWorldMatrix();
    item.material = r->material;
    item.layer = r->object().layer();
    item.castShadows = r->castShadows;
    if (auto it = outlined.find(r); it != outlined.end()) {
      item.isOutlined = true;
      item.outlineColor = it->second.first->color;
      item.outlineWidth = it->second.first->width;
    }
    f.items.push_back(std::move(item));
  }

  for (const ParticleBurst* b : bursts_) b->AppendPieces(f.particles);

  auto skip = [readTargetsOnly](const RenderTarget& t) { return readTargetsOnly && !IsRead(t); };
  std::vector<Camera*> cameras = Camera::allCameras();
  Camera* main = Camera::main();
  Camera* lens = ShownLens(main);
  for (Camera* c : cameras) {
    if (c->isOverlay || !c->targetTexture) continue;
    auto rt = std::dynamic_pointer_cast<RenderTarget>(c->targetTexture);
    // A target of another CameraTarget type gives null and gets no pass.
    if (!rt || skip(*rt)) continue;
    f.passes.push_back(MakePass(*c, rt, rt->width(), rt->height(), f.items));
  }
  // A lens the window shows draws for it even while its own object is off.
  std::shared_ptr<RenderTarget> shown =
      lens ? std::dynamic_pointer_cast<RenderTarget>(lens->targetTexture) : nullptr;
  // A lens found among the cameras already has its pass from the loop above. ShownLens returns
  // only lenses with a RenderTarget, so shown is set whenever lens is.
  if (lens && std::find(cameras.begin(), cameras.end(), lens) == cameras.end() && !skip(*shown))
    f.passes.push_back(MakePass(*lens, shown, shown->width(), shown->height(), f.items));
  // Captures whose camera is gone must go before the loop below dereferences them.
  std::erase_if(captures_, [](const Capture& c) { return !c.camera; });
  for (const Capture& cap : captures_)
    if (!skip(*cap.target))
      f.passes.push_back(
          MakePass(*cap.camera, cap.target, cap.target->width(), cap.target->height(), f.items));
  // Overlay cameras add no pass to this frame, even those with a target, so it can come out with
  // none.
  if (readTargetsOnly) return f;
  if (shown) {
    // The main camera stands where the lens does: its picture is the lens's.
    CameraPass p;
    p.width = std::max(f.screenWidth, 1);
    p.height = std::max(f.screenHeight, 1);
    p.clearColor = false;
    p.picture = shown;
    if (main) {
      p.view = main->viewMatrix();
      p.projection = main->ProjectionMatrix(static_cast<float>(p.width) / p.height);
      p.position = main->transform().position();
    }
    f.passes.push_back(std::move(p));
  } else if (main && !main->targetTexture) {
    f.passes.push_back(MakePass(*main, nullptr, f.screenWidth, f.screenHeight, f.items));
  }
  for (Camera* c : cameras) {
    if (!c->isOverlay) continue;
    auto rt = std::dynamic_pointer_cast<RenderTarget>(c->targetTexture);
    int w = rt ? rt->width() : f.screenWidth, h = rt ? rt->height() : f.screenHeight;
    f.passes.push_back(MakePass(*c, rt, w, h, f.items));
  }

  // The frame stores only the list's address, so a source must return a list that outlives the
  // drawing.
  for (const Source& s : overlaySources_) f.ui.push_back(&s.fn());
  return f;
}

void RenderSystem::RenderNow() {
  RenderFrame frame = BuildFrame();
  renderer_->Render(frame);
  std::vector<RenderTarget*> done;
  for (const CameraPass& p : frame.passes) {
    // Several passes may share a target, yet it is marked once per frame, after all drawing is
    // done. The frame's shared pointers keep the targets alive while handlers run.
    if (!p.target || std::find(done.begin(), done.end(), p.target.get()) != done.end()) continue;
    done.push_back(p.target.get());
    p.target->MarkRendered();
  }
}

void RenderSystem::OnRenderStage() {
  if (renderer_->wantsFrames()) {
    RenderNow();
    return;
  }
  if (auto* null = dynamic_cast<NullRenderer*>(renderer_.get())) null->CountFrame();
  // The targets someone reads are drawn where a renderer can draw them off
  // screen; the rest, and all of them without one, stay in the camera's clear
  // colour, and whoever waits on a target still gets its frame.
  std::vector<Camera*> cameras = Camera::allCameras();
  if (AnyTargetRead(cameras))
    if (Renderer* targets = renderer_->targetRenderer()) {
      RenderFrame frame = BuildReadTargetsFrame();
      if (!frame.passes.empty()) targets->Render(frame);
    }
  std::vector<RenderTarget*> done;
  auto mark = [&](const Camera& cam, RenderTarget& target) {
    if (std::find(done.begin(), done.end(), &target) != done.end()) return;
    done.push_back(&target);
    // An overlay does not clear the colour, so the earlier value stands.
    if (!cam.isOverlay) target.lastClearColor = cam.clearColor;
    target.MarkRendered();
  };
  for (Camera* c : cameras)
    if (auto rt = std::dynamic_pointer_cast<RenderTarget>(c->targetTexture)) mark(*c, *rt);
  // The cast relies on ShownLens having checked the target's type; a target already marked above
  // is not marked again.
  if (Camera* lens = ShownLens(Camera::main())) mark(*lens, static_cast<RenderTarget&>(*lens->targetTexture));
  std::erase_if(captures_, [](const Capture& c) { return !c.camera; });
  // A handler may remove its capture.
  std::vector<Capture> captures = captures_;
  // Checked again because a handler run by an earlier mark may have destroyed the camera.
  for (const Capture& cap : captures)
    if (cap.camera) mark(*cap.camera, *cap.target);
}

Camera* RenderSystem::ShownLens(Camera* main) {
  if (!main || main->targetTexture) return nullptr;
  auto* brain = main->GetComponent<CameraBrain>();
  // During a blend the result is null, so the main camera draws the scene itself until the blend
  // ends.
  if (!brain || brain->isBlending() || !brain->liveCamera()) return nullptr;
  Camera* lens = brain->liveCamera()->lens.get();
  if (!lens || lens == main || lens->isOverlay) return nullptr;
  return std::dynamic_pointer_cast<RenderTarget>(lens->targetTexture) ? lens : nullptr;
}

bool RenderSystem::AnyTargetRead(const std::vector<Camera*>& cameras) const {
  // Captures with a dead camera may still be listed at this point, hence the test.
  for (const Capture& cap : captures_)
    if (cap.camera && IsRead(*cap.target)) return true;
  for (Camera* c : cameras)
    if (auto rt = std::dynamic_pointer_cast<RenderTarget>(c->targetTexture); rt && IsRead(*rt)) return true;
  return false;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  std::shared_ptr<Image> img = renderer_->ReadScreen();
  if (!img) {
    Log::Error("Screenshot '{}' not written: the {} renderer has no picture", path, renderer_->name());
    return false;
  }
  if (!SavePng(*img, path)) return false;
  Log::Info("Screenshot written: {}", path);
  return true;
}

}  // namespace engine
