/*
 * Builds the five buildings of the lot from simple shapes and connects them to the game's
 * construction components. BuildBuildings creates the manager, then has PlaceBuilding set up each
 * plot with three stages, gates, cameras, a particle burst and a nav obstacle. The tables kPlots,
 * kLooks, kWallColours and kHeights are read with one shared index, so an entry added or moved in
 * one must be added or moved in the others. The results are left in Studio, where the cameras and
 * the guidance pick them up.
 */
#include <functional>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/nav/NavObstacle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "scenes/kit/Props.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

namespace p = scenes::props;
using engine::SceneObject;

namespace {

// A building's own space: the front faces +Z, the origin is the middle of
// the footprint on the ground.
struct Plot {
  const char* name;
  glm::vec3 at;
  float yaw;  // 0 for the north row, 180 for the south row: fronts face the avenue
  glm::vec2 footprint;
};

// The order matters outside this table: the tutorial's arrows use 0 to 3 for writers, directors,
// actors and production, and the last entry is taken as the sound stage. The yaw turns the fronts
// to each other: the writers' front lies at z -11.5 + 3 = -8.5, the production office's at 10 - 3
// = 7.
constexpr Plot kPlots[] = {
    {"Writers Office", {-18, 0, -11.5f}, 0, {8, 6}},   {"Directors Office", {0, 0, -11.5f}, 0, {9, 6.5f}},
    {"Actors Trailer", {17, 0, -11.5f}, 0, {9, 3.4f}}, {"Production Office", {-16, 0, 10}, 180, {8, 6}},
    {"Sound Stage", {12, 0, 10}, 180, {14, 9}},
};

// What the building functions share while one building is put together. It holds references, so it
// must not outlive the scene or the root.
struct Parts {
  engine::Scene& scene;
  SceneObject& root;
  // x is the width, y the depth along the building's local z.
  glm::vec2 size;  // footprint

