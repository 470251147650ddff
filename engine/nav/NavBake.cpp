/*
 * Turns floor and obstacle boxes into one block of Detour navigation data, using Recast for the
 * voxel work. The floors and obstacles each become a triangle soup, both are rasterized into a
 * height field, and that is narrowed step by step to regions, contours, polygons and a detail
 * mesh. The order of the steps matters: obstacle footprints are cut out before the area is eroded,
 * so that the agent's radius is kept from them too. A step that fails ends the bake with an error
 * text and no data. On success the caller owns the returned block.
 */
#include "engine/nav/NavBake.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"

namespace engine::nav_detail {

namespace {

// Detour's default query filter passes over polygons whose flags are zero, so a polygon needs this
// bit to be found or walked on.
constexpr unsigned short kWalkableFlag = 1;
// Above this many cells the grid gets coarser rather than the bake slower.
constexpr long kMaxCells = 4'000'000;

// Corner indices of each face, in cyclic order: -x, +x, -y, +y, -z, +z.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                              {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

// A triangle soup as Recast reads it: three floats per vertex and three vertex indices per
// triangle. Each box adds eight vertices and twelve triangles, and no vertices are shared between
// boxes.
struct Mesh {
  std::vector<float> verts;
  std::vector<int> tris;
  void Add(const Box& box) {
    int base = static_cast<int>(verts.size() / 3);
    glm::vec3 middle(0.0f);
    for (const glm::vec3& c : box.corners) {
      verts.insert(verts.end(), {c.x, c.y, c.z});
      middle += c / 8.0f;
    }
    for (int f = 0; f < 6; ++f) {
      const int* face = kFaces[f];
      // Corners 0 and 2 of a face lie diagonally opposite, so their midpoint is the middle of the
      // face, and the step from the box's middle to it points outward.
      glm::vec3 faceMiddle = (box.corners[face[0]] + box.corners[face[2]]) * 0.5f;
      glm::vec3 outward = faceMiddle - middle;
      // A flat box (a plane) has its top and bottom in one place: the top faces up.
      if (glm::length(outward) < 1e-6f)
        outward = f == 3 ? glm::vec3(0, 1, 0) : f == 2 ? glm::vec3(0, -1, 0) : outward;
      for (int t = 0; t < 2; ++t) {
        // Splits the face as a fan around its first corner: the top face {2, 3, 7, 6} gives the
        // triangles 2, 3, 7 and 2, 7, 6.
        int a = face[0], b = face[1 + t], c = face[2 + t];
        // Recast takes a triangle's normal as (b - a) x (c - a); keep it pointing out of the box
        // whatever the scale's sign, so that only top faces count as floor.
        glm::vec3 n = glm::cross(box.corners[b] - box.corners[a], box.corners[c] - box.corners[a]);
        // On an upright unit box the top triangle 2, 3, 7 has the normal (1,0,0) x (1,0,1) =
        // (0,-1,0), against the outward +y, so it is stored as 2, 7, 3.
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        tris.insert(tris.end(), {base + a, base + b, base + c});
      }
    }
  }
  int vertexCount() const { return static_cast<int>(verts.size() / 3); }
  int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

// The outline of a box seen from above (convex hull of its corners in x-z).
std::vector<float> Footprint(const Box& box) {
  // Monotone chain: sort the points, build the lower half of the hull from left to right, then the
  // upper half back again. Popping on a cross product of zero also removes duplicates, so the
  // eight corners of an upright box leave four points.
  std::vector<glm::vec2> pts;
  for (const glm::vec3& c : box.corners) pts.push_back({c.x, c.z});
  std::sort(pts.begin(), pts.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Starts at the last point but one, since the last already ends the lower half. The bound
  // `lower` keeps this pass from popping points of that half.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper half ends on the starting point again, so the last entry is dropped.
  hull.resize(k > 0 ? k - 1 : 0);
  std::vector<float> out;
  for (glm::vec2 p : hull) out.insert(out.end(), {p.x, 0.0f, p.y});
  return out;
}

// Makes a Recast free function part of the pointer type, so that every early return in the bake
// releases what was allocated so far.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;

}  // namespace

BakeResult BakeBoxes(const std::vector<Box>& floors, const std::vector<Box>& obstacles,
                     const NavBakeSettings& s) {
  BakeResult result;
  if (floors.empty()) {
    result.error = "no floors to bake";
    return result;
  }
  Mesh floorMesh, obstacleMesh;
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  // Starting below zero lets the first floor win even when its area is zero; on a tie the earlier
  // floor stays.
  float mainTop = 0, mainArea = -1;
  for (const Box& b : floors) {
    floorMesh.Add(b);
    glm::vec3 blo(INFINITY), bhi(-INFINITY);
    for (const glm::vec3& c : b.corners) {
      blo = glm::min(blo, c);
      bhi = glm::max(bhi, c);
    }
    lo = glm::min(lo, blo);
    hi = glm::max(hi, bhi);
    float area = (bhi.x - blo.x) * (bhi.z - blo.z);
    if (area > mainArea) {
      mainArea = area;
      mainTop = bhi.y;
    }
  }
  for (const Box& b : obstacles) obstacleMesh.Add(b);

  // The lower limit of one centimetre keeps the divisions by cell size and cell height below away
  // from zero.
  float cs = std::max(s.cellSize, 0.01f);
  float ch = std::max(s.cellHeight, 0.01f);
  // Room above the highest floor for a standing agent, so that low obstacles block.
  glm::vec3 bmin = lo - glm::vec3(cs * 2, ch * 2, cs * 2);
  glm::vec3 bmax = hi + glm::vec3(cs * 2, s.agentHeight + ch * 4, cs * 2);
  // Heights are whole cells up from bmin; put the largest floor's top just
  // under a cell boundary so that agents on it stand at its exact height.
  float cellsUp = std::ceil((mainTop - bmin.y) / ch);
  // With the top at 0, bmin.y at -0.45 and 0.1 cells, cellsUp is 5 and bmin.y becomes -0.4999. The
  // top then lies 4.999 cells up, is rounded to 5 and comes out at 0.0001.
  bmin.y = mainTop - (cellsUp - 0.001f) * ch;
  int width = 0, height = 0;
  rcCalcGridSize(&bmin.x, &bmax.x, cs, &width, &height);
  // Each pass cuts the cell count by about 1.56 (1.25 squared). The loop has to finish before the
  // settings below are converted to cells, as they divide by the final cs.
  while (static_cast<long>(width) * height > kMaxCells) {
    cs *= 1.25f;
    rcCalcGridSize(&bmin.x, &bmax.x, cs, &width, &height);
  }
  if (cs != std::max(s.cellSize, 0.01f))
    Log::Warning("Navigation floor is {:.0f} x {:.0f} m; baking with {:.2f} m cells", hi.x - lo.x,
                 hi.z - lo.z, cs);

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.width = width;
  cfg.height = height;
  rcVcopy(cfg.bmin, &bmin.x);
  rcVcopy(cfg.bmax, &bmax.x);
  cfg.walkableSlopeAngle = s.maxSlopeDegrees;
  // Height and radius round up and climb rounds down, so the grid never grants an agent more than
  // it asked for: with 0.1 cells, a height of 1.75 needs 18 cells and a climb of 0.45 allows 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Regions smaller than about 0.8 m across are dropped, merged below 2 m.
  cfg.minRegionArea = static_cast<int>(rcSqr(0.8f / cs));
  cfg.mergeRegionArea = static_cast<int>(rcSqr(2.0f / cs));
  // Detour stores at most six vertices per polygon and refuses data built with more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = ch;

  rcContext ctx(false);
  auto fail = [&](const char* step) {
    result.error = fmt::format("{} failed", step);
    return result;
  };

  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, cfg.bmin, cfg.bmax, cs, ch))
    return fail("creating the height field");
  // Triangles start as not walkable, and only those within the slope limit are marked. Sides and
  // undersides are rasterized all the same, as solid matter.
  std::vector<unsigned char> floorAreas(floorMesh.triangleCount(), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, floorMesh.verts.data(), floorMesh.vertexCount(),
                          floorMesh.tris.data(), floorMesh.triangleCount(), floorAreas.data());
  if (!rcRasterizeTriangles(&ctx, floorMesh.verts.data(), floorMesh.vertexCount(), floorMesh.tris.data(),
                            floorAreas.data(), floorMesh.triangleCount(), *solid, cfg.walkableClimb))
    return fail("rasterizing floors");
  // Obstacles go into the same height field with no walkable area. Where an obstacle's top is
  // within the climb of a floor's, Recast merges the spans and keeps the floor's mark, which the
  // footprint pass below takes away.
  if (obstacleMesh.triangleCount() > 0) {
    std::vector<unsigned char> none(obstacleMesh.triangleCount(), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&ctx, obstacleMesh.verts.data(), obstacleMesh.vertexCount(),
                              obstacleMesh.tris.data(), none.data(), obstacleMesh.triangleCount(), *solid,
                              cfg.walkableClimb))
      return fail("rasterizing obstacles");
  }
  // Spans without head room (under a table top) are not walkable.
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("compacting the height field");
  solid.reset();
  // The whole footprint of an obstacle is off limits, even where it is low
  // enough to step onto.
  for (const Box& b : obstacles) {
    std::vector<float> outline = Footprint(b);
    // Fewer than three points (nine floats) enclose no area, as with an upright plane seen from
    // above.
    if (outline.size() < 9) continue;
    float bottom = INFINITY, top = -INFINITY;
    for (const glm::vec3& c : b.corners) {
      bottom = std::min(bottom, c.y);
      top = std::max(top, c.y);
    }
    rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), bottom - s.maxClimb,
                         top + ch, RC_NULL_AREA, *chf);
  }
  // Must come after the footprints are marked: it pulls the walkable area back from every edge,
  // obstacles included, so that an agent's centre can follow the border without its body crossing
  // it.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("building regions");

  Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("building contours");
  Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
    return fail("building polygons");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail("building the detail mesh");
  if (poly->npolys == 0) {
    result.error = "nothing is walkable (floors too small or covered by obstacles)";
    return result;
  }
  for (int i = 0; i < poly->npolys; ++i)
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  // These parameters only point into the polygon and detail meshes. Detour copies them into its
  // own block, so both meshes may be freed on return. The agent's sizes are given in world units
  // here, not in cells.
  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &result.data, &result.size)) {
    result.data = nullptr;
    return fail("creating the navigation data (too many vertices?)");
  }
  result.polygons = poly->npolys;
  return result;
}

}  // namespace engine::nav_detail
