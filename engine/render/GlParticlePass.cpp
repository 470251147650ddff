/*
 * Draws a frame's particle pieces as instanced cubes for one camera. Create builds the program and
 * records the vertex layout in vao_, and has to succeed before Draw is called. Draw filters the
 * pieces into batch_, whole ones ahead of fading ones, uploads the batch to instances_ and issues
 * up to two instanced draws from it.
 */
#include "engine/render/GlParticlePass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// Rotate expects a unit quaternion. The chip is flattened before it is turned, so it stays thin
// along its own y axis: size 2 gives 2 x 0.9 x 2.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aRotation;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
vec3 Rotate(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
void main() {
  // A chip: flatter than it is wide.
  vec3 local = aCorner * vec3(1.0, 0.45, 1.0) * aPositionSize.w;
  vWorld = aPositionSize.xyz + Rotate(aRotation, local);
  vColor = aColor;
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// The normal comes from screen-space derivatives of the world position, so faces shade flat
// without a normal attribute. It is then flipped towards the camera. Ambient runs from 0.7 for a
// face looking down to full for one looking up.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform bool uHasLight;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
  vec3 light = uAmbient * mix(0.7, 1.0, n.y * 0.5 + 0.5);
  if (uHasLight) light += uLightColor * max(dot(n, -uLightDirection), 0.0);
  fragColor = vec4(min(vColor.rgb * light, vec3(1.0)), vColor.a);
}
)";

// A unit cube as 12 triangles, corners at ±0.5.
std::vector<glm::vec3> CubeTriangles() {
  // Bit 0 of the index picks x, bit 1 y and bit 2 z: corner 5 (binary 101) is +x, -y, +z.
  const glm::vec3 c[8] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {-.5f, .5f, -.5f}, {.5f, .5f, -.5f},
                          {-.5f, -.5f, .5f},  {.5f, -.5f, .5f},  {-.5f, .5f, .5f},  {.5f, .5f, .5f}};
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                           {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
  std::vector<glm::vec3> out;
  // Splits each quad in two: 0, 2, 3, 1 becomes triangles 0, 2, 3 and 0, 3, 1.
  for (const auto& f : faces)
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(c[f[i]]);
  return out;
}

// 6 faces x 2 triangles x 3 corners; must match what CubeTriangles returns.
constexpr GLsizei kCubeVertices = 36;

}  // namespace

GlParticlePass::~GlParticlePass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &shape_);
  glDeleteBuffers(1, &instances_);
}

bool GlParticlePass::Create(std::string& error) {
  if (!program_.Build("particles", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &shape_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  std::vector<glm::vec3> cube = CubeTriangles();
  glBindBuffer(GL_ARRAY_BUFFER, shape_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(glm::vec3)), cube.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // glVertexAttribPointer captures the buffer bound at that moment, so instances_ must be bound
  // first. The divisor of 1 advances these attributes once per chip, not per corner.
  auto perInstance = [](GLuint index, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(index, 1);
  };
  perInstance(1, offsetof(Instance, positionSize));
  perInstance(2, offsetof(Instance, rotation));
  perInstance(3, offsetof(Instance, color));
  glBindVertexArray(0);
  return true;
}

void GlParticlePass::Draw(const RenderFrame& frame, const CameraPass& pass, const glm::mat4& viewProj,
                          GlStats& stats) {
  if (frame.particles.empty()) return;
  batch_.clear();
  size_t whole = 0;
  auto add = [&](bool fading) {
    for (const ParticlePiece& p : frame.particles) {
      // The range check comes first because a shift by a negative or too large count is undefined.
      if (p.layer < 0 || p.layer >= 32 || !((pass.cullingMask >> p.layer) & 1u)) continue;
      // Alpha 0.5 is skipped by add(false) and taken by add(true); alpha 0 or less is dropped by
      // both.
      if ((p.color.a < 0.999f) != fading || p.color.a <= 0.0f) continue;
      batch_.push_back({glm::vec4(p.position, p.size),
                        glm::vec4(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), p.color});
    }
  };
  add(false);
  whole = batch_.size();
  add(true);
  if (batch_.empty()) return;

  program_.Use();
  glUniformMatrix4fv(program_["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(program_["uHasLight"], frame.light.enabled);
  // Normalizing a zero vector would put NaN into the shader, so a missing direction becomes
  // straight down.
  glm::vec3 dir = glm::length(frame.light.direction) > 1e-6f ? glm::normalize(frame.light.direction)
                                                             : glm::vec3(0, -1, 0);
  glUniform3fv(program_["uLightDirection"], 1, glm::value_ptr(dir));
  glm::vec3 lightColor = frame.light.color * frame.light.intensity;
  glUniform3fv(program_["uLightColor"], 1, glm::value_ptr(lightColor));
  glUniform3fv(program_["uAmbient"], 1, glm::value_ptr(frame.ambientColor));
  glUniform3fv(program_["uCameraPosition"], 1, glm::value_ptr(pass.position));

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Instance)), batch_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 x
  // 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  auto draw = [&](size_t first, size_t n) {
    if (n == 0) return;
    // Attribute offsets start the instances at `first`.
    for (GLuint index = 1; index <= 3; ++index)
      glVertexAttribPointer(
          index, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
          reinterpret_cast<void*>(first * sizeof(Instance) + (index - 1) * sizeof(glm::vec4)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, kCubeVertices, static_cast<GLsizei>(n));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(n) * kCubeVertices / 3;
  };
  glDepthMask(GL_TRUE);
  draw(0, whole);
  // Fading chips are tested against depth but do not write it, or a near one could hide another
  // drawn after it.
  glDepthMask(GL_FALSE);
  draw(whole, batch_.size() - whole);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine
