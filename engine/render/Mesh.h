#pragma once
// Procedural meshes: the game's whole look is built from these primitives.
// Meshes are centred on their object's origin, in object units; +Y is up and
// a quad faces +Z. Equal shapes share one mesh (MeshCache).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class MeshKind { Cube, RoundedBox, Sphere, Cylinder, Capsule, Plane, Quad };

const char* MeshKindName(MeshKind kind);

struct MeshShape {
  MeshKind kind = MeshKind::Cube;
  // Cube, RoundedBox: the box. Plane: x by z. Quad: x by y. Sphere, Cylinder,
  // Capsule use radius and height instead.
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  // Cylinder, Capsule: total height, caps included.
  float height = 2.0f;
  // RoundedBox: radius of the rounded edges (clamped to half the smallest side).
  float cornerRadius = 0.1f;
  // Around the axis (sphere, cylinder, capsule) or per rounded edge; low-poly by default.
  int segments = 16;

  bool operator==(const MeshShape&) const = default;

  static MeshShape Cube(glm::vec3 size = glm::vec3(1.0f));
  static MeshShape RoundedBox(glm::vec3 size, float cornerRadius, int segments = 4);
  static MeshShape Sphere(float radius = 0.5f, int segments = 16);
  static MeshShape Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
  static MeshShape Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
  static MeshShape Plane(float width = 10.0f, float depth = 10.0f);
  static MeshShape Quad(float width = 1.0f, float height = 1.0f);
};

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  // Averaged over every vertex at the same position, so that pushing the
  // surface out along it (the outline) leaves no cracks at hard edges.
  glm::vec3 outlineNormal;
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
  // Closed meshes may skip back faces; planes and quads are seen from both sides.
  bool closed = true;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
  // Unique per mesh for the life of the program; renderers key GPU copies on it.
  uint64_t id = 0;
  std::string name;

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// Builds a fresh mesh. Out-of-range sizes and segment counts are clamped.
std::shared_ptr<Mesh> BuildMesh(const MeshShape& shape);
// Computes outline normals, bounds and a new id for a mesh filled by hand.
void FinishMesh(Mesh& mesh);

// Shares one mesh between equal shapes for as long as someone holds it.
class MeshCache {
 public:
  static std::shared_ptr<const Mesh> Get(const MeshShape& shape);
};

}  // namespace engine
