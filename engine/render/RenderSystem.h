#pragma once
// The Runtime service that collects what to draw and hands it to a Renderer
// once a frame, at the Render stage. See Renderer.h for the whole picture.
// Threads: main thread only, like the scene it serves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

class Runtime;
class Camera;
class MeshRenderer;
class Light;
class Outline;
class ParticleBurst;

class RenderSystem {
 public:
  explicit RenderSystem(Runtime& runtime);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Null when there is no running world; creates the service otherwise.
  static RenderSystem* Current();

  glm::vec3 ambientColor{0.45f, 0.47f, 0.52f};
  bool shadows = true;
  // What the window shows where no camera draws.
  glm::vec4 windowClearColor{0.08f, 0.08f, 0.1f, 1.0f};

  // Null puts the NullRenderer back.
  void SetRenderer(std::unique_ptr<Renderer> renderer);
  Renderer& renderer() { return *renderer_; }

  // UI draw lists drawn over the world each frame, in the order added.
  int AddOverlaySource(std::function<const engine::DrawList&()> source);
  void RemoveOverlaySource(int id);

  // Draws this camera into the target every frame as well, after the cameras
  // that own their targets (the recorder films the main camera this way).
  // The camera's own targetTexture is left alone.
  int AddCapture(Camera& camera, std::shared_ptr<RenderTarget> target);
  void RemoveCapture(int id);

  // The frame as it would be drawn now (the Render stage builds and draws one).
  RenderFrame BuildFrame();
  // Only the passes into render targets that someone reads (rendered has
  // listeners): what a renderer without a window draws (Renderer::targetRenderer).
  RenderFrame BuildReadTargetsFrame();
  // Builds and draws a frame now, outside the frame loop.
  void RenderNow();

  // The window's picture after the last frame; false (and a logged error) on failure.
  bool SaveScreenshot(const std::string& path);

  int frameCount() const { return renderer_->frameCount(); }

  // Registration by the components.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(Outline& o);
  void Remove(Outline& o);
  void Add(ParticleBurst& b);
  void Remove(ParticleBurst& b);
  // Outlines that are on and live, in the order they came on.
  const std::vector<Outline*>& outlines() const { return outlines_; }
  int meshRendererCount() const { return static_cast<int>(meshRenderers_.size()); }

 private:
  void OnRenderStage();
  RenderFrame Build(bool readTargetsOnly);
  // The lens of the live virtual camera whose picture the window shows instead
  // of the main camera's (VirtualCamera::lens), or null.
  static Camera* ShownLens(Camera* main);
  bool AnyTargetRead(const std::vector<Camera*>& cameras) const;

  Runtime& runtime_;
  int hookId_ = 0;
  std::unique_ptr<Renderer> renderer_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Light*> lights_;
  std::vector<Outline*> outlines_;
  std::vector<ParticleBurst*> bursts_;
  struct Source {
    int id;
    std::function<const engine::DrawList&()> fn;
  };
  std::vector<Source> overlaySources_;
  struct Capture {
    int id;
    Ref<Camera> camera;
    std::shared_ptr<RenderTarget> target;
  };
  std::vector<Capture> captures_;
  int lastId_ = 0;
};

}  // namespace engine
