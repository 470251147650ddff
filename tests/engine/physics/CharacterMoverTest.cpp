/*
 * Tests a capsule character that moves only when Move is called: it slides along solid shapes,
 * climbs gentle slopes, stands on the ground and is pushed out of overlaps. The Walker fixture
 * sets up a floor and a player, and tests either call Move once or use WalkBy to cut a walk into
 * small steps with some downward motion. Move returns the resulting position and leaves its
 * findings in isGrounded and collided. Most checks allow a few centimetres, but not for ending up
 * inside a wall or floor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

constexpr float kRadius = 0.3f;

// A player-sized capsule whose object's origin is at its feet.
struct Walker {
  // Has to stay the first member: the references below are initialised from its scene, in the
  // order they are declared.
  TestWorld world;
  SceneObject& floor;
  SceneObject& player;
  CharacterMover& mover;

  explicit Walker(glm::vec3 start = {0, 0, 0})
      : floor(MakeFloor(world.scene())),
        player(world.scene().CreateObject("Player")),
        mover(player.AddComponent<CharacterMover>()) {
    player.transform().SetPosition(start);
    // Half of the 1.8 height, which puts the bottom of the capsule at the object's origin.
    mover.center = {0, 0.9f, 0};
    mover.radius = kRadius;
    mover.height = 1.8f;
  }

  // Walks in small steps, as a controller would each frame, with a little
  // gravity to stay on the ground.
  glm::vec3 WalkBy(glm::vec3 total, int steps = 60) {
    // Holds the result of the last Move; with zero steps the origin is returned, not the player's
    // position.
    glm::vec3 at{};
    // The downward 0.05 comes on top of each step, so a default walk asks for 3 units down in
    // total and the floor has to absorb it.
    for (int i = 0; i < steps; ++i) at = mover.Move(total / float(steps) + glm::vec3(0, -0.05f, 0));
    return at;
  }
};

TEST(CharacterMoverTest, WalksOnTheFloorAndStaysGrounded) {
  Walker w;
  glm::vec3 at = w.WalkBy({3, 0, -1});
  // Compared exactly: the returned position is the one written to the transform, not an estimate.
  EXPECT_EQ(at, w.player.transform().position());
  EXPECT_NEAR(at.x, 3.0f, 1e-3f);
  EXPECT_NEAR(at.z, -1.0f, 1e-3f);
  EXPECT_NEAR(at.y, 0.0f, 0.03f);
  EXPECT_TRUE(w.mover.isGrounded());
  EXPECT_GE(at.y, -1e-3f) << "never sinks into the floor";
}

// A wall whose near face is at x = 1.9.
SceneObject& MakeWall(Scene& scene, float thickness = 0.2f) {
  // Shifting the centre by half the thickness keeps the near face at 1.9 for any wall; at 0.02
  // thick the centre is 1.91.
  return MakeBox(scene, "Wall", {1.9f + thickness / 2, 1.5f, 0}, {thickness, 3, 20});
}

TEST(CharacterMoverTest, SolidShapesBlockAndDeflect) {
  // 1.9 less the radius of 0.3 gives 1.6 for the capsule's centre.
  const float stop = 1.9f - kRadius;  // where the capsule touches the wall
  struct Case {
    const char* label;
    std::function<void(Scene&)> build;
    glm::vec3 move;
    glm::vec3 expected;
    bool oneCall;  // the whole move in a single call
  } cases[] = {
      {"straight into a wall", [](Scene& s) { MakeWall(s); }, {5, 0, 0}, {stop, 0, 0}, false},
      {"in one call", [](Scene& s) { MakeWall(s); }, {5, 0, 0}, {stop, 0, 0}, true},
      {"through a thin wall in one call", [](Scene& s) { MakeWall(s, 0.02f); }, {10, 0, 0}, {stop, 0, 0}, true},
      {"slides along a wall", [](Scene& s) { MakeWall(s); }, {4, 0, 3}, {stop, 0, 3}, false},
      {"slides along a wall in one call", [](Scene& s) { MakeWall(s); }, {4, 0, 3}, {stop, 0, 3}, true},
      {"stops in a corner",
       [](Scene& s) {
         MakeWall(s);
         // Its near face is at z = -1.9, so in the corner the centre stops at -1.6 in z as well as
         // at 1.6 in x.
         MakeBox(s, "Other wall", {0, 1.5f, -2.0f}, {20, 3, 0.2f});
       },
       {4, 0, -4},
       {stop, 0, -1.9f + kRadius},
       false},
      {"a kinematic body (the counter)",
       [](Scene& s) { MakeWall(s).AddComponent<Body>().SetKinematic(true); },
       {5, 0, 0},
       {stop, 0, 0},
       false},
      {"a trigger volume does not block",
       [](Scene& s) { MakeWall(s).GetComponent<BoxShape>()->isTrigger = true; },
       {5, 0, 0},
       {5, 0, 0},
       false},
      {"a switched-off wall does not block",
       [](Scene& s) { MakeWall(s).GetComponent<BoxShape>()->SetEnabled(false); },
       {5, 0, 0},
       {5, 0, 0},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Walker w;
    c.build(w.world.scene());
    w.world.Step();
    // A single call has no downward part, while WalkBy does; the height must come out the same.
    // The thin wall case asks for 10 units at once, so checking just the end point would miss the
    // wall.
    glm::vec3 at = c.oneCall ? w.mover.Move(c.move) : w.WalkBy(c.move);
    EXPECT_NEAR(at.x, c.expected.x, 0.04f);
    EXPECT_NEAR(at.y, c.expected.y, 0.03f);
    EXPECT_NEAR(at.z, c.expected.z, 0.04f);
    // Exact comparison works because blocked cases store this very constant; the others expect x =
    // 5 and have no wall limit to keep.
    if (c.expected.x == stop) {
      EXPECT_LE(at.x, stop + 1e-3f) << "never inside the wall";
    }
  }
}

TEST(CharacterMoverTest, WhatItCarriesNeverBlocksIt) {
  Walker w;
  SceneObject& hand = w.world.scene().CreateObject("Hand", &w.player.transform());
  // The box reaches 0.7 ahead of the player, further than the capsule's 0.3. If it counted as an
  // obstacle, the walk would end early instead of at 1.6.
  hand.transform().SetLocalPosition({0.5f, 1.2f, 0});
  SceneObject& box = MakeBox(w.world.scene(), "Held Box", {0, 0, 0}, glm::vec3(0.4f));
  box.AddComponent<Body>().SetKinematic(true);
  // Passing false keeps the local position of zero, so the box jumps into the hand and does not
  // stay at its old place in the world.
  box.transform().SetParent(&hand.transform(), false);
  MakeWall(w.world.scene());
  w.world.Step();
  glm::vec3 at = w.WalkBy({5, 0, 0});
  // The wall stops the capsule; the box, a child, went along and never blocked it.
  EXPECT_NEAR(at.x, 1.9f - kRadius, 0.04f);
  EXPECT_NEAR(box.transform().position().x, at.x + 0.5f, 1e-4f);
}

TEST(CharacterMoverTest, WalksUpGentleSlopesButNotSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  } cases[] = {{20, true}, {35, true}, {70, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    Walker w({3, 0, 0});
    // A ramp rising towards +x that meets the floor a little before x = 5.
    SceneObject& ramp = MakeBox(w.world.scene(), "Ramp", {5, 0, 0}, {10, 0.2f, 6});
    ramp.transform().SetEulerAngles({0, 0, c.degrees});
    w.world.Step();
    // Small steps of 0.025 forward, each with 0.05 down, so a climb has to hold against the
    // downward motion.
    glm::vec3 at = w.WalkBy({3, 0, 0}, 120);
    if (c.climbs) {
      EXPECT_GT(at.y, 0.3f);
      EXPECT_GT(at.x, 5.5f);
      EXPECT_TRUE(w.mover.isGrounded());
    } else {
      // Held back at the foot of the ramp, still at floor level and short of x = 5.
      EXPECT_LT(at.y, 0.1f);
      EXPECT_LT(at.x, 5.0f);
    }
  }
}

TEST(CharacterMoverTest, FallsWhereThereIsNoFloor) {
  // x = 15 is beyond the floor's edge. The mover adds no fall of its own, so height 1 becomes
  // exactly 0.75.
  Walker w({15, 1, 0});
  glm::vec3 at = w.mover.Move({0, -0.25f, 0});
  EXPECT_FALSE(w.mover.isGrounded());
  EXPECT_FALSE(w.mover.collided());
  EXPECT_NEAR(at.y, 0.75f, 1e-4f);
  // Back over the floor, it lands and stands.
  w.player.transform().SetPosition({0, 1, 0});
  // Asks for 5 units down with only 1 to fall; the floor takes up the rest.
  for (int i = 0; i < 20; ++i) at = w.mover.Move({0, -0.25f, 0});
  EXPECT_TRUE(w.mover.isGrounded());
  EXPECT_NEAR(at.y, 0.0f, 0.03f);
}

TEST(CharacterMoverTest, IsPushedOutOfAShapeThatMovedIntoIt) {
  Walker w;
  w.world.Step();
  // A crate slides in, 0.1 into the capsule.
  MakeBox(w.world.scene(), "Crate", {0.4f, 0.5f, 0}, glm::vec3(0.4f)).AddComponent<Body>().SetKinematic(true);
  // Even a move of zero resolves overlaps. The crate's near face is at 0.2, so the capsule's
  // centre is pushed back to -0.1.
  glm::vec3 at = w.mover.Move({0, 0, 0});
  EXPECT_TRUE(w.mover.collided());
  EXPECT_NEAR(at.x, 0.2f - kRadius, 0.03f);
  EXPECT_NEAR(at.y, 0.0f, 0.03f);
}

TEST(CharacterMoverTest, RefusesBadMovesAndStaysPut) {
  Walker w({1, 0, 1});
  w.world.Step();
  glm::vec3 at = w.mover.Move({NAN, 0, 0});
  EXPECT_EQ(at, glm::vec3(1, 0, 1));
  EXPECT_TRUE(w.world.log().Contains("Character 'Player' was asked to move by an invalid displacement"));
  w.mover.SetEnabled(false);
  at = w.mover.Move({1, 0, 0});
  EXPECT_EQ(at, glm::vec3(1, 0, 1));
  EXPECT_TRUE(w.world.log().Contains("Character 'Player' is inactive and cannot move"));
  RaycastHit hit;
  // The ray passes through the spot where the capsule stands, at a height within its 1.8, so it
  // would hit if the shape were still there.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(1, 1, 5), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit))
      << "a switched-off mover is not hit";
}

}  // namespace
}  // namespace engine::testing
