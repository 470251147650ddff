#pragma once
// Rendering: meshes, lights, outlines, cameras, render targets and screenshots.
//
// Scene side (components):
//   MeshRenderer   a procedural mesh (Mesh.h) with a Material, on the object's layer
//   Light          the directional light; RenderSystem::ambientColor lights everything
//   Outline        the highlight around an object, switched with SetEnabled
//   ParticleBurst  a short burst of small flat-shaded pieces, played at will
//   Camera         (engine/camera) what to draw and where; targetTexture = a RenderTarget
//
// Each frame, at the Render stage, the RenderSystem (a Runtime service) turns the
// scene into a RenderFrame: first every camera that draws into a RenderTarget,
// then the main camera into the window, then the overlay cameras over it with the
// depth cleared, then the UI draw lists in the order their sources were added.
// A Renderer backend draws the frame:
//   NullRenderer  headless: draws nothing, counts frames (the default)
//   HeadlessRenderer  the null one, but the render targets that are read (a
//                 recording) are really drawn, off screen (HeadlessRenderer.h)
//   GlRenderer    OpenGL 3.3 core through libepoxy; needs a current context (Window.h)
//
//   auto& rs = runtime.Get<engine::RenderSystem>();
//   rs.SetRenderer(engine::GlRenderer::Create());        // the desktop loop does this
//   rs.AddOverlaySource([&]() -> const engine::DrawList& { return ui.drawList(); });
//   rs.SaveScreenshot("shot.png");                       // after a frame, before the swap
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleBurst.h"

namespace engine {

class RenderTarget;

struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 model{1.0f};
  Material material;
  int layer = 0;
  bool castShadows = true;
  bool isOutlined = false;
  glm::vec4 outlineColor{0.0f};
  float outlineWidth = 0.0f;
};

struct CameraPass {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  int width = 0, height = 0;
  std::shared_ptr<RenderTarget> target;  // null: the window
  bool clearColor = true;                // overlays keep the picture, clear only the depth
  glm::vec4 clearColorValue{0, 0, 0, 1};
  bool isOverlay = false;
  std::vector<int> items;      // indices into RenderFrame::items that this camera draws
  uint32_t cullingMask = ~0u;  // the layers it draws (particles are picked by it)
  // Set on the window's pass: it draws no scene but shows this target (drawn
  // by an earlier pass of the frame), fitted to the window, over clearColorValue.
  std::shared_ptr<RenderTarget> picture;
};

struct DirectionalLight {
  bool enabled = false;
  glm::vec3 direction{0, -1, 0};  // the way the light travels
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  bool castShadows = true;
};

struct RenderFrame {
  int screenWidth = 0, screenHeight = 0;
  std::vector<DrawItem> items;
  std::vector<ParticlePiece> particles;  // every live burst's pieces
  std::vector<CameraPass> passes;        // in drawing order
  DirectionalLight light;
  glm::vec3 ambientColor{0.4f};
  bool shadows = true;
  glm::vec4 windowClearColor{0, 0, 0, 1};   // when no camera draws into the window
  std::vector<const engine::DrawList*> ui;  // over everything, in order
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual const char* name() const = 0;
  // False: the RenderSystem skips building frames (headless runs stay cheap).
  virtual bool wantsFrames() const { return true; }
  virtual void Render(const RenderFrame& frame) = 0;
  // The window's picture (top row first); null when there is none.
  virtual std::shared_ptr<Image> ReadScreen() = 0;
  virtual std::shared_ptr<Image> ReadPixels(RenderTarget& target) = 0;
  // What was last drawn into the target, read without waiting for the GPU:
  // `done` gets the pixels in a later frame's Render (the GL renderer), or at
  // once where there is no GPU. bottomRowFirst: rows as GL stores them.
  // Readbacks complete in the order they were asked for. Main thread.
  using ReadbackDone = std::function<void(std::shared_ptr<Image> pixels, bool bottomRowFirst)>;
  virtual void ReadPixelsAsync(RenderTarget& target, ReadbackDone done) { done(ReadPixels(target), false); }
  // Completes every readback still in flight now, waiting for the GPU if need be.
  virtual void FinishReadbacks() {}
  // For a renderer that wants no frames: the one that draws the render targets
  // someone reads (rendered has listeners) all the same; null when there is
  // none. The RenderSystem hands it frames of those targets' passes only.
  virtual Renderer* targetRenderer() { return nullptr; }
  int frameCount() const { return frameCount_; }

 protected:
  int frameCount_ = 0;
};

}  // namespace engine
