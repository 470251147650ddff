/*
 * Culls and sorts one camera's meshes, then draws them lit and shadowed. QueueCamera turns the
 * pass's item indices into three lists, and Draw walks the opaque list and then the clear one; the
 * outlined list is filled here but Draw does not read it. Queue entries are indices, so Draw needs
 * the same frame the queues were made from. Create has to succeed first, because it builds the
 * program and ties its samplers to the texture units Draw binds. Draw sets neither framebuffer nor
 * viewport: the caller has them in place.
 */
#include "engine/render/GlScenePass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Culling.h"

namespace engine {

namespace {

// No normal is read here: the fragment shader works one out from vWorld. vLight stays undivided so
// that the divide by w happens per fragment, after interpolation.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vLight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vUv = aUv;
  vLight = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vLight;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform bool uTextureBottomUp;
uniform bool uUnlit;
uniform bool uHasLight;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Lit(vec3 n, vec3 toLight) {
  if (!uShadows) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return 1.0;
  float bias = mix(0.0015, 0.0004, clamp(dot(n, toLight), 0.0, 1.0));
  // One comparison, filtered over the four nearest texels by the sampler:
  // soft enough at this map size, and software GL pays per texel fetched.
  return texture(uShadowMap, vec3(p.xy, p.z - bias));
}

void main() {
  vec4 base = uColor;
  if (uHasTexture) {
    // Mesh uvs run up the surface; pictures are stored top row first, what
    // was drawn into a render target bottom row first.
    base *= texture(uTexture, vec2(vUv.x, uTextureBottomUp ? vUv.y : 1.0 - vUv.y));
    if (base.a < 0.01) discard;
  }
  if (uUnlit) {
    fragColor = base;
    return;
  }
  // One normal per triangle, from the screen-space slope of the surface.
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
  vec3 light = uAmbient * mix(0.7, 1.0, n.y * 0.5 + 0.5);
  if (uHasLight) {
    vec3 toLight = -uLightDirection;
    float ndl = max(dot(n, toLight), 0.0);
    if (ndl > 0.0) light += uLightColor * ndl * Lit(n, toLight);
  }
  fragColor = vec4(min(base.rgb * light, vec3(1.0)), base.a);
}
)";

}  // namespace