  // The position is the middle of the box in the parent's space. Boxes have no collider; walkers
  // are kept out by the one obstacle PlaceBuilding adds.
  SceneObject& Box(SceneObject& parent, const char* name, glm::vec3 at, glm::vec3 s, uint32_t rgb) {
    return p::Block(scene, name, at, s, p::Hex(rgb), p::Collide::None, &parent);
  }
  // A stage node sits at the root's origin, so its parts can be placed in the building's own
  // space.
  SceneObject& Stage(const char* name) { return p::Node(scene, name, {0, 0, 0}, &root); }
};

// Stage 1 of every building: the slab, and scaffold poles round it.
void Foundation(Parts& b, SceneObject& stage, float height) {
  const float w = b.size.x, d = b.size.y;
  b.Box(stage, "Slab", {0, 0.12f, 0}, {w + 0.4f, 0.24f, d + 0.4f}, 0xb9b6ae);
  const uint32_t pole = 0xe3a23a, plank = 0xa8794a;
  // Six poles, three along the front edge and three along the back. Boxes are placed by their
  // middle, so height / 2 stands a pole on the ground.
  for (float x : {-w / 2, 0.0f, w / 2})
    for (float z : {-d / 2, d / 2}) b.Box(stage, "Pole", {x, height / 2, z}, {0.12f, height, 0.12f}, pole);
  for (float z : {-d / 2, d / 2})
    b.Box(stage, "Plank", {0, height * 0.55f, z}, {w + 0.3f, 0.08f, 0.5f}, plank);
  b.Box(stage, "Bricks", {w / 2 - 0.6f, 0.5f, d / 2 + 0.9f}, {0.9f, 0.5f, 0.6f}, 0xc0603f);
  b.Box(stage, "Cones", {-w / 2 + 0.4f, 0.35f, d / 2 + 0.9f}, {0.3f, 0.5f, 0.3f}, 0xf07a28);
}

// Stage 2: the walls going up inside the scaffold.
void Walls(Parts& b, SceneObject& stage, float height, uint32_t wall) {
  // Stage 2 has its own slab and scaffold, so it stands complete without the stage 1 node. For the
  // writers' office, height 5 gives poles of 5.6 round walls of 3.5.
  Foundation(b, stage, height + 0.6f);
  const float w = b.size.x, d = b.size.y, t = 0.25f, h = height * 0.7f;
  // Moving a wall in by half its thickness puts its outer face on the edge of the footprint.
  b.Box(stage, "Back Wall", {0, h / 2, -d / 2 + t / 2}, {w, h, t}, wall);
  b.Box(stage, "Left Wall", {-w / 2 + t / 2, h / 2, 0}, {t, h, d}, wall);
  b.Box(stage, "Right Wall", {w / 2 - t / 2, h / 2, 0}, {t, h, d}, wall);
  // Covers just the left half of the front and 0.7 of the other walls' height, so the building
  // looks half done: with width 8 it runs from x -4 to 0.
  b.Box(stage, "Front Wall", {-w / 4, h * 0.35f, d / 2 - t / 2}, {w / 2, h * 0.7f, t}, wall);
}

// A row of windows on the front face.
void Windows(Parts& b, SceneObject& stage, float y, int count, glm::vec2 size, uint32_t rgb) {
  const float w = b.size.x;
  for (int i = 0; i < count; ++i) {
    // Splits the width into count equal parts and puts a window in the middle of each: width 8 and
    // count 4 give -3, -1, 1 and 3. count divides, but with 0 the loop never gets here.
    const float x = -w / 2 + w * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    // The pane reaches 0.01 into the wall and stands 0.05 out of it, so no face lies in the wall's
    // plane, where the two would flicker.
    b.Box(stage, "Window", {x, y, b.size.y / 2 + 0.02f}, {size.x, size.y, 0.06f}, rgb);
  }
}

void Sign(Parts& b, SceneObject& stage, glm::vec3 at, glm::vec2 size, uint32_t board, uint32_t mark) {
  SceneObject& sign = b.Box(stage, "Sign", at, {size.x, size.y, 0.12f}, board);
  // Placed relative to the board, whose front face is at 0.06. The mark is 0.02 thick, so at 0.07
  // it starts right on that face.
  b.Box(sign, "Mark", {0, 0, 0.07f}, {size.x * 0.7f, size.y * 0.35f, 0.02f}, mark);
}

void WritersOffice(Parts& b, SceneObject& done) {
  const float w = b.size.x, d = b.size.y;
  b.Box(done, "Slab", {0, 0.12f, 0}, {w + 0.4f, 0.24f, d + 0.4f}, 0xb9b6ae);
  b.Box(done, "House", {0, 2.6f, 0}, {w, 5.0f, d}, 0xf2e6c8);
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& half =
        b.Box(done, "Roof", {0, 5.85f, side * d / 4}, {w + 0.6f, 0.25f, d / 2 + 1.0f}, 0x3f6fb5);
    half.transform().SetLocalEulerAngles({-side * 28.0f, 0, 0});
  }
  b.Box(done, "Ridge", {0, 6.7f, 0}, {w + 0.6f, 0.3f, 0.4f}, 0x2f5590);
  Windows(b, done, 1.5f, 4, {1.1f, 1.0f}, 0x9fd2f0);
  Windows(b, done, 3.7f, 4, {1.1f, 1.0f}, 0x9fd2f0);
  b.Box(done, "Door", {0, 1.05f, d / 2 + 0.03f}, {1.1f, 2.0f, 0.08f}, 0x7a4b2c);
  // The sign spans heights 2.4 to 3.0, between the lower windows, which end at 2.0, and the upper
  // ones, which start at 3.2.
  Sign(b, done, {0, 2.7f, d / 2 + 0.1f}, {3.0f, 0.6f}, 0x2aa39a, 0xf4f1ea);
}

void DirectorsOffice(Parts& b, SceneObject& done) {
  const float w = b.size.x, d = b.size.y;
  b.Box(done, "Slab", {0, 0.12f, 0}, {w + 0.4f, 0.24f, d + 0.4f}, 0xb9b6ae);
  // The floors are stacked without gaps: this one ends at 3.1, the glass band at 4.1 and the upper
  // floor at 5.9. Changing one height means moving the parts above it.
  b.Box(done, "Ground Floor", {0, 1.6f, 0}, {w, 3.0f, d}, 0xe8eaee);
  b.Box(done, "Glass Band", {0, 3.6f, 0}, {w + 0.05f, 1.0f, d + 0.05f}, 0x2b3a4a);
  b.Box(done, "Upper Floor", {0, 5.0f, 0}, {w, 1.8f, d}, 0xe8eaee);
  b.Box(done, "Roof Trim", {0, 6.0f, 0}, {w + 0.4f, 0.3f, d + 0.4f}, 0xd6453b);
  b.Box(done, "Door", {0, 1.15f, d / 2 + 0.03f}, {1.8f, 2.1f, 0.08f}, 0x2b3a4a);
  SceneObject& star = b.Box(done, "Star", {0, 7.0f, 0}, {1.4f, 1.4f, 0.2f}, 0xf3c64a);
  // The turn stands the square box on a corner, as a diamond above its post.
  star.transform().SetLocalEulerAngles({0, 0, 45});
  b.Box(done, "Star Post", {0, 6.4f, 0}, {0.15f, 0.6f, 0.15f}, 0x8a8f99);
  Sign(b, done, {w / 2 - 1.6f, 2.6f, d / 2 + 0.1f}, {2.4f, 0.6f}, 0xd6453b, 0xf4f1ea);
}

