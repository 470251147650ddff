/*
 * Draws outlines in two passes over the same queue: the first marks every silhouette in the
 * stencil without touching colour, the second draws widened shells where no mark stands. Nothing
 * here clears the stencil, so it must hold no 1 on entry.
 */
#include "engine/render/GlOutlinePass.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// The direction is measured in pixels so that it stays true on a viewport that isn't square. Clip
// space spans 2 units across the viewport, so a width of 4 on 800 pixels moves x by up to 0.01;
// multiplying by clip.w cancels the later perspective divide.
constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aOutlineNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
  vec4 clip = uViewProj * uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aOutlineNormal);
  vec2 dir = (uViewProj * vec4(n, 0.0)).xy * uViewport;
  // Pushed out along the silhouette by the same number of pixels at any distance.
  if (dot(dir, dir) > 1e-12) clip.xy += normalize(dir) * uWidth * 2.0 / uViewport * clip.w;
  gl_Position = clip;
}
)";

constexpr const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

glm::mat3 NormalMatrix(const glm::mat4& model) {
  // The inverse transpose keeps normals perpendicular to the surface under non-uniform scale.
  return glm::transpose(glm::inverse(glm::mat3(model)));
}

}  // namespace

bool GlOutlinePass::Create(std::string& error) {
  return outline_.Build("outline", kOutlineVertex, kOutlineFragment, error);
}

void GlOutlinePass::Draw(const RenderFrame& frame, const CameraQueues& queues, const glm::mat4& viewProj,
                         int w, int h, GlResources& res, GlStats& stats) {
  if (queues.outlined.empty()) return;
  // The whole silhouette marks the stencil, hidden parts too; the pushed-out
  // shell then colours only outside the marks.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xff);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 1, 0xff);
  // With depth testing off, each fragment takes the third operation and writes the reference value
  // 1.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  GlProgram& depth = res.depth();
  depth.Use();
  glUniformMatrix4fv(depth["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
  for (const auto& e : queues.outlined) {
    const DrawItem& item = frame.items[e.index];
    glUniformMatrix4fv(depth["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
    GlResources::Draw(res.MeshFor(item.mesh));
    ++stats.drawCalls;
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Marking has finished for all items by now, so one item's band can't cover another's
  // silhouette. Keeping the stencil unchanged lets neighbouring bands overlap.
  glStencilFunc(GL_NOTEQUAL, 1, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  outline_.Use();
  glUniformMatrix4fv(outline_["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform2f(outline_["uViewport"], static_cast<float>(w), static_cast<float>(h));
  for (const auto& e : queues.outlined) {
    const DrawItem& item = frame.items[e.index];
    glm::mat3 normalMatrix = NormalMatrix(item.model);
    glUniformMatrix4fv(outline_["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(outline_["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform1f(outline_["uWidth"], item.outlineWidth);
    glUniform4fv(outline_["uColor"], 1, glm::value_ptr(item.outlineColor));
    GlResources::Draw(res.MeshFor(item.mesh));
    ++stats.drawCalls;
  }
  // Depth testing and face culling stay off for whatever is drawn next.
  glDisable(GL_STENCIL_TEST);
}

}  // namespace engine
