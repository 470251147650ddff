/*
 * Copies framebuffers into pixel buffers and passes the pixels to callbacks once the GPU is done.
 * Request only queues; Issue turns the queue into pending_ entries through Start, and Complete
 * retires those from the front through Finish. Buffers return to spare_ and pixel vectors to pool_
 * for reuse.
 */
#include "engine/render/GlReadbacks.h"

#include <algorithm>
#include <cstring>

namespace engine {

GlReadbacks::~GlReadbacks() {
  // The callers are told nothing: a renderer going away ends the recording anyway.
  for (Pending& p : pending_) {
    glDeleteSync(p.fence);
    glDeleteBuffers(1, &p.buffer);
  }
  for (Spare& s : spare_) glDeleteBuffers(1, &s.buffer);
}

void GlReadbacks::Request(GLuint fbo, int width, int height, Renderer::ReadbackDone done) {
  requested_.push_back({fbo, width, height, std::move(done)});
}

void GlReadbacks::Issue() {
  std::vector<Requested> now;
  // Start may run a callback through Finish, and that callback may call Request. Swapping the
  // queue out first keeps this loop's vector unchanged; new requests wait for the next Issue.
  now.swap(requested_);
  for (Requested& r : now) Start(std::move(r));
}

void GlReadbacks::Start(Requested r) {
  GLuint fbo = r.fbo;
  int width = r.width, height = r.height;
  while (static_cast<int>(pending_.size()) >= kMaxInFlight) {
    // Taken off the queue before Finish, whose callback could reach pending_ again.
    Pending oldest = std::move(pending_.front());
    pending_.pop_front();
    Finish(oldest);
  }
  Pending p;
  p.width = width;
  p.height = height;
  p.bytes = static_cast<size_t>(width) * height * 4;
  p.done = std::move(r.done);
  // Only an exact size match is reused, since a spare buffer keeps the storage it was created
  // with.
  for (auto it = spare_.begin(); it != spare_.end(); ++it)
    if (it->bytes == p.bytes) {
      p.buffer = it->buffer;
      spare_.erase(it);
      break;
    }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, p.buffer);
  if (!p.buffer) {
    glGenBuffers(1, &p.buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, p.buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(p.bytes), nullptr, GL_STREAM_READ);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // With a pack buffer bound, the null pointer is an offset of 0 into it, so the call need not
  // wait for the pixels.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Left bound, it would make a later glReadPixels treat its memory pointer as a buffer offset.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  p.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  pending_.push_back(std::move(p));
}

void GlReadbacks::Complete(bool wait) {
  if (wait) Issue();
  while (!pending_.empty()) {
    Pending& p = pending_.front();
    if (!wait) {
      // A zero timeout only polls. The first unfinished copy ends the loop, which keeps delivery
      // in order.
      GLenum state = glClientWaitSync(p.fence, 0, 0);
      if (state == GL_TIMEOUT_EXPIRED) return;
    }
    Pending done = std::move(p);
    pending_.pop_front();
    Finish(done);
  }
}

std::shared_ptr<Image> GlReadbacks::NewImage(int width, int height) {
  size_t bytes = static_cast<size_t>(width) * height * 4;
  std::vector<uint8_t> pixels;
  {
    std::lock_guard lock(pool_->mutex);
    auto& spare = pool_->spare;
    auto it = std::find_if(spare.begin(), spare.end(), [&](const auto& v) { return v.size() == bytes; });
    if (it != spare.end()) {
      pixels = std::move(*it);
      spare.erase(it);
    }
  }
  if (pixels.size() != bytes) pixels.resize(bytes);
  // The image may outlive this object. The weak pointer lets its deleter notice that the pool is
  // gone and just free the pixels.
  std::weak_ptr<Pool> home = pool_;
  std::shared_ptr<Image> img(new Image, [home](Image* i) {
    if (auto pool = home.lock()) {
      std::lock_guard lock(pool->mutex);
      // Keeps at most 8 spare vectors; beyond that the pixels are freed with the image.
      if (pool->spare.size() < 8) pool->spare.push_back(std::move(i->rgba));
    }
    delete i;
  });
  img->width = width;
  img->height = height;
  img->rgba = std::move(pixels);
  return img;
}

void GlReadbacks::Finish(Pending& p) {
  // Waits at most 5 seconds (in nanoseconds). The flush bit sends the fence to the GPU, without
  // which it might never signal.
  glClientWaitSync(p.fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5'000'000'000));
  glDeleteSync(p.fence);
  p.fence = nullptr;
  std::shared_ptr<Image> img = NewImage(p.width, p.height);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, p.buffer);
  if (const void* data =
          glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(p.bytes), GL_MAP_READ_BIT)) {
    std::memcpy(img->rgba.data(), data, p.bytes);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  spare_.push_back({p.buffer, p.bytes});
  if (p.done) p.done(std::move(img), true);
}

}  // namespace engine
