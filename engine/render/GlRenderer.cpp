/*
 * Draws one frame by running the shadow, scene, particle, outline and UI passes over one shared
 * set of GL resources, and hands finished pictures back to the caller. Render first moves pixel
 * readbacks along and frees expired resources, then clears the window, goes through the frame's
 * cameras in order, and ends with the UI and a check for GL errors. A renderer that owns an
 * off-screen context makes it current before GL work and skips what would go to a window;
 * otherwise the caller's context has to be current already.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/render/GlOutlinePass.h"
#include "engine/render/GlParticlePass.h"
#include "engine/render/GlReadbacks.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlScenePass.h"
#include "engine/render/GlShadowPass.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {
// CPU time of the calling thread, which stands still while the thread is blocked. Set against the
// wall clock in Render, it tells time spent working from time spent waiting. For example, 2 s and
// 500000 ns give 2000.5 ms.
double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
}  // namespace

struct GlRenderer::Impl {
  // Resources first: the passes draw with them, and go before them.
  GlResources resources;
  GlShadowPass shadow;
  GlScenePass scene;
  GlOutlinePass outline;
  GlParticlePass particles;
  GlUiPass ui;
  GlReadbacks readbacks;
  int screenWidth = 0, screenHeight = 0;
  // Stays false for an off-screen renderer, so ReadScreen returns null there as it does before the
  // first window frame.
  bool drewScreen = false;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Deleting GL objects needs their context current, so the context is selected first and the passes
// are released by hand while offscreen_ is still alive.
GlRenderer::~GlRenderer() {
  MakeCurrent();
  impl_.reset();
}

void GlRenderer::MakeCurrent() {
  if (offscreen_) offscreen_->MakeCurrent();
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  Impl& g = *r->impl_;
  std::string why;
  // The chain stops at the first failure, so why holds the reason of the step that failed.
  bool ok = g.resources.Create(why) && g.scene.Create(why) && g.outline.Create(why) &&
            g.particles.Create(why) && g.ui.Create(why);
  glUseProgram(0);
  if (!ok) {
    if (error) *error = why;
    return nullptr;
  }
  return r;
}

std::unique_ptr<GlRenderer> GlRenderer::CreateOffscreen(std::string* error) {
  // The context has to exist before Create, which issues GL calls while offscreen_ is still unset.
  // If Create fails, the half-built renderer is gone before this local context is.
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(error);
  if (!context) return nullptr;
  std::string description = context->description();
  std::unique_ptr<GlRenderer> r = Create(error);
  if (!r) return nullptr;
  r->offscreen_ = std::move(context);
  r->description_ = std::move(description);
  return r;
}

bool GlRenderer::IsSoftware(const std::string& description) {
  return description.find("llvmpipe") != std::string::npos ||
         description.find("softpipe") != std::string::npos;
}

void GlRenderer::SetShadowMapSize(int size) {
  impl_->shadow.SetSize(size);
}

void GlRenderer::Render(const RenderFrame& frame) {
  Impl& g = *impl_;
  MakeCurrent();
  ++frameCount_;
  stats_ = {};
  // Readbacks asked for after the last frame start now, before it is drawn
  // over (and before a gone target's framebuffer is freed); older ones are
  // usually done by now, the rest wait for a later frame.
  auto readbackStart = std::chrono::steady_clock::now();
  double readbackCpuStart = ThreadCpuMilliseconds();
  g.readbacks.Issue();
  g.readbacks.Complete(false);
  stats_.readbackMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readbackStart).count();
  stats_.readbackCpuMilliseconds = ThreadCpuMilliseconds() - readbackCpuStart;
  g.resources.PurgeExpired();
  // At least one pixel each way, so a window reported as 0 x 0 still gives a usable viewport.
  g.screenWidth = std::max(frame.screenWidth, 1);
  g.screenHeight = std::max(frame.screenHeight, 1);

  // Without a window there is no framebuffer 0 to draw into.
  const bool window = !offscreen_;
  // glClear obeys the scissor test and the write masks, so state left by the previous frame could
  // otherwise limit the clears below.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glClearDepth(1.0);
  glClearStencil(0);
  if (window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, g.screenWidth, g.screenHeight);
    glClearColor(frame.windowClearColor.r, frame.windowClearColor.g, frame.windowClearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g.drewScreen = true;
  }

  bool shadows = drawShadows && GlShadowPass::Wanted(frame);
  glm::mat4 lightViewProj(1.0f);
  for (const CameraPass& pass : frame.passes) {
    if (!window && !pass.target) continue;
    if (pass.picture) {
      ShowPicture(*pass.picture, g.screenWidth, g.screenHeight);
      continue;
    }
    ++stats_.scenePasses;
    GLuint fbo = 0, drawingInto = 0;
    if (pass.target) {
      GpuTarget* t = g.resources.TargetFor(pass.target);
      // A target the driver refuses costs only this camera; the rest of the frame is still drawn.
      if (!t) continue;
      fbo = t->fbo;
      drawingInto = t->color;
    }
    // Every camera of the world gets a shadow map fitted to what it sees; an
    // overlay's objects float before the eye and get none.
    if (shadows && !pass.isOverlay)
      lightViewProj = g.shadow.Draw(frame, pass, shadowDistance, g.resources, stats_);
    // Bound only after the shadow map is drawn, since that pass renders elsewhere; the viewport
    // follows for the same reason.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    int w = pass.target ? pass.target->width() : g.screenWidth;
    int h = pass.target ? pass.target->height() : g.screenHeight;
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    if (pass.clearColor) {
      glClearColor(pass.clearColorValue.r, pass.clearColorValue.g, pass.clearColorValue.b,
                   pass.clearColorValue.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
      // The colour already there stays, so this camera is layered over earlier ones, while fresh
      // depth keeps their geometry from hiding it.
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    glm::mat4 viewProj = pass.projection * pass.view;
    CameraQueues queues = QueueCamera(frame, pass, viewProj, stats_);
    // What an overlay shows floats before the eye: the world's shadows do not reach it.
    GLuint shadowMap = shadows && !pass.isOverlay ? g.shadow.map() : 0;
    g.scene.Draw(frame, pass, viewProj, queues, lightViewProj, shadowMap, drawingInto, g.resources, stats_);
    g.particles.Draw(frame, pass, viewProj, stats_);
    // The highlight is for the player at the window, never part of a picture.
    if (!pass.target) g.outline.Draw(frame, queues, viewProj, w, h, g.resources, stats_);
    // The next camera's shadow map is drawn before the loop sets this mask again, so depth writes
    // must be on by then.
    glDepthMask(GL_TRUE);
  }

  if (window) g.ui.Draw(frame, g.screenWidth, g.screenHeight, g.resources, stats_);
  glBindVertexArray(0);
  glUseProgram(0);
  // GL can hold several error flags and returns one per call, so the loop drains them. Only the
  // first in the renderer's lifetime is logged; glErrors counts those of this frame.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (!reportedGlError_) Log::Error("OpenGL error 0x{:x} while drawing frame {}", e, frameCount_);
    reportedGlError_ = true;
    ++stats_.glErrors;
  }
}

void GlRenderer::ShowPicture(const RenderTarget& picture, int width, int height) {
  const GpuTarget* t = impl_->resources.FindTarget(picture);
  if (!t) return;  // never drawn: the window keeps its clear colour
  // Fitted whole, centred: bars of the window's clear colour where the shapes differ.
  const float scale = std::min(static_cast<float>(width) / t->width, static_cast<float>(height) / t->height);
  // A 1600 x 900 picture in an 800 x 600 window gets scale 0.5, so 800 x 450 at x 0, y 75. The
  // minimum of 1 keeps a very thin picture from rounding away to nothing.
  const int w = std::max(1, static_cast<int>(std::lround(t->width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(t->height * scale)));
  const int x = (width - w) / 2, y = (height - h) / 2;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, t->width, t->height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Finish() {
  MakeCurrent();
  glFinish();
}

std::shared_ptr<Image> GlRenderer::ReadScreen() {
  if (!impl_->drewScreen) return nullptr;
  MakeCurrent();
  return ReadFramebuffer(0, impl_->screenWidth, impl_->screenHeight, true);
}

// For a target never drawn into, done runs at once, inside this call, with no image and false.
// Otherwise the request is only noted here, and the copy starts at the top of the next Render.
void GlRenderer::ReadPixelsAsync(RenderTarget& target, ReadbackDone done) {
  const GpuTarget* t = impl_->resources.FindTarget(target);
  if (!t) {
    done(nullptr, false);
    return;
  }
  impl_->readbacks.Request(t->fbo, t->width, t->height, std::move(done));
}

void GlRenderer::FinishReadbacks() {
  MakeCurrent();
  impl_->readbacks.Complete(true);
}

std::shared_ptr<Image> GlRenderer::ReadPixels(RenderTarget& target) {
  const GpuTarget* t = impl_->resources.FindTarget(target);
  if (!t) return nullptr;
  MakeCurrent();
  // Alpha is kept as drawn, unlike ReadScreen, which forces it opaque.
  return ReadFramebuffer(t->fbo, t->width, t->height, false);
}

}  // namespace engine
