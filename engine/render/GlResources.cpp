/*
 * Keeps the GL copies of meshes, images and render targets, made on first use and looked up by id
 * or address. Each entry holds a weak owner, so the cache keeps nothing alive; PurgeExpired frees
 * the GL objects of owners that are gone. A lookup also compares owners, because an id or address
 * can come back with a different object. Create must run before TextureFor can hand out the white
 * and black fallbacks.
 */
#include "engine/render/GlResources.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {

// Location 0 is the position, matching the layout MeshFor records.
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

GLuint OnePixel(uint8_t r, uint8_t g, uint8_t b) {
  const uint8_t rgba[4] = {r, g, b, 255};
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The default minifying filter expects mipmaps; without this the one-level texture would be
  // incomplete and not sample its colour.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

// Compares control blocks, not pointers. A weak pointer keeps its control block even after
// expiring, so a new object at a reused address still counts as different.
template <typename T>
bool SameOwner(const std::weak_ptr<T>& w, const std::shared_ptr<T>& s) {
  return !w.owner_before(s) && !s.owner_before(w);
}

}  // namespace

GlResources::~GlResources() {
  for (auto& [id, m] : meshes_) Delete(m);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [key, t] : targets_) Delete(t);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &black_);
}

bool GlResources::Create(std::string& error) {
  if (!depth_.Build("depth", kDepthVertex, kDepthFragment, error)) return false;
  white_ = OnePixel(255, 255, 255);
  black_ = OnePixel(0, 0, 0);
  return true;
}

void GlResources::Delete(const GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

void GlResources::Delete(const GpuTarget& t) {
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteTextures(1, &t.color);
  glDeleteRenderbuffers(1, &t.depthStencil);
}

void GlResources::Draw(const GpuMesh& mesh) {
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Deletes GL objects, so the context must be current. Render calls it after issuing the queued
// readbacks, which may still read from a target whose owner has gone.
void GlResources::PurgeExpired() {
  std::erase_if(meshes_, [](auto& e) {
    if (!e.second.owner.expired()) return false;
    Delete(e.second);
    return true;
  });
  std::erase_if(textures_, [](auto& e) {
    if (!e.second.owner.expired()) return false;
    glDeleteTextures(1, &e.second.id);
    return true;
  });
  std::erase_if(targets_, [](auto& e) {
    if (!e.second.owner.expired()) return false;
    Delete(e.second);
    return true;
  });
}

// Uploads a mesh the first time it is seen. Later calls compare only id and owner, so vertices
// edited in place on the same mesh are not uploaded again.
GpuMesh& GlResources::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh->id);
  if (it != meshes_.end() && SameOwner(it->second.owner, mesh)) return it->second;
  // Same id but another owner: the old buffers belong to a different mesh and are replaced.
  if (it != meshes_.end()) {
    Delete(it->second);
    meshes_.erase(it);
  }
  GpuMesh& g = meshes_[mesh->id];
  g.owner = mesh;
  g.indexCount = static_cast<GLsizei>(mesh->indices.size());
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is part of the vertex array's state, so g.vao has to be bound here;
  // Draw then needs to bind only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  auto attrib = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offset));
  };
  attrib(0, 3, offsetof(MeshVertex, position));
  attrib(1, 3, offsetof(MeshVertex, normal));
  attrib(2, 2, offsetof(MeshVertex, uv));
  attrib(3, 3, offsetof(MeshVertex, outlineNormal));
  // Unbound so that a later element buffer binding cannot change this mesh's array.
  glBindVertexArray(0);
  return g;
}

