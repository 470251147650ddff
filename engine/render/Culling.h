/*
 * Tests world-space bounding spheres against the six planes of a view-projection matrix, whose
 * normals point inwards. A sphere is rejected only when wholly behind one plane, so one near a
 * corner may pass although it is out of view.
 */
#pragma once
// Bounding spheres and view frusta: what a camera or the light can skip.
#include <algorithm>
#include <array>
#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& viewProj) {
    glm::mat4 t = glm::transpose(viewProj);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals turn the plane equation into a distance in world units, comparable with a
    // radius.
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool Sees(glm::vec3 centre, float radius) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

struct Sphere {
  glm::vec3 centre;
  float radius;
};

inline Sphere WorldSphere(const DrawItem& item) {
  glm::vec3 mid = (item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f;
  glm::vec3 half = (item.mesh->boundsMax - item.mesh->boundsMin) * 0.5f;
  // The largest axis scale keeps the sphere enclosing: scale (1, 3, 1) triples the radius.
  float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                          glm::length(glm::vec3(item.model[2]))});
  return {glm::vec3(item.model * glm::vec4(mid, 1.0f)), glm::length(half) * scale};
}

}  // namespace engine