void ActorsTrailer(Parts& b, SceneObject& done) {
  const float w = b.size.x, d = b.size.y;
  p::Rounded(b.scene, "Trailer", {0, 1.9f, 0}, {w, 2.6f, d}, p::Hex(0xdfe3ea), 0.6f, p::Collide::None, &done);
  p::Rounded(b.scene, "Stripe", {0, 1.6f, 0}, {w + 0.04f, 0.4f, d + 0.04f}, p::Hex(0xe07aa8), 0.15f,
             p::Collide::None, &done);
  for (float x : {-w / 3, w / 3})
    for (float z : {-d / 2 + 0.2f, d / 2 - 0.2f}) {
      // A cylinder's axis is its local y; the quarter turn about x lays it across the trailer. The
      // centre is one radius up, so the wheel touches the ground.
      SceneObject& wheel = p::Cylinder(b.scene, "Wheel", {x, 0.45f, z}, 0.45f, 0.3f, p::Hex(0x2a2d33), &done);
      wheel.transform().SetLocalEulerAngles({90, 0, 0});
    }
  Windows(b, done, 2.4f, 3, {1.2f, 0.7f}, 0x9fd2f0);
  b.Box(done, "Door", {w / 2 - 1.5f, 1.6f, d / 2 + 0.03f}, {0.9f, 1.9f, 0.08f}, 0xe07aa8);
  SceneObject& star =
      b.Box(done, "Door Star", {w / 2 - 1.5f, 2.1f, d / 2 + 0.09f}, {0.4f, 0.4f, 0.04f}, 0xf3c64a);
  star.transform().SetLocalEulerAngles({0, 0, 45});
  b.Box(done, "Steps", {w / 2 - 1.5f, 0.3f, d / 2 + 0.5f}, {1.0f, 0.6f, 0.8f}, 0x8a8f99);
  b.Box(done, "Awning", {-w / 6, 3.1f, d / 2 + 0.6f}, {3.5f, 0.1f, 1.3f}, 0xe07aa8);
}

void ProductionOffice(Parts& b, SceneObject& done) {
  const float w = b.size.x, d = b.size.y;
  b.Box(done, "Slab", {0, 0.12f, 0}, {w + 0.4f, 0.24f, d + 0.4f}, 0xb9b6ae);
  b.Box(done, "Block", {0, 2.3f, 0}, {w, 4.4f, d}, 0xb5573e);
  b.Box(done, "Roof", {0, 4.6f, 0}, {w + 0.3f, 0.3f, d + 0.3f}, 0x4a4f57);
  // The roof's top is at 4.75, so a unit 0.7 high has its middle at 5.1.
  for (float x : {-2.0f, 1.5f}) b.Box(done, "Air Unit", {x, 5.1f, -0.5f}, {1.4f, 0.7f, 1.2f}, 0xc9cdd3);
  Windows(b, done, 1.6f, 3, {1.4f, 1.1f}, 0xf6e7a8);
  Windows(b, done, 3.4f, 3, {1.4f, 0.9f}, 0xf6e7a8);
  b.Box(done, "Door", {0, 1.05f, d / 2 + 0.03f}, {1.2f, 2.0f, 0.08f}, 0x2f3b4c);
  Sign(b, done, {0, 4.1f, d / 2 + 0.1f}, {4.0f, 0.6f}, 0x2f6fd0, 0xf4f1ea);
}

