/*
 * Draws the frame's UI commands as textured triangles on the default framebuffer, in list order.
 * Draw first gathers the vertices of all commands into one array and uploads it once, then walks
 * the same lists again and draws each command's slice with its own texture and scissor. Only a
 * running vertex offset links the two walks, so they have to visit the commands in the same order.
 * Create comes before Draw, and both need a current GL context, as does the destructor.
 */
#include "engine/render/GlUiPass.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Positions are pixels from the top left, and y is flipped for GL: on an 800 by 600 screen, (400,
// 150) becomes (0, 0.5).
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace

GlUiPass::~GlUiPass() {
  // GL ignores the name 0, which is what both hold if the program failed to build.
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

bool GlUiPass::Create(std::string& error) {
  if (!ui_.Build("ui", kUiVertex, kUiFragment, error)) return false;
  ui_.Use();
  glUniform1i(ui_["uTexture"], 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto attrib = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    // The call records the buffer bound at that moment in the vertex array, so vbo_ has to be
    // bound first. Giving vbo_ a new store later keeps this link.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(engine::DrawVertex),
                          reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(engine::DrawVertex, position));
  attrib(1, 2, offsetof(engine::DrawVertex, uv));
  attrib(2, 4, offsetof(engine::DrawVertex, color));
  glBindVertexArray(0);
  return true;
}

void GlUiPass::Draw(const RenderFrame& frame, int screenWidth, int screenHeight, GlResources& res,
                    GlStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  vertices_.clear();
  for (const engine::DrawList* list : frame.ui)
    if (list)
      for (const engine::DrawCommand& c : list->commands) {
        // An index rather than a pointer, since the insert may move the array. It confines the
        // flip below to this command's vertices.
        size_t first = vertices_.size();
        vertices_.insert(vertices_.end(), c.vertices.begin(), c.vertices.end());
        // What was drawn into a render target is stored bottom row first.
        if (c.image && GlResources::IsLive(*c.image))
          for (size_t i = first; i < vertices_.size(); ++i) vertices_[i].uv.y = 1.0f - vertices_[i].uv.y;
      }
  if (vertices_.empty()) return;
  ui_.Use();
  glUniform2f(ui_["uScreen"], static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices_.size() * sizeof(engine::DrawVertex);
  // A fresh store each frame keeps the driver from waiting on last frame's draws.
  capacity_ = std::max(bytes, capacity_);
  // The store never shrinks: its size is the largest upload so far, and only the first `bytes` of
  // it are filled.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glEnable(GL_SCISSOR_TEST);
  GLint first = 0;
  for (const engine::DrawList* list : frame.ui) {
    if (!list) continue;
    for (const engine::DrawCommand& c : list->commands) {
      auto count = static_cast<GLsizei>(c.vertices.size());
      if (count == 0) continue;
      // Clip rects are top-left based; GL's scissor counts from the bottom.
      float x0 = std::clamp(c.clip.x, 0.0f, static_cast<float>(screenWidth));
      float y0 = std::clamp(c.clip.y, 0.0f, static_cast<float>(screenHeight));
      float x1 = std::clamp(c.clip.x + c.clip.z, 0.0f, static_cast<float>(screenWidth));
      float y1 = std::clamp(c.clip.y + c.clip.w, 0.0f, static_cast<float>(screenHeight));
      // A rectangle that is empty or wholly off screen draws nothing; GL would also reject a
      // negative scissor size.
      if (x1 > x0 && y1 > y0) {
        // Edges round outwards so that partly covered pixels stay. At height 600, a clip with y
        // 10.5 and height 20 ends at 30.5: iy1 is 31, the scissor starts at 569 and is 31 - 10 =
        // 21 high.
        auto ix0 = static_cast<GLint>(std::floor(x0)), iy1 = static_cast<GLint>(std::ceil(y1));
        glScissor(ix0, screenHeight - iy1, static_cast<GLsizei>(std::ceil(x1)) - ix0,
                  iy1 - static_cast<GLint>(std::floor(y0)));
        glBindTexture(GL_TEXTURE_2D, res.TextureFor(c.image, false));
        glDrawArrays(GL_TRIANGLES, first, count);
        ++stats.drawCalls;
      }
      // Clipped-away commands advance the offset too, because their vertices were uploaded.
      first += count;
    }
  }
  // Left on, the scissor would also cut later draws and clears.
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
