#pragma once
// The GPU copies of what the scene draws with: meshes, textures and render
// targets, made on first use and dropped once their owner is gone; the plain
// white texture; and the depth-only program that the shadow map and the
// outline's stencil marks share. Every call needs the GL context current.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Image.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlStats.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderTarget;

struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GpuTarget {
  std::weak_ptr<RenderTarget> owner;
  GLuint fbo = 0, color = 0, depthStencil = 0;
  int width = 0, height = 0;
};

class GlResources {
 public:
  GlResources() = default;
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // False, with the reason in error, when the shared program does not build.
  bool Create(std::string& error);
  // Frees the copies whose owners are gone; once a frame.
  void PurgeExpired();

  GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
  // The white texture for a missing or malformed picture; a render target's
  // picture (Image::liveSource) is its colour texture, black before it is drawn.
  GLuint TextureFor(const std::shared_ptr<Image>& image, bool mipmaps);
  // Made (or remade at a new size) on use; null when the driver refuses it.
  GpuTarget* TargetFor(const std::shared_ptr<RenderTarget>& target);
  // Only one already drawn into; null otherwise.
  const GpuTarget* FindTarget(const RenderTarget& target) const;

  GLuint white() const { return white_; }
  // A render target's picture (its rows are stored bottom first).
  static bool IsLive(const Image& image) { return !image.liveSource.expired(); }
  GlProgram& depth() { return depth_; }

  // Binds the mesh and draws all its triangles.
  static void Draw(const GpuMesh& mesh);

 private:
  struct GpuTexture {
    std::weak_ptr<Image> owner;
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  static void Delete(const GpuMesh& m);
  static void Delete(const GpuTarget& t);

  GlProgram depth_;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::map<std::pair<const Image*, bool>, GpuTexture> textures_;
  std::unordered_map<const RenderTarget*, GpuTarget> targets_;
  GLuint white_ = 0, black_ = 0;
};

// A framebuffer's pixels, top row first; opaque sets every alpha to 255.
std::shared_ptr<Image> ReadFramebuffer(GLuint fbo, int width, int height, bool opaque);

}  // namespace engine