CameraQueues QueueCamera(const RenderFrame& frame, const CameraPass& pass, const glm::mat4& viewProj,
                         GlStats& stats) {
  CameraQueues q;
  Frustum frustum(viewProj);
  for (int index : pass.items) {
    const DrawItem& item = frame.items[index];
    Sphere s = WorldSphere(item);
    // The test uses a bounding sphere, so an item just outside the view may still be queued. The
    // count is per camera: an item two cameras miss adds two.
    if (!frustum.Sees(s.centre, s.radius)) {
      ++stats.culled;
      continue;
    }
    // Distance runs from the eye to the sphere's centre, not to the nearest surface. Only the
    // colour's alpha picks the queue, so a texture with see-through texels and a colour alpha of 1
    // is sorted as opaque and writes depth.
    float d = glm::distance(s.centre, pass.position);
    (item.material.color.a < 1.0f ? q.clear : q.opaque).push_back({index, d});
    // An outlined item is listed here as well as in its opaque or clear queue. This list is not
    // sorted and keeps the pass's order.
    if (item.isOutlined && item.outlineWidth > 0 && item.outlineColor.a > 0) q.outlined.push_back({index, d});
  }
  // Near first lets the depth test skip hidden pixels; see-through ones blend far to near.
  using Entry = CameraQueues::Entry;
  std::sort(q.opaque.begin(), q.opaque.end(),
            [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
  std::sort(q.clear.begin(), q.clear.end(),
            [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
  return q;
}

bool GlScenePass::Create(std::string& error) {
  if (!lit_.Build("lit", kLitVertex, kLitFragment, error)) return false;
  lit_.Use();
  // Sampler units are kept in the program, so setting them once is enough. glUniform acts on the
  // program in use, hence Use before it.
  glUniform1i(lit_["uTexture"], 0);
  glUniform1i(lit_["uShadowMap"], 1);
  return true;
}

void GlScenePass::Draw(const RenderFrame& frame, const CameraPass& pass, const glm::mat4& viewProj,
                       const CameraQueues& queues, const glm::mat4& lightViewProj, GLuint shadowMap,
                       GLuint drawingInto, GlResources& res, GlStats& stats) {
  lit_.Use();
  glUniformMatrix4fv(lit_["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(lit_["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glUniform1i(lit_["uHasLight"], frame.light.enabled);
  // Normalizing a zero vector would give NaN and spoil every lit pixel, so a direction this short
  // becomes straight down.
  glm::vec3 lightDir = glm::length(frame.light.direction) > 1e-6f ? glm::normalize(frame.light.direction)
                                                                  : glm::vec3(0, -1, 0);
  glUniform3fv(lit_["uLightDirection"], 1, glm::value_ptr(lightDir));
  glm::vec3 lightColor = frame.light.color * frame.light.intensity;
  glUniform3fv(lit_["uLightColor"], 1, glm::value_ptr(lightColor));
  glUniform3fv(lit_["uAmbient"], 1, glm::value_ptr(frame.ambientColor));
  glUniform3fv(lit_["uCameraPosition"], 1, glm::value_ptr(pass.position));
  glUniform1i(lit_["uShadows"], shadowMap != 0);
  // Unit 0 is made active again after the shadow map is bound, because the per-item glBindTexture
  // below acts on whichever unit is active. With no map, uShadows is false and Lit returns before
  // sampling.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1,
  // where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Mirrors the glEnable above, so that draw touches the blend state only when it changes; the two
  // have to start out equal.
  bool blending = true;
  auto draw = [&](const DrawItem& item) {
    GpuMesh& mesh = res.MeshFor(item.mesh);
    // A plain opaque colour blends to itself: software GL saves reading back
    // what is under each of its pixels (a textured one may have see-through texels).
    const bool blend = item.material.color.a < 1.0f || item.material.texture != nullptr;
    if (blend != blending) {
      blending = blend;
      blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    if (item.mesh->closed) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // A mirrored transform turns the triangles' winding around.
      glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CW : GL_CCW);
    } else {
      // Both sides show, and the fragment shader turns the normal towards the eye, so the back is
      // lit as well.
      glDisable(GL_CULL_FACE);
    }
    glUniformMatrix4fv(lit_["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
    glUniform4fv(lit_["uColor"], 1, glm::value_ptr(item.material.color));
    glUniform1i(lit_["uUnlit"], item.material.unlit);
    bool textured = item.material.texture != nullptr;
    glUniform1i(lit_["uHasTexture"], textured);
    // The test on textured comes first so that a null texture is not dereferenced.
    glUniform1i(lit_["uTextureBottomUp"], textured && GlResources::IsLive(*item.material.texture));
    GLuint texture = textured ? res.TextureFor(item.material.texture, true) : res.white();
    // Sampling the picture being drawn would be a feedback loop.
    glBindTexture(GL_TEXTURE_2D, texture == drawingInto ? res.white() : texture);
    GlResources::Draw(mesh);
    ++stats.drawCalls;
    stats.triangles += mesh.indexCount / 3;
  };
  glDepthMask(GL_TRUE);
  for (const auto& e : queues.opaque) draw(frame.items[e.index]);
  // See-through items are still tested against the opaque depth but do not write their own, so
  // they cannot hide one another. The mask is still off on return, and glClear obeys it: code that
  // clears or writes depth next has to turn it on.
  glDepthMask(GL_FALSE);
  for (const auto& e : queues.clear) draw(frame.items[e.index]);
  glEnable(GL_BLEND);  // the passes after this one blend
  // The last closed item may have been mirrored and left the winding at GL_CW.
  glFrontFace(GL_CCW);
}

}  // namespace engine