// Picks a texture in order: a live image gives its render target's colour texture, or black if
// that target has no entry; a null, empty or short image gives white; anything else gets its own
// cached texture.
GLuint GlResources::TextureFor(const std::shared_ptr<Image>& image, bool mipmaps) {
  if (image && !image->liveSource.expired()) {
    // The source could expire between the check and the lock, so the locked pointer is tested
    // again before use.
    std::shared_ptr<const void> source = image->liveSource.lock();
    auto it = source ? targets_.find(static_cast<const RenderTarget*>(source.get())) : targets_.end();
    return it != targets_.end() ? it->second.color : black_;
  }
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<size_t>(image->width) * image->height * 4)
    return white_;
  // Filter and wrap settings live in the texture object, so an image used both with and without
  // mipmaps gets two textures.
  auto key = std::make_pair(static_cast<const Image*>(image.get()), mipmaps);
  auto it = textures_.find(key);
  if (it != textures_.end() && !SameOwner(it->second.owner, image)) {
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    GpuTexture t;
    t.owner = image;
    glGenTextures(1, &t.id);
    it = textures_.emplace(key, t).first;
  }
  GpuTexture& t = it->second;
  // Uploads only when the version or size differs from what was last sent. Whoever edits the
  // pixels at the same size must therefore change the version for the edit to show.
  if (t.version != image->version || t.width != image->width || t.height != image->height) {
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An unchanged size overwrites the existing storage; a new size has to allocate it again.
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
    // Runs after each upload, since the smaller levels are not updated by writing level 0.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    t.version = image->version;
    t.width = image->width;
    t.height = image->height;
  }
  return t.id;
}

// Returns the framebuffer for a target, building it on first use and again when the size changes.
// Null means it cannot be drawn into; nothing is cached then, so the next call tries again.
// Building leaves framebuffer 0 bound, so callers bind the result themselves.
GpuTarget* GlResources::TargetFor(const std::shared_ptr<RenderTarget>& target) {
  auto it = targets_.find(target.get());
  if (it != targets_.end() && !SameOwner(it->second.owner, target)) {
    Delete(it->second);
    targets_.erase(it);
    it = targets_.end();
  }
  if (it != targets_.end() && it->second.width == target->width() && it->second.height == target->height())
    return &it->second;
  if (it != targets_.end()) {
    Delete(it->second);
    targets_.erase(it);
  }
  GpuTarget t;
  t.owner = target;
  t.width = target->width();
  t.height = target->height();
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  // Null data allocates the storage with undefined contents; the target has to be cleared or drawn
  // before its pixels mean anything.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glGenRenderbuffers(1, &t.depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
  // One packed buffer serves both depth and stencil, so it is attached once, to the combined
  // attachment point.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Render target {}x{} cannot be drawn into (framebuffer status 0x{:x})", t.width, t.height,
               status);
    Delete(t);
    return nullptr;
  }
  return &(targets_[target.get()] = t);
}

// Looks up without creating. An expired owner means the entry belonged to an earlier target at
// this address, so it counts as not found.
const GpuTarget* GlResources::FindTarget(const RenderTarget& target) const {
  auto it = targets_.find(&target);
  if (it == targets_.end() || it->second.owner.expired()) return nullptr;
  return &it->second;
}

// Reads straight into memory, so it blocks until the GPU has finished drawing. Returns null for an
// empty size, and leaves the read framebuffer at 0.
std::shared_ptr<Image> ReadFramebuffer(GLuint fbo, int width, int height, bool opaque) {
  if (width <= 0 || height <= 0) return nullptr;
  auto img = std::make_shared<Image>();
  img->width = width;
  img->height = height;
  img->rgba.resize(static_cast<size_t>(width) * height * 4);
  std::vector<uint8_t> rows(img->rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  // Only the window's framebuffer has a back buffer to choose; the targets read from their colour
  // attachment.
  if (fbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first; pictures are top row first.
  size_t stride = static_cast<size_t>(width) * 4;
  // With height 3, output row 0 takes GL row 2, row 1 takes row 1 and row 2 takes row 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.data() + (height - 1 - y) * stride, stride, img->rgba.data() + y * stride);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
  if (opaque)
    for (size_t i = 3; i < img->rgba.size(); i += 4) img->rgba[i] = 255;
  return img;
}

}  // namespace engine