// Unlike the other buildings this one is hollow, because the movie camera and the performing cast
// stand inside it.
void SoundStage(Parts& b, SceneObject& done) {
  const float w = b.size.x, d = b.size.y;
  b.Box(done, "Slab", {0, 0.12f, 0}, {w + 0.4f, 0.24f, d + 0.4f}, 0xb9b6ae);
  const float h = 5.5f;
  b.Box(done, "Back Wall", {0, h / 2, -d / 2 + 0.15f}, {w, h, 0.3f}, 0xe6d7b0);
  b.Box(done, "Left Wall", {-w / 2 + 0.15f, h / 2, 0}, {0.3f, h, d}, 0xe6d7b0);
  b.Box(done, "Right Wall", {w / 2 - 0.15f, h / 2, 0}, {0.3f, h, d}, 0xe6d7b0);
  // Two pieces leave a doorway 5 wide: at width 14 each is 4.5 wide and centred 4.75 from the
  // middle, so it starts at 2.5. The piece over the door fills that gap from 4.3 up to the walls'
  // top.
  for (float side : {-1.0f, 1.0f})
    b.Box(done, "Front Wall", {side * (w / 4 + 1.25f), h / 2, d / 2 - 0.15f}, {w / 2 - 2.5f, h, 0.3f},
          0xe6d7b0);
  b.Box(done, "Over Door", {0, h - 0.6f, d / 2 - 0.15f}, {5.0f, 1.2f, 0.3f}, 0xe6d7b0);
  // A low arch of a roof on the walls, high above the movie camera; it lets the
  // sun in, so that the set inside is lit. (Flattened in its height, which
  // the turn makes its local x.)
  SceneObject& roof =
      p::Cylinder(b.scene, "Roof", {0, h - 0.2f, 0}, d / 2 + 0.3f, w + 0.2f, p::Hex(0x9aa3ad), &done);
  roof.transform().SetLocalEulerAngles({0, 0, 90});
  roof.transform().SetLocalScale({0.4f, 1, 1});
  if (auto* r = roof.GetComponent<engine::MeshRenderer>()) r->castShadows = false;
  Sign(b, done, {0, h + 0.6f, d / 2 + 0.3f}, {5.0f, 1.2f}, 0xf0a030, 0x2a2d33);
  // The set the cast performs on: a backdrop, a sofa and a lamp.
  b.Box(done, "Backdrop", {0, 2.0f, -d / 2 + 0.8f}, {7.0f, 3.6f, 0.2f}, 0x6fa8dc);
  // The depths on the set are counted from the back edge, -d / 2, as is the performance spot in
  // BuildBuildings. The spot lies 0.75 before the sofa's front, so moving the sofa forward means
  // moving the spot too.
  b.Box(done, "Sofa", {0, 0.55f, -d / 2 + 2.0f}, {2.6f, 0.6f, 0.9f}, 0xc0504d);
  b.Box(done, "Sofa Back", {0, 0.95f, -d / 2 + 1.6f}, {2.6f, 0.8f, 0.2f}, 0xc0504d);
  b.Box(done, "Lamp", {2.4f, 1.1f, -d / 2 + 2.0f}, {0.15f, 2.0f, 0.15f}, 0x2a2d33);
  b.Box(done, "Lamp Shade", {2.4f, 2.2f, -d / 2 + 2.0f}, {0.6f, 0.4f, 0.6f}, 0xf6e7a8);
}

const std::function<void(Parts&, SceneObject&)> kLooks[] = {WritersOffice, DirectorsOffice, ActorsTrailer,
                                                            ProductionOffice, SoundStage};
// Used for the unfinished walls and the building burst. The finished looks carry their own
// colours, so a change there has to be repeated here.
const uint32_t kWallColours[] = {0xf2e6c8, 0xe8eaee, 0xdfe3ea, 0xb5573e, 0xe6d7b0};
// Sets the scaffold and the unfinished walls; the finished looks have their own measures.
const float kHeights[] = {5.0f, 6.0f, 3.2f, 4.4f, 5.5f};

