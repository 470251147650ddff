#include "engine/render/GlReadbacks.h"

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

void GlReadbacks::Start(GLuint fbo, int width, int height, Renderer::ReadbackDone done) {
  while (static_cast<int>(pending_.size()) >= kMaxInFlight) {
    Pending oldest = std::move(pending_.front());
    pending_.pop_front();
    Finish(oldest);
  }
  Pending p;
  p.width = width;
  p.height = height;
  p.bytes = static_cast<size_t>(width) * height * 4;
  p.done = std::move(done);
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
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  p.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  pending_.push_back(std::move(p));
}

void GlReadbacks::Complete(bool wait) {
  while (!pending_.empty()) {
    Pending& p = pending_.front();
    if (!wait) {
      GLenum state = glClientWaitSync(p.fence, 0, 0);
      if (state == GL_TIMEOUT_EXPIRED) return;
    }
    Pending done = std::move(p);
    pending_.pop_front();
    Finish(done);
  }
}

void GlReadbacks::Finish(Pending& p) {
  glClientWaitSync(p.fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5'000'000'000));
  glDeleteSync(p.fence);
  p.fence = nullptr;
  auto img = std::make_shared<Image>();
  img->width = p.width;
  img->height = p.height;
  img->rgba.resize(p.bytes);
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
