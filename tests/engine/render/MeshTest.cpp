/*
 * Builds meshes from shape descriptions and checks their geometry by measurement instead of
 * comparing vertex lists. For solids, OpenEdges shows that the surface is closed, and SignedVolume
 * then gives both size and winding, since a shape turned inside out comes out negative. Flat
 * shapes have no volume, so their triangle normals are compared with a facing direction. The
 * remaining tests cover outline normals, sizes and segment counts out of range, and the cache,
 * which shares a mesh only as long as somebody holds it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <tuple>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Signed volume by the divergence theorem: positive when every triangle winds
// counter-clockwise seen from outside, and near the true volume when closed.
float SignedVolume(const Mesh& m) {
  // Each triangle forms a tetrahedron with the origin, with a sixth of the triple product as its
  // signed volume. Parts outside the shape cancel only when the surface is closed, so the result
  // means little for an open mesh. The sum is kept in double so that many small terms don't lose
  // digits.
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
              c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Every edge of a closed surface is shared by exactly two triangles (by position).
int OpenEdges(const Mesh& m) {
  using P = std::tuple<long, long, long>;
  // Vertices are matched by position on a grid of 1e-4, not by index, because faces may repeat a
  // corner with another normal. For example, 0.5 and 0.50001 both become 5000.
  auto key = [](glm::vec3 p) { return P{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; };
  std::map<std::pair<P, P>, int> edges;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      P a = key(m.vertices[m.indices[i + e]].position), b = key(m.vertices[m.indices[i + (e + 1) % 3]].position);
      // Sorting the two ends makes a-b and b-a the same edge, as neighbouring triangles run along
      // it in opposite directions. A triangle with two corners in one spot would add an edge from
      // that point to itself and be reported as open.
      edges[std::minmax(a, b)]++;
    }
  int open = 0;
  for (auto& [edge, count] : edges)
    if (count != 2) ++open;
  return open;
}

TEST(MeshTest, ClosedShapesAreWatertightFaceOutwardsAndHaveTheirSize) {
  const float pi = glm::pi<float>();
  // Volumes come from the ideal formulas. The rounded box has an inner box of 1.6 x 0.6 x 0.6 =
  // 0.576, slabs of 0.912, edges of about 0.352 and corners of about 0.034, together about 1.873.
  // The capsule's height of 2 includes its caps, which leaves a cylinder of length 1 plus one
  // ball.
  struct Case {
    const char* name;
    MeshShape shape;
    glm::vec3 size;
    float volume, tolerance;  // relative: low-poly shapes are a bit smaller than the ideal
  } cases[] = {
      {"cube", MeshShape::Cube({1, 2, 3}), {1, 2, 3}, 6, 1e-4f},
      // The inner box grown by a ball of the corner radius: box, slabs, quarter cylinders, ball.
      {"rounded box", MeshShape::RoundedBox({2, 1, 1}, 0.2f), {2, 1, 1},
       1.6f * 0.6f * 0.6f + 2 * (1.6f * 0.6f * 2 + 0.6f * 0.6f) * 0.2f + pi * 0.04f / 4 * 4 * (1.6f + 0.6f + 0.6f) +
           4.0f / 3 * pi * 0.008f,
       0.03f},
      {"sphere", MeshShape::Sphere(0.5f, 32), {1, 1, 1}, 4.0f / 3 * pi * 0.125f, 0.03f},
      {"cylinder", MeshShape::Cylinder(0.5f, 2, 32), {1, 2, 1}, pi * 0.25f * 2, 0.03f},
      {"capsule", MeshShape::Capsule(0.5f, 2, 32), {1, 2, 1}, pi * 0.25f * 1 + 4.0f / 3 * pi * 0.125f, 0.03f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = BuildMesh(c.shape);
    EXPECT_TRUE(m->closed);
    EXPECT_EQ(OpenEdges(*m), 0);
    // The fixed 1e-3 adds room for rounding: the cube may be off by 6 * 1e-4 + 1e-3 = 0.0016.
    EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance + 1e-3f);
    glm::vec3 extent = m->boundsMax - m->boundsMin;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(extent[i], c.size[i], 0.02f * c.size[i]) << "axis " << i;
    EXPECT_NEAR(glm::length(m->boundsMin + m->boundsMax), 0.0f, 1e-3f);  // centred
  }
}

TEST(MeshTest, FlatShapesFaceTheirWayAndAreSeenFromBothSides) {
  auto plane = BuildMesh(MeshShape::Plane(4, 2));
  auto quad = BuildMesh(MeshShape::Quad(1, 3));
  for (auto& [mesh, facing, extent] : {std::tuple{plane, glm::vec3(0, 1, 0), glm::vec3(4, 0, 2)},
                                        std::tuple{quad, glm::vec3(0, 0, 1), glm::vec3(1, 3, 0)}}) {
    SCOPED_TRACE(mesh->name);
    EXPECT_FALSE(mesh->closed);
    EXPECT_EQ(mesh->triangleCount(), 2);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      glm::vec3 a = mesh->vertices[mesh->indices[i]].position, b = mesh->vertices[mesh->indices[i + 1]].position,
                c = mesh->vertices[mesh->indices[i + 2]].position;
      // The cross product points to the side from which the corners run counter-clockwise, so a
      // positive dot means the triangle faces the expected way.
      EXPECT_GT(glm::dot(glm::cross(b - a, c - a), facing), 0.0f);
    }
    EXPECT_NEAR(glm::length(mesh->boundsMax - mesh->boundsMin - extent), 0.0f, 1e-4f);
  }
}

TEST(MeshTest, OutlineNormalsAreSharedWhereFacesMeet) {
  auto cube = BuildMesh(MeshShape::Cube());
  for (const MeshVertex& v : cube->vertices) {
    // A cube corner pushes out along its diagonal, so the shell has no cracks.
    glm::vec3 expected = glm::normalize(glm::sign(v.position));
    EXPECT_NEAR(glm::length(v.outlineNormal - expected), 0.0f, 1e-4f);
  }
}

TEST(MeshTest, BadSizesAndSegmentCountsStillGiveAUsableMesh) {
  MeshShape bad[] = {MeshShape::Cube({-1, 0, 2}),        MeshShape::RoundedBox({1, 1, 1}, 5.0f, 0),
                     MeshShape::Sphere(-1.0f, 0),         MeshShape::Cylinder(0.5f, -2.0f, 1),
                     MeshShape::Capsule(2.0f, 1.0f, 10000), MeshShape::Plane(0, 0)};
  for (const MeshShape& s : bad) {
    SCOPED_TRACE(MeshKindName(s.kind));
    auto m = BuildMesh(s);
    EXPECT_GT(m->triangleCount(), 0);
    for (const MeshVertex& v : m->vertices) {
      // Normalising a zero-length vector gives NaN, which a collapsed size could cause; one
      // component is enough to notice that in the outline normal.
      EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
      EXPECT_TRUE(std::isfinite(v.outlineNormal.x));
    }
    for (uint32_t i : m->indices) EXPECT_LT(i, m->vertices.size());
  }
}

TEST(MeshTest, CacheSharesEqualShapesWhileHeld) {
  auto a = MeshCache::Get(MeshShape::Sphere(0.5f, 12));
  auto b = MeshCache::Get(MeshShape::Sphere(0.5f, 12));
  auto c = MeshCache::Get(MeshShape::Sphere(0.5f, 13));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a->id, c->id);
  // The id is copied before the pointers are dropped. Comparing addresses later would prove
  // nothing, since a new mesh may land where the old one was.
  uint64_t id = a->id;
  // Both holders have to let go, as either one would keep the mesh alive; c holds a different
  // shape and doesn't count.
  a.reset();
  b.reset();
  EXPECT_NE(MeshCache::Get(MeshShape::Sphere(0.5f, 12))->id, id);  // rebuilt once nobody held it
}

}  // namespace
}  // namespace engine
