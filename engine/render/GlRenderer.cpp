#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {

// ---- shaders ----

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
    // Mesh uvs run up the surface; pictures are stored top row first.
    base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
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

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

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

GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* name, const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) {
    error = fmt::format("{} vertex shader: {}", name, error);
    return 0;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    error = fmt::format("{} fragment shader: {}", name, error);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = fmt::format("{} program: {}", name, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

struct Program {
  GLuint id = 0;
  // Keyed by the literal's address: every name used is a literal in this file.
  std::unordered_map<const char*, GLint> locations;
  GLint operator[](const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    GLint loc = glGetUniformLocation(id, uniform);
    locations.emplace(uniform, loc);
    return loc;
  }
};

// ---- GPU copies, dropped when their owner is gone ----

struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  std::weak_ptr<Image> owner;
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
};

struct GpuTarget {
  std::weak_ptr<RenderTarget> owner;
  GLuint fbo = 0, color = 0, depthStencil = 0;
  int width = 0, height = 0;
};

template <typename T>
bool SameOwner(const std::weak_ptr<T>& w, const std::shared_ptr<T>& s) {
  return !w.owner_before(s) && !s.owner_before(w);
}

struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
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

Sphere WorldSphere(const DrawItem& item) {
  glm::vec3 mid = (item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f;
  glm::vec3 half = (item.mesh->boundsMax - item.mesh->boundsMin) * 0.5f;
  float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                          glm::length(glm::vec3(item.model[2]))});
  return {glm::vec3(item.model * glm::vec4(mid, 1.0f)), glm::length(half) * scale};
}

std::shared_ptr<Image> ReadFramebuffer(GLuint fbo, int width, int height, bool opaque) {
  if (width <= 0 || height <= 0) return nullptr;
  auto img = std::make_shared<Image>();
  img->width = width;
  img->height = height;
  img->rgba.resize(static_cast<size_t>(width) * height * 4);
  std::vector<uint8_t> rows(img->rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  if (fbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first; pictures are top row first.
  size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.data() + (height - 1 - y) * stride, stride, img->rgba.data() + y * stride);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (opaque)
    for (size_t i = 3; i < img->rgba.size(); i += 4) img->rgba[i] = 255;
  return img;
}

}  // namespace

struct GlRenderer::Impl {
  Program lit, depth, outline, ui;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::map<std::pair<const Image*, bool>, GpuTexture> textures;
  std::unordered_map<const RenderTarget*, GpuTarget> targets;
  GLuint white = 0;
  GLuint shadowFbo = 0, shadowMap = 0;
  int shadowSize = 1024;
  int shadowAllocated = 0;
  GLuint uiVao = 0, uiVbo = 0;
  size_t uiCapacity = 0;
  std::vector<ui::DrawVertex> uiVertices;
  int screenWidth = 0, screenHeight = 0;
  bool drewScreen = false;

