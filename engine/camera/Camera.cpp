/*
 * Picks and orders the enabled cameras held by the CameraRegistry, and converts points between
 * world, viewport and screen. World to screen goes through the view and projection matrices; the
 * way back rebuilds a local direction from the field of view and aspect, then applies the
 * transform. Both ways must keep the same lens limits and the same downward y, or a round trip
 * would drift.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {

// The tag wins even for an overlay camera; only the fallback skips overlays. Among several matches
// the one registered first is returned.
Camera* Camera::main() {
  CameraRegistry* reg = CameraRegistry::Current();
  if (!reg) return nullptr;
  for (Camera* c : reg->cameras())
    if (c->object().CompareTag("MainCamera")) return c;
  for (Camera* c : reg->cameras())
    if (!c->isOverlay) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  CameraRegistry* reg = CameraRegistry::Current();
  if (!reg) return {};
  // A sorted copy, so the registry keeps its own order. The stable sort leaves cameras of equal
  // depth in the order they were registered.
  std::vector<Camera*> out = reg->cameras();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->isOverlay != b->isOverlay) return !a->isOverlay;
    return a->depth < b->depth;
  });
  return out;
}

// An overlay with overlayLayer 3 gets mask 8 whatever cullingMask holds; a layer outside 0 to 31
// falls back to cullingMask.
uint32_t Camera::effectiveMask() const {
  if (isOverlay && overlayLayer >= 0 && overlayLayer < 32) return 1u << overlayLayer;
  return cullingMask;
}

bool Camera::DrawsLayer(int layer) const {
  if (layer < 0 || layer >= 32) return false;
  return (effectiveMask() >> layer) & 1u;
}

// Changes cullingMask only, so it has no effect on what an overlay with a valid overlayLayer
// draws.
void Camera::SetLayerVisible(int layer, bool visible) {
  if (layer < 0 || layer >= 32) return;
  if (visible)
    cullingMask |= 1u << layer;
  else
    cullingMask &= ~(1u << layer);
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }
float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / h : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
  // Scale of the camera's object does not distort the view.
  const Transform& t = transform();
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const { return ProjectionMatrix(aspect()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  float n = std::max(nearClip, 1e-4f);
  // Keeps far beyond near; equal planes would divide by zero in the projection.
  float f = std::max(farClip, n * 1.001f);
  return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, n, f);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix() * view;
  // w is zero for a point in the camera's own plane. Behind the camera it is negative, which
  // mirrors x and y, so callers should check that the returned z is positive.
  float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  glm::vec2 ndc = glm::vec2(clip) / w;
  return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

namespace {
// A point of the camera's local space at depth 1 through the viewport point.
glm::vec3 LocalDirection(const Camera& cam, glm::vec2 viewport) {
  // The same clamp as in ProjectionMatrix. With a 90 degree field and aspect 2, viewport (1, 0.5)
  // gives (2, 0, -1).
  float tanHalf = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
  float ndcX = viewport.x * 2.0f - 1.0f;
  float ndcY = 1.0f - viewport.y * 2.0f;
  return {ndcX * tanHalf * cam.aspect(), ndcY * tanHalf, -1.0f};
}
}  // namespace

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  // The lower bound of 1 avoids dividing by zero when the target or window has no size.
  glm::vec2 viewport(screen.x / std::max(pixelWidth(), 1), screen.y / std::max(pixelHeight(), 1));
  // The direction has z = -1, so scaling it makes screen.z a depth along the view, not a distance
  // along the slanted ray. That matches the z of WorldToScreenPoint.
  glm::vec3 local = LocalDirection(*this, viewport) * screen.z;
  return transform().position() + transform().rotation() * local;
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
  glm::vec3 local = LocalDirection(*this, viewport);
  glm::quat rot = transform().rotation();
  Ray ray;
  // Uses the direction before it is normalized, which puts the origin on the near plane for
  // off-centre points too.
  ray.origin = transform().position() + rot * (local * nearClip);
  ray.direction = glm::normalize(rot * local);
  return ray;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  return ViewportPointToRay(
      {screen.x / std::max(pixelWidth(), 1), screen.y / std::max(pixelHeight(), 1)});
}

void Camera::OnEnable() {
  if (auto* reg = CameraRegistry::Current()) reg->Add(*this);
}

void Camera::OnDisable() {
  if (Runtime::HasCurrent())
    if (auto* reg = Runtime::Current().Find<CameraRegistry>()) reg->Remove(*this);
}

}  // namespace engine
