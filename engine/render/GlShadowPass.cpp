/*
 * Draws the casters' depth as seen from the light and returns the matrix that leads back into that
 * map. GlShadowPass::Draw first lets Ensure bring the texture to the wanted size, then has
 * FitShadow choose the light's box, then draws with the depth program shared through GlResources.
 * Wanted should be true before Draw is called, because FitShadow normalises the light's direction.
 * Draw returns with its own framebuffer and viewport still set, so the next pass must set both.
 */
#include "engine/render/GlShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Culling.h"

namespace engine {

namespace {

// Light-space matrix of a box around what the camera sees, snapped to
// whole texels so that shadows do not crawl while the camera moves.
glm::mat4 FitShadow(const RenderFrame& frame, const CameraPass& pass, float reach, int mapSize) {
  glm::vec3 dir = glm::normalize(frame.light.direction);
  // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
  // light uses Z instead of Y.
  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // With the eye at the origin the view only rotates, so light-space positions do not depend on
  // the camera and the snapping below has a fixed grid.
  glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);

  glm::vec3 lo(1e30f), hi(-1e30f), zlo(1e30f), zhi(-1e30f);
  glm::vec3 camLo = pass.position - glm::vec3(reach), camHi = pass.position + glm::vec3(reach);
  for (int index : pass.items) {
    const DrawItem& item = frame.items[index];
    const Mesh& m = *item.mesh;
    for (int c = 0; c < 8; ++c) {
      glm::vec3 corner((c & 1) ? m.boundsMax.x : m.boundsMin.x, (c & 2) ? m.boundsMax.y : m.boundsMin.y,
                       (c & 4) ? m.boundsMax.z : m.boundsMin.z);
      glm::vec3 world = glm::vec3(item.model * glm::vec4(corner, 1.0f));
      glm::vec3 ls = glm::vec3(lightView * glm::vec4(world, 1.0f));
      // Depth covers every caster, so that one beyond the box still shades into it.
      zlo = glm::min(zlo, ls);
      zhi = glm::max(zhi, ls);
      // Clamping keeps huge items from stretching the map: with the eye at x = 5 and a reach of
      // 20, a floor corner at x = 100 counts as 25.
      glm::vec3 clipped = glm::vec3(lightView * glm::vec4(glm::clamp(world, camLo, camHi), 1.0f));
      lo = glm::min(lo, clipped);
      hi = glm::max(hi, clipped);
    }
  }
  // Without items lo and hi keep their starting values and there is nothing to fit.
  if (lo.x > hi.x) return glm::mat4(1.0f);
  // The extra 0.5 keeps the box from having no width and leaves a margin for the snapping.
  float size = std::max(hi.x - lo.x, hi.y - lo.y) + 0.5f;
  float texel = size / mapSize;
  glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
  // With size 16 and 1024 texels a texel is 0.015625, so a centre of 3.02 becomes 193 texels, or
  // 3.015625.
  centre = glm::floor(centre / texel) * texel;
  float half = size * 0.5f;
  // lookAt looks down -Z: nearer to the light is larger z.
  return glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half, -zhi.z - 1.0f,
                    -zlo.z + 1.0f) *
         lightView;
}

}  // namespace

GlShadowPass::~GlShadowPass() {
  glDeleteTextures(1, &map_);
  glDeleteFramebuffers(1, &fbo_);
}

void GlShadowPass::SetSize(int size) {
  size_ = std::clamp(size, 256, 8192);
}

bool GlShadowPass::Wanted(const RenderFrame& frame) {
  return frame.shadows && frame.light.enabled && frame.light.castShadows &&
         glm::length(frame.light.direction) > 1e-6f;
}

void GlShadowPass::Ensure() {
  // allocated_ starts at 0, which no allowed size equals, so the first call allocates. Later size
  // changes reuse the same texture and framebuffer names.
  if (allocated_ == size_) return;
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  if (!map_) glGenTextures(1, &map_);
  glBindTexture(GL_TEXTURE_2D, map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of the depth comparison, which the linear filter blends over
  // neighbouring texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_, 0);
  // There is no colour attachment, so colour drawing and reading are switched off to keep the
  // framebuffer complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  allocated_ = size_;
}

glm::mat4 GlShadowPass::Draw(const RenderFrame& frame, const CameraPass& pass, float reach, GlResources& res,
                             GlStats& stats) {
  Ensure();
  // Still bound from the last sampling: drawing into it would be a feedback loop.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glm::mat4 lightViewProj = FitShadow(frame, pass, reach, size_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light so that lit surfaces do not shadow themselves; the
  // scene shader's bias adds to this.
  glPolygonOffset(1.5f, 3.0f);
  GlProgram& depth = res.depth();
  depth.Use();
  glUniformMatrix4fv(depth["uViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj));
  Frustum lightFrustum(lightViewProj);
  for (int index : pass.items) {
    const DrawItem& item = frame.items[index];
    // Alpha 0.5 still casts a full shadow, 0.49 none.
    if (!item.castShadows || item.material.color.a < 0.5f) continue;
    Sphere s = WorldSphere(item);
    if (!lightFrustum.Sees(s.centre, s.radius)) continue;
    GpuMesh& mesh = res.MeshFor(item.mesh);
    glUniformMatrix4fv(depth["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
    GlResources::Draw(mesh);
    ++stats.drawCalls;
  }
  // Left on, the offset would shift the depth of later passes too.
  glDisable(GL_POLYGON_OFFSET_FILL);
  return lightViewProj;
}

}  // namespace engine
