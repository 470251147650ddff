/*
 * Builds the open ground of the studio: grass, roads, a fence with two gates, trees, a water
 * tower, parked cars, the sun and the walkable surface. BuildLot lays everything out from one set
 * of lot and gate measurements, so the fence gaps, the gates and the walkable strips line up. The
 * scenery is drawn from simple shapes, while walking is governed by separate NavFloor boxes. It
 * leaves the exit point in the Studio for walkers who go home.
 */
#include "engine/nav/NavFloor.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/kit/Props.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

namespace p = scenes::props;
using engine::SceneObject;

namespace {

// The lot spans x -30..30 and z -20..20; the street runs along its south side.
constexpr float kHalfWidth = 30.0f;
constexpr float kHalfDepth = 20.0f;
// Both gates lie on the south side, at z 20. The lanes, fence gaps, arches and walkable strips all
// take their x from these two values.
constexpr float kEntranceX = -6.0f;
constexpr float kExitX = 24.0f;
// Half of a gate's opening: the entrance is open from x -9 to -3 and the exit from 21 to 27.
constexpr float kGateHalfWidth = 3.0f;

// Does nothing for an object without a MeshRenderer.
void Flat(SceneObject& o) {
  if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->castShadows = false;
}

// The slabs overlap, so callers stagger their heights to keep the faces from flickering: the
// lawn's top is at 0.01, the roads' at 0.02 and the stripes' at 0.03.
SceneObject& Ground(engine::Scene& scene, const char* name, glm::vec3 at, glm::vec3 size, uint32_t rgb,
                    SceneObject& parent) {
  SceneObject& o = p::Block(scene, name, at, size, p::Hex(rgb), p::Collide::None, &parent);
  Flat(o);
  return o;
}

void BuildRoads(engine::Scene& scene, SceneObject& lot) {
  const uint32_t asphalt = 0x5d626b, stripe = 0xf1ede2;
  // The avenue between the two rows of buildings, and the lanes to the gates.
  Ground(scene, "Avenue", {0, 0.01f, -1.0f}, {54, 0.02f, 4.5f}, asphalt, lot);
  // Both lanes run from z 1 to 20 and so overlap the avenue, which ends at z 1.25. Height and
  // colour are the same there, so no seam shows.
  Ground(scene, "Entrance Lane", {kEntranceX, 0.01f, 10.5f}, {4.5f, 0.02f, 19}, asphalt, lot);
  Ground(scene, "Exit Lane", {kExitX, 0.01f, 10.5f}, {4.5f, 0.02f, 19}, asphalt, lot);
  // Thirteen stripes, 4 apart, run from x -24 to 24, inside the avenue's ends at -27 and 27.
  for (int i = 0; i < 13; ++i)
    Ground(scene, "Avenue Stripe", {-24.0f + 4.0f * i, 0.025f, -1.0f}, {1.8f, 0.01f, 0.18f}, stripe, lot);
  // The street outside the fence.
  Ground(scene, "Street", {0, 0.01f, 23.5f}, {80, 0.02f, 6}, asphalt, lot);
  Ground(scene, "Pavement", {0, 0.03f, 20.8f}, {80, 0.06f, 1.4f}, 0xc9c4b8, lot);
  for (int i = 0; i < 16; ++i)
    Ground(scene, "Street Stripe", {-37.5f + 5.0f * i, 0.025f, 23.5f}, {2.2f, 0.01f, 0.2f}, stripe, lot);
}

// Posts and two rails along one side, from a to b, leaving out the gaps.
void FenceRun(engine::Scene& scene, SceneObject& fence, glm::vec3 a, glm::vec3 b,
              const std::vector<std::pair<float, float>>& gaps) {
  const glm::vec4 post = p::Hex(0xf4f1ea), rail = p::Hex(0xdcd6c8);
  const glm::vec3 d = b - a;
  const float length = glm::length(d);
  // The two ends must differ, or this divides by zero.
  const glm::vec3 dir = d / length;
  // Gaps are distances from a, not world coordinates. The comparison is strict, so a post exactly
  // on the edge of a gap stays.
  auto open = [&](float s) {
    for (auto [from, to] : gaps)
      if (s > from && s < to) return true;
    return false;
  };
  // Rails in pieces between gaps.
  float start = 0;
  auto railPiece = [&](float from, float to) {
    // Drops slivers, and the empty piece left when a gap touches either end of the run.
    if (to - from < 0.1f) return;
    const glm::vec3 mid = a + dir * ((from + to) * 0.5f);
    // The piece's length goes on the axis of the run and 0.08 on the others, which holds only for
    // runs parallel to x or z. Along x, a piece of 21 gives (21, 0.08, 0.08).
    const glm::vec3 size = glm::abs(dir) * (to - from) + (glm::vec3(1) - glm::abs(dir)) * 0.08f;
    for (float h : {0.45f, 0.9f})
      p::Block(scene, "Rail", {mid.x, h, mid.z}, {size.x, 0.08f, size.z}, rail, p::Collide::None, &fence);
  };
  // The gaps must come in ascending order without overlapping, since each rail starts where the
  // previous gap ended.
  for (auto [from, to] : gaps) {
    railPiece(start, from);
    start = to;
  }
  // The rest after the last gap, or the whole side when there are no gaps.
  railPiece(start, length);
  // The small slack keeps the end post if the length comes out a hair short: a side of 60 gets
  // posts from 0 to 60, 25 in all before gaps.
  for (float s = 0; s <= length + 0.01f; s += 2.5f) {
    if (open(s)) continue;
    const glm::vec3 at = a + dir * s;
    p::Block(scene, "Post", {at.x, 0.55f, at.z}, {0.16f, 1.1f, 0.16f}, post, p::Collide::None, &fence);
  }
}

void Gate(engine::Scene& scene, SceneObject& lot, const char* name, float x, uint32_t rgb) {
  SceneObject& gate = p::Node(scene, name, {x, 0, kHalfDepth}, &lot);
  for (float side : {-1.0f, 1.0f})
    p::Block(scene, "Pillar", {side * (kGateHalfWidth + 0.2f), 1.6f, 0}, {0.5f, 3.2f, 0.5f}, p::Hex(0x8a8f99),
             p::Collide::None, &gate);
  // Spans the pillars' outer edges: they stand at 3.2 from the middle and are 0.5 wide, so 2 *
  // 3.45 = 6.9.
  p::Block(scene, "Arch", {0, 3.35f, 0}, {2 * kGateHalfWidth + 0.9f, 0.5f, 0.6f}, p::Hex(rgb),
           p::Collide::None, &gate);
  // Tilted 70 degrees about z, so the bar stands steeply up instead of lying across the way.
  p::Block(scene, "Barrier", {-kGateHalfWidth * 0.5f, 0.9f, 0.4f}, {kGateHalfWidth, 0.12f, 0.12f},
           p::Hex(0xe8463c), p::Collide::None, &gate)
      .transform()
      .SetLocalEulerAngles({0, 0, 70});
}

void Tree(engine::Scene& scene, SceneObject& parent, glm::vec3 at, float size) {
  SceneObject& tree = p::Node(scene, "Tree", at, &parent);
  p::Cylinder(scene, "Trunk", {0, 0.6f * size, 0}, 0.15f * size, 1.2f * size, p::Hex(0x8b5a3c), &tree);
  p::Sphere(scene, "Crown", {0, 1.7f * size, 0}, 0.9f * size, p::Hex(0x4e9a4a), &tree);
}

// The studio's landmark: a water tower on four legs.
void WaterTower(engine::Scene& scene, SceneObject& parent, glm::vec3 at) {
  SceneObject& tower = p::Node(scene, "Water Tower", at, &parent);
  for (float x : {-1.2f, 1.2f})
    for (float z : {-1.2f, 1.2f})
      p::Block(scene, "Leg", {x, 3.5f, z}, {0.25f, 7, 0.25f}, p::Hex(0x8a8f99), p::Collide::None, &tower);
  p::Cylinder(scene, "Tank", {0, 8.6f, 0}, 2.0f, 3.2f, p::Hex(0x2f6fd0), &tower);
  p::Cylinder(scene, "Band", {0, 8.6f, 0}, 2.05f, 0.6f, p::Hex(0xf0a030), &tower);
  p::Cylinder(scene, "Cap", {0, 10.5f, 0}, 1.4f, 0.6f, p::Hex(0x2a4f9a), &tower);
}

// Parked cars by the entrance.
void Car(engine::Scene& scene, SceneObject& parent, glm::vec3 at, uint32_t rgb) {
  SceneObject& car = p::Node(scene, "Parked Car", at, &parent);
  p::Rounded(scene, "Body", {0, 0.5f, 0}, {1.8f, 0.6f, 4.0f}, p::Hex(rgb), 0.15f, p::Collide::None, &car);
  p::Rounded(scene, "Cabin", {0, 1.0f, 0.2f}, {1.6f, 0.5f, 2.0f}, p::Hex(0x9fc7e8), 0.15f, p::Collide::None,
             &car);
  for (float x : {-0.9f, 0.9f})
    for (float z : {-1.3f, 1.3f}) {
      SceneObject& wheel = p::Cylinder(scene, "Wheel", {x, 0.3f, z}, 0.3f, 0.25f, p::Hex(0x22252b), &car);
      // A cylinder stands upright; the quarter turn about z lays its axle across the car.
      wheel.transform().SetLocalEulerAngles({0, 0, 90});
    }
}

}  // namespace

