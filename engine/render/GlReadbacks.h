#pragma once
// Reading render targets back without a stall: glReadPixels into a pixel
// buffer object with a fence, mapped a frame or more later once the GPU has
// passed the fence. A few buffers at most are in flight; past that the oldest
// is waited for, so memory stays bounded whatever the caller asks.
#include <epoxy/gl.h>

#include <deque>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GlReadbacks {
 public:
  GlReadbacks() = default;
  ~GlReadbacks();
  GlReadbacks(const GlReadbacks&) = delete;
  GlReadbacks& operator=(const GlReadbacks&) = delete;

  // Starts copying the framebuffer's colour (w x h) into a buffer.
  void Start(GLuint fbo, int width, int height, Renderer::ReadbackDone done);
  // Hands over the readbacks the GPU has finished, oldest first; with wait,
  // every one, waiting as needed.
  void Complete(bool wait);
  int inFlight() const { return static_cast<int>(pending_.size()); }

  static constexpr int kMaxInFlight = 3;

 private:
  struct Pending {
    GLuint buffer = 0;
    size_t bytes = 0;
    GLsync fence = nullptr;
    int width = 0, height = 0;
    Renderer::ReadbackDone done;
  };
  struct Spare {
    GLuint buffer;
    size_t bytes;
  };
  void Finish(Pending& p);
  std::deque<Pending> pending_;
  std::vector<Spare> spare_;
};

}  // namespace engine
