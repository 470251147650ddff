/*
 * Builds triangle meshes from shape descriptions and shares them between users. The MeshShape
 * functions fill in a description; BuildMesh turns it into vertices and indices through a face
 * grid for boxes and flat shapes or a lathe for round ones. FinishMesh then derives the outline
 * normals, the bounds and an id from the vertices, so it has to run last. MeshCache::Get sits on
 * top and returns a living mesh of an equal shape before building another. Triangles wind
 * counter-clockwise seen from outside, which the scene pass relies on for culling.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <tuple>

namespace engine {

namespace {

// Atomic, so meshes built on different threads still get different ids; the first one given out is
// 1.
std::atomic<uint64_t> g_meshIds{0};

// The outline normal starts as the surface normal until FinishMesh replaces it.
void AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) { m.vertices.push_back({p, n, uv, n}); }

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  // Collapsed at a pole: sin(pi) is not quite 0, so compare positions, not the area.
  auto same = [](glm::vec3 p, glm::vec3 q) { return glm::length(p - q) < 1e-6f; };
  // In a sphere's bottom row a and b coincide, so of each quad's two triangles only (a, c, d) is
  // kept.
  if (same(pa, pb) || same(pb, pc) || same(pc, pa)) return;
  m.indices.insert(m.indices.end(), {a, b, c});
}

// One face of a box: centre, in-plane axes u (right) and v (up) with cross(u, v)
// pointing out, half extents along them, and the grid coordinates (in -1..1).
void AddFaceGrid(Mesh& m, glm::vec3 normal, glm::vec3 u, glm::vec3 v, glm::vec3 half,
                 const std::vector<float>& coordsU, const std::vector<float>& coordsV, float corner) {
  // The axes may point the negative way, hence the abs: half (1, 2, 3) along u = (0, 0, -1) gives
  // 3.
  float hn = std::abs(glm::dot(half, normal)), hu = std::abs(glm::dot(half, u)), hv = std::abs(glm::dot(half, v));
  auto base = static_cast<uint32_t>(m.vertices.size());
  int nu = static_cast<int>(coordsU.size()), nv = static_cast<int>(coordsV.size());
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      glm::vec3 p = normal * hn + u * (coordsU[i] * hu) + v * (coordsV[j] * hv);
      glm::vec3 n = normal;
      if (corner > 0) {
        // Pulls the point into the box shrunk by the corner radius, then pushes it back out by
        // that radius. With half extents 1 and corner 0.25, (1, 1, 1) goes to 0.75 and out to
        // about 0.894 on each axis. In the flat middle only the normal axis is clamped, so the
        // point stays where it was.
        glm::vec3 inner = glm::clamp(p, -half + corner, half - corner);
        n = glm::normalize(p - inner);
        p = inner + n * corner;
      }
      glm::vec2 uv((coordsU[i] + 1) * 0.5f, (coordsV[j] + 1) * 0.5f);
      AddVertex(m, p, n, uv);
    }
  }
  for (int j = 0; j + 1 < nv; ++j) {
    for (int i = 0; i + 1 < nu; ++i) {
      // Lower left, lower right, upper right and upper left of a grid cell; base skips the
      // vertices of earlier faces.
      uint32_t a = base + j * nu + i, b = a + 1, c = a + nu + 1, d = a + nu;
      AddTriangle(m, a, b, c);
      AddTriangle(m, a, c, d);
    }
  }
}

// In each table row cross(u, v) equals n, which makes AddFaceGrid's triangles face outward.
struct Face {
  glm::vec3 n, u, v;
};
constexpr Face kBoxFaces[] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

void BuildBox(Mesh& m, glm::vec3 size, float corner, int segments) {
  glm::vec3 half = glm::max(size, glm::vec3(1e-4f)) * 0.5f;
  // A larger radius would turn the shrunken box inside out along its shortest side.
  corner = std::clamp(corner, 0.0f, std::min({half.x, half.y, half.z}));
  for (const Face& f : kBoxFaces) {
    std::vector<float> cu{-1, 1}, cv{-1, 1};
    if (corner > 0) {
      // Grid lines crowd into the rounded bands at both ends of each side.
      auto band = [&](glm::vec3 axis) {
        float h = std::abs(glm::dot(half, axis));
        float r = corner / h;
        std::vector<float> c;
        // With half extent 1, corner 0.25 and 2 segments the lines are -1, -0.875, -0.75, 0.75,
        // 0.875 and 1.
        for (int i = 0; i <= segments; ++i) c.push_back(-1 + r * i / segments);
        for (int i = 0; i <= segments; ++i) {
          float x = 1 - r + r * i / segments;
          // When the radius fills the whole side, both bands meet at 0 and the second copy of that
          // line is dropped.
          if (x > c.back() + 1e-6f) c.push_back(x);
        }
        return c;
      };
      cu = band(f.u);
      cv = band(f.v);
    }
    AddFaceGrid(m, f.n, f.u, f.v, half, cu, cv, corner);
  }
}

// A surface of revolution about +Y. Each strip is a run of rings joined
// to each other; strips meet at hard edges (duplicated vertices).
struct Ring {
  float radius, y;
  glm::vec2 normal;  // (radial, up)
};
void BuildLathe(Mesh& m, const std::vector<std::vector<Ring>>& strips, int segments) {
  for (const auto& strip : strips) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    // The last column repeats the first one's positions with u = 1 instead of 0, so a texture
    // closes around the seam.
    int cols = segments + 1;
    for (size_t r = 0; r < strip.size(); ++r) {
      const Ring& ring = strip[r];
      for (int j = 0; j <= segments; ++j) {
        float a = glm::two_pi<float>() * j / segments;
        glm::vec3 radial(std::sin(a), 0, std::cos(a));
        glm::vec3 p = radial * ring.radius + glm::vec3(0, ring.y, 0);
        glm::vec3 n = glm::normalize(radial * ring.normal.x + glm::vec3(0, ring.normal.y, 0));
        float v = strip.size() > 1 ? static_cast<float>(r) / (strip.size() - 1) : 0.0f;
        AddVertex(m, p, n, {static_cast<float>(j) / segments, v});
      }
    }
    for (size_t r = 0; r + 1 < strip.size(); ++r) {
      for (int j = 0; j < segments; ++j) {
        uint32_t a = base + r * cols + j, b = a + 1, c = a + cols + 1, d = a + cols;
        AddTriangle(m, a, b, c);
        AddTriangle(m, a, c, d);
      }
    }
  }
}

// Rings of a sphere cap from angle `from` to `to` (radians from the south pole).
void AddSphereRings(std::vector<Ring>& out, float radius, float centreY, int count, float from, float to) {
  for (int i = 0; i <= count; ++i) {
    float t = from + (to - from) * i / count;
    // The minus sign makes angle 0 the bottom: radius 1 gives y = -1 at 0, y = 0 at a quarter turn
    // and y = 1 at pi.
    float s = std::sin(t), c = -std::cos(t);
    out.push_back({radius * s, centreY + radius * c, {s, c}});
  }
}

}  // namespace

const char* MeshKindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::Cube: return "Cube";
    case MeshKind::RoundedBox: return "RoundedBox";
    case MeshKind::Sphere: return "Sphere";
    case MeshKind::Cylinder: return "Cylinder";
    case MeshKind::Capsule: return "Capsule";
    case MeshKind::Plane: return "Plane";
    case MeshKind::Quad: return "Quad";
  }
  // Reached only by a value outside the enum's listed kinds.
  return "?";
}

MeshShape MeshShape::Cube(glm::vec3 size) {
  MeshShape s;
  s.kind = MeshKind::Cube;
  s.size = size;
  return s;
}
MeshShape MeshShape::RoundedBox(glm::vec3 size, float cornerRadius, int segments) {
  MeshShape s;
  s.kind = MeshKind::RoundedBox;
  s.size = size;
  s.cornerRadius = cornerRadius;
  s.segments = segments;
  return s;
}
MeshShape MeshShape::Sphere(float radius, int segments) {
  MeshShape s;
  s.kind = MeshKind::Sphere;
  s.radius = radius;
  s.segments = segments;
  return s;
}
MeshShape MeshShape::Cylinder(float radius, float height, int segments) {
  MeshShape s;
  s.kind = MeshKind::Cylinder;
  s.radius = radius;
  s.height = height;
  s.segments = segments;
  return s;
}
MeshShape MeshShape::Capsule(float radius, float height, int segments) {
  MeshShape s = Cylinder(radius, height, segments);
  s.kind = MeshKind::Capsule;
  return s;
}
MeshShape MeshShape::Plane(float width, float depth) {
  MeshShape s;
  s.kind = MeshKind::Plane;
  s.size = {width, 0, depth};
  return s;
}
MeshShape MeshShape::Quad(float width, float height) {
  MeshShape s;
  s.kind = MeshKind::Quad;
  s.size = {width, height, 0};
  return s;
}

std::shared_ptr<Mesh> BuildMesh(const MeshShape& shape) {
  auto m = std::make_shared<Mesh>();
  m->name = MeshKindName(shape.kind);
  float radius = std::max(shape.radius, 1e-4f);
  float height = std::max(shape.height, 1e-4f);
  switch (shape.kind) {
    case MeshKind::Cube:
      BuildBox(*m, shape.size, 0, 1);
      break;
    case MeshKind::RoundedBox:
      BuildBox(*m, shape.size, shape.cornerRadius, std::clamp(shape.segments, 1, 16));
      break;
    case MeshKind::Sphere: {
      int seg = std::clamp(shape.segments, 3, 128);
      std::vector<Ring> rings;
      // Pole to pole is half a turn, so half the segments suffice: 32 around gives 16 steps, or 17
      // rings.
      AddSphereRings(rings, radius, 0, std::max(seg / 2, 2), 0, glm::pi<float>());
      BuildLathe(*m, {rings}, seg);
      break;
    }
    case MeshKind::Cylinder: {
      int seg = std::clamp(shape.segments, 3, 128);
      float h = height * 0.5f;
      // Bottom cap, wall and top cap are separate strips, so the rims keep their own normals and
      // stay sharp.
      BuildLathe(*m,
                 {{{0, -h, {0, -1}}, {radius, -h, {0, -1}}},
                  {{radius, -h, {1, 0}}, {radius, h, {1, 0}}},
                  {{radius, h, {0, 1}}, {0, h, {0, 1}}}},
                 seg);
      break;
    }
    case MeshKind::Capsule: {
      int seg = std::clamp(shape.segments, 3, 128);
      // The height includes both caps: height 2 and radius 0.5 put the cap centres at -0.5 and 0.5
      // and the tips at -1 and 1. A height below twice the radius leaves a plain sphere.
      float half = std::max(height * 0.5f - radius, 0.0f);
      int capRings = std::max(seg / 4, 2);
      std::vector<Ring> rings;
      AddSphereRings(rings, radius, -half, capRings, 0, glm::half_pi<float>());
      std::vector<Ring> top;
      AddSphereRings(top, radius, half, capRings, glm::half_pi<float>(), glm::pi<float>());
      // In a single strip the two equator rings are joined to each other, and that forms the
      // straight wall. If they coincide, AddTriangle drops the collapsed triangles.
      rings.insert(rings.end(), top.begin(), top.end());
      BuildLathe(*m, {rings}, seg);
      break;
    }
    case MeshKind::Plane: {
      glm::vec3 half(std::max(shape.size.x, 1e-4f) * 0.5f, 0, std::max(shape.size.z, 1e-4f) * 0.5f);
      AddFaceGrid(*m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, half, {-1, 1}, {-1, 1}, 0);
      // A flat sheet has no inside, so the scene pass must not cull its back.
      m->closed = false;
      break;
    }
    case MeshKind::Quad: {
      glm::vec3 half(std::max(shape.size.x, 1e-4f) * 0.5f, std::max(shape.size.y, 1e-4f) * 0.5f, 0);
      AddFaceGrid(*m, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, half, {-1, 1}, {-1, 1}, 0);
      m->closed = false;
      break;
    }
  }
  FinishMesh(*m);
  return m;
}

void FinishMesh(Mesh& mesh) {
  // Quantised positions: vertices that meet at an edge share one outline normal.
  using Key = std::tuple<int64_t, int64_t, int64_t>;
  auto keyOf = [](glm::vec3 p) {
    // Rounds to steps of 0.0001, so tiny float differences between faces do not split a shared
    // corner.
    return Key{std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
  };
  std::map<Key, glm::vec3> sums;
  // At a cube's corner three face normals add up to (1, 1, 1), which becomes about 0.577 on each
  // axis.
  for (const MeshVertex& v : mesh.vertices) sums[keyOf(v.position)] += v.normal;
  for (MeshVertex& v : mesh.vertices) {
    glm::vec3 s = sums[keyOf(v.position)];
    // Opposite normals can cancel out; the vertex then keeps its own.
    v.outlineNormal = glm::length(s) > 1e-6f ? glm::normalize(s) : v.normal;
  }
  // An empty mesh keeps the bounds it came with.
  if (!mesh.vertices.empty()) {
    mesh.boundsMin = mesh.boundsMax = mesh.vertices[0].position;
    for (const MeshVertex& v : mesh.vertices) {
      mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
      mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
    }
  }
  // Each call gives a new id, even for a mesh that already had one.
  mesh.id = ++g_meshIds;
}

std::shared_ptr<const Mesh> MeshCache::Get(const MeshShape& shape) {
  struct Entry {
    MeshShape shape;
    // Weak, so the cache does not keep a mesh alive once its last user lets go.
    std::weak_ptr<const Mesh> mesh;
  };
  static std::vector<Entry> entries;
  for (auto it = entries.begin(); it != entries.end();) {
    // Dead entries are cleared during the search, up to the point where a match ends it.
    if (it->mesh.expired()) {
      it = entries.erase(it);
      continue;
    }
    if (it->shape == shape) return it->mesh.lock();
    ++it;
  }
  std::shared_ptr<const Mesh> made = BuildMesh(shape);
  entries.push_back({shape, made});
  return made;
}

}  // namespace engine