void BuildLot(Studio& studio) {
  engine::Scene& scene = *studio.scene;
  SceneObject& lot = scene.CreateObject("Lot");
  Ground(scene, "Grass", {0, -0.05f, 0}, {2 * kHalfWidth + 30, 0.1f, 2 * kHalfDepth + 30}, 0x86c66c, lot);
  Ground(scene, "Lawn", {0, 0.005f, 0}, {2 * kHalfWidth, 0.01f, 2 * kHalfDepth}, 0x93d078, lot);
  BuildRoads(scene, lot);

  SceneObject& fence = p::Node(scene, "Fence", {0, 0, 0}, &lot);
  const float w = kHalfWidth, d = kHalfDepth;
  FenceRun(scene, fence, {-w, 0, -d}, {w, 0, -d}, {});
  FenceRun(scene, fence, {-w, 0, -d}, {-w, 0, d}, {});
  FenceRun(scene, fence, {w, 0, -d}, {w, 0, d}, {});
  // World x becomes distance along the run by adding w, as the run starts at -30: the gaps are 21
  // to 27 and 51 to 57.
  FenceRun(scene, fence, {-w, 0, d}, {w, 0, d},
           {{kEntranceX + w - kGateHalfWidth, kEntranceX + w + kGateHalfWidth},
            {kExitX + w - kGateHalfWidth, kExitX + w + kGateHalfWidth}});
  Gate(scene, lot, "Entrance", kEntranceX, 0x2f6fd0);
  Gate(scene, lot, "Exit", kExitX, 0xf0a030);

  SceneObject& trees = p::Node(scene, "Trees", {0, 0, 0}, &lot);
  // The size comes from the position, so it is the same on every build. The remainder keeps the
  // sign of the sum: (-27, -17) gives -44 % 3 = -2 and size 0.7, while (2, 17) gives 1 and size
  // 1.15.
  for (glm::vec3 at : {glm::vec3(-27, 0, -17), glm::vec3(-28, 0, 8), glm::vec3(-27, 0, -5),
                       glm::vec3(27, 0, 6), glm::vec3(-27, 0, 4), glm::vec3(2, 0, 17), glm::vec3(8, 0, 17),
                       glm::vec3(-11, 0, 18), glm::vec3(28.5f, 0, 12)})
    Tree(scene, trees, at, 1.0f + 0.15f * static_cast<float>(static_cast<int>(at.x + at.z) % 3));

  WaterTower(scene, lot, {26.5f, 0, -16.5f});
  // A car park west of the entrance, with its lines.
  SceneObject& parking = p::Node(scene, "Car Park", {-20, 0, 16.8f}, &lot);
  Ground(scene, "Car Park Ground", {0, 0.012f, 0}, {14, 0.02f, 5.2f}, 0x6b707a, parking);
  const uint32_t cars[] = {0xd9463b, 0xf3efe6, 0x3a6fd8, 0xf2c230};
  // Five lines bound four bays; the check on i keeps the colour lookup within its four entries,
  // and the third bay stays empty.
  for (int i = 0; i < 5; ++i) {
    Ground(scene, "Bay Line", {-6.0f + 3.0f * i, 0.03f, 0}, {0.12f, 0.01f, 4.4f}, 0xf1ede2, parking);
    if (i < 4 && i != 2) Car(scene, parking, {-4.5f + 3.0f * i, 0, 0}, cars[i]);
  }

  // Leaving walkers head out through the exit to the street.
  studio.exitPoint = &p::Node(scene, "Exit Point", {kExitX, 0, 23.0f}, &lot, {0, 180, 0});

  SceneObject& sun = p::Node(scene, "Sun", {0, 30, 0}, nullptr, {-55, -35, 0});
  auto& light = sun.AddComponent<engine::Light>();
  light.intensity = 0.8f;

  // The lot and the pavement and street before it; the buildings cut
  // themselves out (BuildBuildings).
  SceneObject& nav = scene.CreateObject("Navigation");
  // Ends half a unit inside the fence, at x 29.5 and z 19.5. The street's floor begins at z 20, so
  // the two do not meet by themselves.
  nav.AddComponent<engine::NavFloor>(glm::vec3(0, -0.05f, 0), glm::vec3(2 * w - 1, 0.1f, 2 * d - 1));
  p::Node(scene, "Entrance Walk", {kEntranceX, 0, d}, &nav)
      .AddComponent<engine::NavFloor>(glm::vec3(0, -0.05f, 0), glm::vec3(2 * kGateHalfWidth, 0.1f, 2));
  // Like the entrance strip, it covers z 19 to 21 across the opening and so overlaps both the
  // lot's floor and the street's. Without these strips the exit point at z 23 would be cut off
  // from the lot.
  p::Node(scene, "Exit Walk", {kExitX, 0, d}, &nav)
      .AddComponent<engine::NavFloor>(glm::vec3(0, -0.05f, 0), glm::vec3(2 * kGateHalfWidth, 0.1f, 2));
  p::Node(scene, "Street Walk", {0, 0, 23.0f}, &nav)
      .AddComponent<engine::NavFloor>(glm::vec3(0, -0.05f, 0), glm::vec3(70, 0.1f, 6));
}

}  // namespace scenes::studio