  ~Impl() {
    for (auto& [id, m] : meshes) DeleteMesh(m);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [key, t] : targets) DeleteTarget(t);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &shadowMap);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    for (Program* p : {&lit, &depth, &outline, &ui}) glDeleteProgram(p->id);
  }

  static void DeleteMesh(const GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  static void DeleteTarget(const GpuTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depthStencil);
  }

  void PurgeExpired() {
    std::erase_if(meshes, [](auto& e) {
      if (!e.second.owner.expired()) return false;
      DeleteMesh(e.second);
      return true;
    });
    std::erase_if(textures, [](auto& e) {
      if (!e.second.owner.expired()) return false;
      glDeleteTextures(1, &e.second.id);
      return true;
    });
    std::erase_if(targets, [](auto& e) {
      if (!e.second.owner.expired()) return false;
      DeleteTarget(e.second);
      return true;
    });
  }

  GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes.find(mesh->id);
    if (it != meshes.end() && SameOwner(it->second.owner, mesh)) return it->second;
    if (it != meshes.end()) {
      DeleteMesh(it->second);
      meshes.erase(it);
    }
    GpuMesh& g = meshes[mesh->id];
    g.owner = mesh;
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    auto attrib = [](GLuint index, GLint size, size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(MeshVertex, position));
    attrib(1, 3, offsetof(MeshVertex, normal));
    attrib(2, 2, offsetof(MeshVertex, uv));
    attrib(3, 3, offsetof(MeshVertex, outlineNormal));
    glBindVertexArray(0);
    return g;
  }

  GLuint TextureFor(const std::shared_ptr<Image>& image, bool mipmaps) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<size_t>(image->width) * image->height * 4)
      return white;
    auto key = std::make_pair(static_cast<const Image*>(image.get()), mipmaps);
    auto it = textures.find(key);
    if (it != textures.end() && !SameOwner(it->second.owner, image)) {
      glDeleteTextures(1, &it->second.id);
      textures.erase(it);
      it = textures.end();
    }
    if (it == textures.end()) {
      GpuTexture t;
      t.owner = image;
      glGenTextures(1, &t.id);
      it = textures.emplace(key, t).first;
    }
    GpuTexture& t = it->second;
    if (t.version != image->version || t.width != image->width || t.height != image->height) {
      glBindTexture(GL_TEXTURE_2D, t.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (t.width == image->width && t.height == image->height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image->rgba.data());
      else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->rgba.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      GLint wrap = mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
      t.version = image->version;
      t.width = image->width;
      t.height = image->height;
    }
    return t.id;
  }

  GpuTarget* TargetFor(const std::shared_ptr<RenderTarget>& target) {
    auto it = targets.find(target.get());
    if (it != targets.end() && !SameOwner(it->second.owner, target)) {
      DeleteTarget(it->second);
      targets.erase(it);
      it = targets.end();
    }
    if (it != targets.end() && it->second.width == target->width() && it->second.height == target->height())
      return &it->second;
    if (it != targets.end()) {
      DeleteTarget(it->second);
      targets.erase(it);
    }
    GpuTarget t;
    t.owner = target;
    t.width = target->width();
    t.height = target->height();
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glGenRenderbuffers(1, &t.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("Render target {}x{} cannot be drawn into (framebuffer status 0x{:x})", t.width, t.height, status);
      DeleteTarget(t);
      return nullptr;
    }
    return &(targets[target.get()] = t);
  }

  void EnsureShadowMap() {
    if (shadowAllocated == shadowSize) return;
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    if (!shadowMap) glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowAllocated = shadowSize;
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  Impl& g = *r->impl_;
  std::string why;
  struct Source {
    Program* program;
    const char *name, *vs, *fs;
  };
  for (const Source& s : {Source{&g.lit, "lit", kLitVertex, kLitFragment},
                          Source{&g.depth, "depth", kDepthVertex, kDepthFragment},
                          Source{&g.outline, "outline", kOutlineVertex, kOutlineFragment},
                          Source{&g.ui, "ui", kUiVertex, kUiFragment}}) {
    s.program->id = Link(s.name, s.vs, s.fs, why);
    if (!s.program->id) {
      if (error) *error = why;
      return nullptr;
    }
  }
  glUseProgram(g.lit.id);
  glUniform1i(g.lit["uTexture"], 0);
  glUniform1i(g.lit["uShadowMap"], 1);
  glUseProgram(g.ui.id);
  glUniform1i(g.ui["uTexture"], 0);
  glUseProgram(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &g.white);
  glBindTexture(GL_TEXTURE_2D, g.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &g.uiVao);
  glGenBuffers(1, &g.uiVbo);
  glBindVertexArray(g.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
  auto attrib = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(ui::DrawVertex), reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(ui::DrawVertex, position));
  attrib(1, 2, offsetof(ui::DrawVertex, uv));
  attrib(2, 4, offsetof(ui::DrawVertex, color));
  glBindVertexArray(0);
  return r;
}

void GlRenderer::SetShadowMapSize(int size) { impl_->shadowSize = std::clamp(size, 256, 8192); }

namespace {

// Light-space matrix of a box around what the main camera sees, snapped to
// whole texels so that shadows do not crawl while the camera moves.
glm::mat4 FitShadow(const RenderFrame& frame, const CameraPass& pass, float reach, int mapSize) {
  glm::vec3 dir = glm::normalize(frame.light.direction);
  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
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
      glm::vec3 clipped = glm::vec3(lightView * glm::vec4(glm::clamp(world, camLo, camHi), 1.0f));
      lo = glm::min(lo, clipped);
      hi = glm::max(hi, clipped);
    }
  }
  if (lo.x > hi.x) return glm::mat4(1.0f);
  float size = std::max(hi.x - lo.x, hi.y - lo.y) + 0.5f;
  float texel = size / mapSize;
  glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
  centre = glm::floor(centre / texel) * texel;
  float half = size * 0.5f;
  // lookAt looks down -Z: nearer to the light is larger z.
  return glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half, -zhi.z - 1.0f,
                    -zlo.z + 1.0f) *
         lightView;
}

glm::mat3 NormalMatrix(const glm::mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

}  // namespace