// index must be a valid position in kPlots, as it is used on the four tables unchecked.
game::Building& PlaceBuilding(Studio& studio, int index) {
  engine::Scene& scene = *studio.scene;
  const Plot& plot = kPlots[index];
  SceneObject& root = p::Node(scene, plot.name, plot.at, nullptr, {0, plot.yaw, 0});
  auto& building = root.AddComponent<game::Building>();
  Parts parts{scene, root, plot.footprint};
  // Local z of the front edge. The obstacle ends 0.2 beyond it and the gates lie 1.3 beyond it, so
  // staff at a gate stand clear of the fenced area.
  const float front = plot.footprint.y / 2;

  // The marked-out plot shows where the building goes before any stage stands.
  SceneObject& plotMark = parts.Box(root, "Plot", {0, 0.02f, 0},
                                    {plot.footprint.x + 0.6f, 0.02f, plot.footprint.y + 0.6f}, 0xc8a878);
  // The stakes hang under the plot mark and follow it. The mark itself is not among the stage
  // objects.
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      parts.Box(plotMark, "Stake",
                {x * (plot.footprint.x / 2 + 0.3f), 0.3f, z * (plot.footprint.y / 2 + 0.3f)},
                {0.1f, 0.6f, 0.1f}, 0xf07a28);

  SceneObject& foundation = parts.Stage("Stage 1 Foundation");
  Foundation(parts, foundation, kHeights[index] * 0.5f);
  SceneObject& walls = parts.Stage("Stage 2 Walls");
  Walls(parts, walls, kHeights[index], kWallColours[index]);
  SceneObject& done = parts.Stage("Stage 3 Finished");
  kLooks[index](parts, done);
  // Goes from the first stage to the finished building, so a position in the list is a step of the
  // construction.
  for (SceneObject* stage : {&foundation, &walls, &done}) building.stageObjects.emplace_back(*stage);

  // Five places in a row before the front, facing the building.
  for (int g = 0; g < 5; ++g)
    building.gatePosition.emplace_back(p::Node(scene, "Gate " + std::to_string(g),
                                               {-2.4f + 1.2f * static_cast<float>(g), 0, front + 1.3f}, &root)
                                           .transform());
  // Looking down 36 degrees from a height of 13, the view meets the ground about 17.9 ahead, some
  // 2.4 behind the front edge and so inside the footprint.
  building.vPlayerCamTransform =
      p::Node(scene, "Viewpoint", {0, 13, front + 15.5f}, &root, {-36, 0, 0}).transform();
  auto& burst =
      p::Node(scene, "Build Particle", {0, 0.4f, front - 0.5f}, &root).AddComponent<engine::ParticleBurst>();
  burst.count = 48;
  burst.speed = 5.0f;
  burst.spread = 55.0f;
  burst.size = 0.16f;
  burst.lifetime = 1.1f;
  // The building's own wall colour is mixed in, so the burst differs from plot to plot.
  burst.colors = {p::Hex(0xf3c64a), p::Hex(0xf4f1ea), p::Hex(kWallColours[index]), p::Hex(0xe3a23a)};
  building.buildParticle = burst;

  SceneObject& customization =
      p::Node(scene, "Customization Camera", {0, 1.7f, front + 5.5f}, &root, {-6, 0, 0});
  auto& cam = customization.AddComponent<engine::VirtualCamera>();
  cam.fieldOfView = 40;
  // Starts switched off, so that it does not compete with the player's camera, the one virtual
  // camera the studio creates live.
  cam.SetEnabled(false);
  building.customizationvCamTransform = cam;

  // The site is fenced off from the start, so the walkable surface never changes.
  root.AddComponent<engine::NavObstacle>(glm::vec3(0, 1.5f, 0),
                                         glm::vec3(plot.footprint.x + 0.4f, 3, plot.footprint.y + 0.4f));
  return building;
}

}  // namespace

// Needs studio.scene. An exitPoint has to be set beforehand to reach the manager. Must run before
// BuildCameras, which hangs the movie camera on soundStage and leaves out the camera rig without
// it.
void BuildBuildings(Studio& studio) {
  engine::Scene& scene = *studio.scene;
  auto& manager = scene.CreateObject("Building Manager").AddComponent<game::BuildingManager>();
  studio.buildingManager = &manager;
  if (studio.exitPoint) manager.exitPosition = studio.exitPoint->transform();
  for (int i = 0; i < static_cast<int>(std::size(kPlots)); ++i) {
    game::Building& building = PlaceBuilding(studio, i);
    // The manager and the studio receive the buildings in the same order, that of kPlots.
    manager.buildings.emplace_back(building);
    studio.buildings.push_back(&building);
  }
  // Relies on the sound stage being the last plot, as does the index 4 below.
  studio.soundStage = &studio.buildings.back()->object();
  // The height 0.24 is the top of the slab. With no turn a node faces the back of the building, as
  // the gates do, so 180 makes the performer face the front and the movie camera.
  studio.performanceSpot = &p::Node(scene, "Performance Spot", {0, 0.24f, -kPlots[4].footprint.y / 2 + 3.2f},
                                    studio.soundStage, {0, 180, 0});
}

}  // namespace scenes::studio
