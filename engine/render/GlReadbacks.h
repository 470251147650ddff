#pragma once
// Reading render targets back without a stall. A readback asked for after
// frame N is drawn starts at the next frame, before anything is drawn (the
// target still holds frame N, and the driver has finished it with the swap):
// glReadPixels into a pixel buffer object with a fence, mapped a frame or more
// later once the GPU has passed the fence. So frame N is read back while N+1
// is drawn. A few buffers at most are in flight; past that the oldest is
// waited for, so memory stays bounded whatever the caller asks.
#include <epoxy/gl.h>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GlReadbacks {
 public:
  GlReadbacks() = default;
  ~GlReadbacks();
  GlReadbacks(const GlReadbacks&) = delete;
  GlReadbacks& operator=(const GlReadbacks&) = delete;

  // Asks for the framebuffer's colour (w x h); Issue starts the copy.
  void Request(GLuint fbo, int width, int height, Renderer::ReadbackDone done);
  // Starts the copies asked for since the last call (before drawing over them).
  void Issue();
  // Hands over the readbacks the GPU has finished, oldest first; with wait,
  // every one, waiting as needed.
  void Complete(bool wait);
  int inFlight() const { return static_cast<int>(pending_.size() + requested_.size()); }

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
  struct Requested {
    GLuint fbo;
    int width, height;
    Renderer::ReadbackDone done;
  };
  void Start(Requested r);
  void Finish(Pending& p);
  // The pixels handed out come back here when their Image goes (on any
  // thread), so a recording allocates no new picture per frame.
  struct Pool {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> spare;
  };
  std::shared_ptr<Image> NewImage(int width, int height);
  std::shared_ptr<Pool> pool_ = std::make_shared<Pool>();
  std::vector<Requested> requested_;
  std::deque<Pending> pending_;
  std::vector<Spare> spare_;
};

}  // namespace engine