void GlRenderer::Render(const RenderFrame& frame) {
  Impl& g = *impl_;
  ++frameCount_;
  stats_ = {};
  g.PurgeExpired();
  g.screenWidth = std::max(frame.screenWidth, 1);
  g.screenHeight = std::max(frame.screenHeight, 1);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, g.screenWidth, g.screenHeight);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glClearColor(frame.windowClearColor.r, frame.windowClearColor.g, frame.windowClearColor.b, 1.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  g.drewScreen = true;

  // Shadows follow the camera that draws the window (else the first one).
  const CameraPass* shadowPass = nullptr;
  for (const CameraPass& p : frame.passes)
    if (!p.isOverlay && (!shadowPass || (!p.target && shadowPass->target))) shadowPass = &p;
  bool shadows = frame.shadows && frame.light.enabled && frame.light.castShadows && shadowPass &&
                 glm::length(frame.light.direction) > 1e-6f;
  glm::mat4 lightViewProj(1.0f);
  if (shadows) {
    g.EnsureShadowMap();
    // Still bound from the last frame's sampling: drawing into it would be a feedback loop.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    lightViewProj = FitShadow(frame, *shadowPass, shadowDistance, g.shadowSize);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, g.shadowSize, g.shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(g.depth.id);
    glUniformMatrix4fv(g.depth["uViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj));
    Frustum lightFrustum(lightViewProj);
    for (int index : shadowPass->items) {
      const DrawItem& item = frame.items[index];
      if (!item.castShadows || item.material.color.a < 0.5f) continue;
      Sphere s = WorldSphere(item);
      if (!lightFrustum.Sees(s.centre, s.radius)) continue;
      GpuMesh& mesh = g.MeshFor(item.mesh);
      glUniformMatrix4fv(g.depth["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
      glBindVertexArray(mesh.vao);
      glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  for (const CameraPass& pass : frame.passes) {
    GLuint fbo = 0;
    if (pass.target) {
      GpuTarget* t = g.TargetFor(pass.target);
      if (!t) continue;
      fbo = t->fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    int w = pass.target ? pass.target->width() : g.screenWidth;
    int h = pass.target ? pass.target->height() : g.screenHeight;
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    if (pass.clearColor) {
      glClearColor(pass.clearColorValue.r, pass.clearColorValue.g, pass.clearColorValue.b, pass.clearColorValue.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    glm::mat4 viewProj = pass.projection * pass.view;
    Frustum frustum(viewProj);
    struct Queued {
      int index;
      float distance;
    };
    std::vector<Queued> opaque, clear, outlined;
    for (int index : pass.items) {
      const DrawItem& item = frame.items[index];
      Sphere s = WorldSphere(item);
      if (!frustum.Sees(s.centre, s.radius)) {
        ++stats_.culled;
        continue;
      }
      float d = glm::distance(s.centre, pass.position);
      (item.material.color.a < 1.0f ? clear : opaque).push_back({index, d});
      if (item.isOutlined && item.outlineWidth > 0 && item.outlineColor.a > 0) outlined.push_back({index, d});
    }
    // Near first lets the depth test skip hidden pixels; see-through ones blend far to near.
    std::sort(opaque.begin(), opaque.end(), [](const Queued& a, const Queued& b) { return a.distance < b.distance; });
    std::sort(clear.begin(), clear.end(), [](const Queued& a, const Queued& b) { return a.distance > b.distance; });

    glUseProgram(g.lit.id);
    glUniformMatrix4fv(g.lit["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(g.lit["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform1i(g.lit["uHasLight"], frame.light.enabled);
    glm::vec3 lightDir = glm::length(frame.light.direction) > 1e-6f ? glm::normalize(frame.light.direction)
                                                                    : glm::vec3(0, -1, 0);
    glUniform3fv(g.lit["uLightDirection"], 1, glm::value_ptr(lightDir));
    glm::vec3 lightColor = frame.light.color * frame.light.intensity;
    glUniform3fv(g.lit["uLightColor"], 1, glm::value_ptr(lightColor));
    glUniform3fv(g.lit["uAmbient"], 1, glm::value_ptr(frame.ambientColor));
    glUniform3fv(g.lit["uCameraPosition"], 1, glm::value_ptr(pass.position));
    // What an overlay shows floats before the eye: the world's shadows do not reach it.
    bool shadowed = shadows && !pass.isOverlay;
    glUniform1i(g.lit["uShadows"], shadowed);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowed ? g.shadowMap : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    auto draw = [&](const DrawItem& item) {
      GpuMesh& mesh = g.MeshFor(item.mesh);
      if (item.mesh->closed) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // A mirrored transform turns the triangles' winding around.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CW : GL_CCW);
      } else {
        glDisable(GL_CULL_FACE);
      }
      glUniformMatrix4fv(g.lit["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
      glUniform4fv(g.lit["uColor"], 1, glm::value_ptr(item.material.color));
      glUniform1i(g.lit["uUnlit"], item.material.unlit);
      bool textured = item.material.texture != nullptr;
      glUniform1i(g.lit["uHasTexture"], textured);
      glBindTexture(GL_TEXTURE_2D, textured ? g.TextureFor(item.material.texture, true) : g.white);
      glBindVertexArray(mesh.vao);
      glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      stats_.triangles += mesh.indexCount / 3;
    };
    glDepthMask(GL_TRUE);
    for (const Queued& q : opaque) draw(frame.items[q.index]);
    glDepthMask(GL_FALSE);
    for (const Queued& q : clear) draw(frame.items[q.index]);
    glFrontFace(GL_CCW);

    if (!outlined.empty()) {
      // The whole silhouette marks the stencil, hidden parts too; the pushed-out
      // shell then colours only outside the marks.
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glEnable(GL_STENCIL_TEST);
      glStencilMask(0xff);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glStencilFunc(GL_ALWAYS, 1, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      glUseProgram(g.depth.id);
      glUniformMatrix4fv(g.depth["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
      for (const Queued& q : outlined) {
        const DrawItem& item = frame.items[q.index];
        GpuMesh& mesh = g.MeshFor(item.mesh);
        glUniformMatrix4fv(g.depth["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
      }
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilFunc(GL_NOTEQUAL, 1, 0xff);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      glUseProgram(g.outline.id);
      glUniformMatrix4fv(g.outline["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform2f(g.outline["uViewport"], static_cast<float>(w), static_cast<float>(h));
      for (const Queued& q : outlined) {
        const DrawItem& item = frame.items[q.index];
        GpuMesh& mesh = g.MeshFor(item.mesh);
        glm::mat3 normalMatrix = NormalMatrix(item.model);
        glUniformMatrix4fv(g.outline["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(g.outline["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform1f(g.outline["uWidth"], item.outlineWidth);
        glUniform4fv(g.outline["uColor"], 1, glm::value_ptr(item.outlineColor));
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
      }
      glDisable(GL_STENCIL_TEST);
    }
    glDepthMask(GL_TRUE);
  }

  // The UI, over the window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, g.screenWidth, g.screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g.uiVertices.clear();
  for (const ui::DrawList* list : frame.ui)
    if (list)
      for (const ui::DrawCommand& c : list->commands) g.uiVertices.insert(g.uiVertices.end(), c.vertices.begin(), c.vertices.end());
  if (!g.uiVertices.empty()) {
    glUseProgram(g.ui.id);
    glUniform2f(g.ui["uScreen"], static_cast<float>(g.screenWidth), static_cast<float>(g.screenHeight));
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    size_t bytes = g.uiVertices.size() * sizeof(ui::DrawVertex);
    // A fresh store each frame keeps the driver from waiting on last frame's draws.
    g.uiCapacity = std::max(bytes, g.uiCapacity);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.uiCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), g.uiVertices.data());
    glEnable(GL_SCISSOR_TEST);
    GLint first = 0;
    for (const ui::DrawList* list : frame.ui) {
      if (!list) continue;
      for (const ui::DrawCommand& c : list->commands) {
        auto count = static_cast<GLsizei>(c.vertices.size());
        if (count == 0) continue;
        // Clip rects are top-left based; GL's scissor counts from the bottom.
        float x0 = std::clamp(c.clip.x, 0.0f, static_cast<float>(g.screenWidth));
        float y0 = std::clamp(c.clip.y, 0.0f, static_cast<float>(g.screenHeight));
        float x1 = std::clamp(c.clip.x + c.clip.z, 0.0f, static_cast<float>(g.screenWidth));
        float y1 = std::clamp(c.clip.y + c.clip.w, 0.0f, static_cast<float>(g.screenHeight));
        if (x1 > x0 && y1 > y0) {
          auto ix0 = static_cast<GLint>(std::floor(x0)), iy1 = static_cast<GLint>(std::ceil(y1));
          glScissor(ix0, g.screenHeight - iy1, static_cast<GLsizei>(std::ceil(x1)) - ix0,
                    iy1 - static_cast<GLint>(std::floor(y0)));
          glBindTexture(GL_TEXTURE_2D, g.TextureFor(c.image, false));
          glDrawArrays(GL_TRIANGLES, first, count);
          ++stats_.drawCalls;
        }
        first += count;
      }
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (!reportedGlError_) Log::Error("OpenGL error 0x{:x} while drawing frame {}", e, frameCount_);
    reportedGlError_ = true;
    ++stats_.glErrors;
  }
}

void GlRenderer::Finish() { glFinish(); }

std::shared_ptr<Image> GlRenderer::ReadScreen() {
  if (!impl_->drewScreen) return nullptr;
  return ReadFramebuffer(0, impl_->screenWidth, impl_->screenHeight, true);
}

std::shared_ptr<Image> GlRenderer::ReadPixels(RenderTarget& target) {
  auto it = impl_->targets.find(&target);
  if (it == impl_->targets.end() || it->second.owner.expired()) return nullptr;
  return ReadFramebuffer(it->second.fbo, it->second.width, it->second.height, false);
}

}  // namespace engine
