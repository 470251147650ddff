// Local and world poses, Euler angles, hierarchy changes.
#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  // The tolerance bounds the straight-line distance between the points, so errors on several axes
  // add up instead of being judged one by one.
  if (glm::distance(a, b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(a) << " vs " << glm::to_string(b);
}
// Same rotation (q and -q are one rotation).
::testing::AssertionResult SameRotation(glm::quat a, glm::quat b, float eps = 1e-4f) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and the
  // outer abs takes -1 as well as 1. A tolerance of 1e-4 lets through about 1.6 degrees of
  // difference.
  if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(a) << " vs " << glm::to_string(b);
}

TEST(CoreTransform, AxesFollowTheConvention) {
  TestWorld world;
  Transform& t = world.scene().CreateObject("T").transform();
  EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
  EXPECT_TRUE(Near(t.right(), {1, 0, 0}));
  EXPECT_TRUE(Near(t.up(), {0, 1, 0}));
  t.SetEulerAngles({0, 90, 0});  // yaw left (counter-clockwise seen from above)
  EXPECT_TRUE(Near(t.forward(), {-1, 0, 0}));
  t.SetEulerAngles({90, 0, 0});  // pitch: positive X tilts forward upward
  EXPECT_TRUE(Near(t.forward(), {0, 1, 0}));
}

TEST(CoreTransform, WorldAndLocalPosesThroughAParentChain) {
  TestWorld world;
  Scene& s = world.scene();
  Transform& a = s.CreateObject("A").transform();
  Transform& b = s.CreateObject("B", &a).transform();
  Transform& c = s.CreateObject("C", &b).transform();
  a.SetLocalPosition({10, 0, 0});
  a.SetLocalEulerAngles({0, 90, 0});
  a.SetLocalScale({2, 2, 2});
  b.SetLocalPosition({0, 0, -1});  // one unit ahead of A, scaled by 2
  c.SetLocalPosition({1, 0, 0});

  // A's yaw of 90 turns B's local (0, 0, -1) into (-1, 0, 0). A's scale makes that (-2, 0, 0), and
  // adding A's x of 10 gives 8.
  EXPECT_TRUE(Near(b.position(), {8, 0, 0}));
  // The same yaw turns C's local +X into -Z, so one unit becomes (0, 0, -2) from B.
  EXPECT_TRUE(Near(c.position(), {8, 0, -2}));
  EXPECT_TRUE(Near(c.lossyScale(), {2, 2, 2}));
  EXPECT_TRUE(SameRotation(c.rotation(), QuatFromEuler({0, 90, 0})));
  // In A's space the scale and yaw are undone, leaving the sum of the two local offsets, (0, 0,
  // -1) and (1, 0, 0).
  EXPECT_TRUE(Near(a.InverseTransformPoint(c.position()), {1, 0, -1}));
  // Directions are rotated but not scaled: the result keeps length 1 although A's scale is 2.
  EXPECT_TRUE(Near(a.TransformDirection({0, 0, -1}), {-1, 0, 0}));
  EXPECT_TRUE(Near(a.InverseTransformDirection({-1, 0, 0}), {0, 0, -1}));

  c.SetPosition({0, 5, 0});
  EXPECT_TRUE(Near(c.position(), {0, 5, 0}));
  // Mapping the new local position back through B shows that the setter converted the world point
  // into the parent's space.
  EXPECT_TRUE(Near(b.TransformPoint(c.localPosition()), {0, 5, 0}));
  c.SetRotation(QuatFromEuler({0, 0, 30}));
  EXPECT_TRUE(SameRotation(c.rotation(), QuatFromEuler({0, 0, 30})));
  // B adds no rotation of its own, so C's parent rotation is A's yaw. The local rotation is the
  // inverse of that, times the wanted world rotation.
  EXPECT_TRUE(SameRotation(c.localRotation(), glm::inverse(QuatFromEuler({0, 90, 0})) * QuatFromEuler({0, 0, 30})));

  // A w of 1 makes the matrix apply its translation, so C's local origin must land on its world
  // position.
  glm::vec4 viaMatrix = c.localToWorldMatrix() * glm::vec4(0, 0, 0, 1);
  EXPECT_TRUE(Near(glm::vec3(viaMatrix), c.position()));
  EXPECT_TRUE(Near(glm::vec3(c.worldToLocalMatrix() * viaMatrix), {0, 0, 0}));
}

TEST(CoreTransform, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  TestWorld world;
  Scene& s = world.scene();
  Transform& parent = s.CreateObject("P").transform();
  parent.SetPosition({5, 0, 0});
  parent.SetEulerAngles({0, 180, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& kid = s.CreateObject("K").transform();
  kid.SetPosition({1, 2, 3});
  kid.SetEulerAngles({0, 45, 0});

  kid.SetParent(&parent);
  EXPECT_TRUE(Near(kid.position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(kid.rotation(), QuatFromEuler({0, 45, 0})));
  // Under a parent scaled by 2 the world scale stays 1 only if the local scale has been halved.
  EXPECT_TRUE(Near(kid.lossyScale(), {1, 1, 1}));
  EXPECT_EQ(parent.childCount(), 1);

  // With false the local numbers stay as they are, and with no parent they are the world pose too.
  kid.SetParent(nullptr, false);
  EXPECT_TRUE(Near(kid.position(), kid.localPosition()));
  kid.SetLocalPosition({1, 0, 0});
  kid.SetParent(&parent, false);
  // The parent's half turn makes local +X point to world -X, which is why the scaled offset is
  // subtracted.
  EXPECT_TRUE(Near(kid.position(), {3, 0, 0})) << "local pose kept: 5 - 2*1";

  // A cycle is refused.
  parent.SetParent(&kid);
  // The refused call must leave both links as they were: the parent stays a root and the kid stays
  // under it.
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_TRUE(kid.IsChildOf(parent));
  EXPECT_EQ(kid.root(), &parent);
}

TEST(CoreTransform, SiblingOrderAndFindByPath) {
  TestWorld world;
  Scene& s = world.scene();
  Transform& panel = s.CreateObject("Panel").transform();
  Transform& a = s.CreateObject("A", &panel).transform();
  Transform& b = s.CreateObject("B", &panel).transform();
  Transform& plus = s.CreateObject("Plus", &b).transform();
  plus.object().SetActive(false);
  EXPECT_EQ(panel.Find("B/Plus"), &plus) << "inactive children are found too";
  EXPECT_EQ(panel.Find("B/Minus"), nullptr);
  // A name without a slash matches direct children only; Plus sits one level deeper, under B.
  EXPECT_EQ(panel.Find("Plus"), nullptr);
  b.SetAsFirstSibling();
  EXPECT_EQ(panel.GetChild(0), &b);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  b.SetAsLastSibling();
  EXPECT_EQ(panel.GetChild(1), &b);
  // An index past either end gives null instead of failing.
  EXPECT_EQ(panel.GetChild(2), nullptr);
  EXPECT_EQ(panel.GetChild(-1), nullptr);
}

class CoreEuler : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(CoreEuler, DegreesRoundTripThroughTheQuaternion) {
  glm::vec3 d = GetParam();
  glm::quat q = QuatFromEuler(d);
  glm::vec3 back = EulerFromQuat(q);
  // Different angle triples can describe one rotation, above all near a pitch of 90, so the
  // rotations are compared and not the triples.
  EXPECT_TRUE(SameRotation(QuatFromEuler(back), q)) << glm::to_string(back);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(back[i], 0.0f);
    EXPECT_LT(back[i], 360.0f);
  }
  // Away from the pole the angles themselves come back (modulo 360).
  if (std::abs(std::remainder(d.x, 360.0f)) < 89.0f) {
    // glm::mod rounds down, so a negative angle wraps upward: -60 becomes 300, and 765 becomes 45.
    glm::vec3 wrapped = glm::mod(d, glm::vec3(360.0f));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(std::remainder(back[i] - wrapped[i], 360.0f), 0.0f, 1e-2f) << i;
  }
}

// Pitches of 89.5, 90 and -90 skip the angle-by-angle comparison and are held only to the same
// rotation and the 0 to 360 range.
INSTANTIATE_TEST_SUITE_P(Angles, CoreEuler,
                         ::testing::Values(glm::vec3(0), glm::vec3(0, 90, 0), glm::vec3(0, 270, 0), glm::vec3(30, 0, 0),
                                           glm::vec3(-30, 0, 0), glm::vec3(10, 20, 30), glm::vec3(45, 135, -60),
                                           glm::vec3(0, 0, 180), glm::vec3(89.5f, 10, 0), glm::vec3(90, 30, 0),
                                           glm::vec3(-90, 0, 15), glm::vec3(0, 720 + 45, 0)));

TEST(CoreTransform, EulerOrderIsRollThenPitchThenYaw) {
  glm::quat q = QuatFromEuler({30, 60, 45});
  // A quaternion product acts from right to left: the roll about Z is applied first and the yaw
  // about Y last.
  glm::quat expected = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                       glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  EXPECT_TRUE(SameRotation(q, expected));
}

TEST(CoreTransform, RotateLookAtAndVersion) {
  TestWorld world;
  Scene& s = world.scene();
  Transform& parent = s.CreateObject("P").transform();
  Transform& t = s.CreateObject("T", &parent).transform();
  t.Rotate({0, 90, 0});
  t.Rotate({0, 90, 0});
  // Two quarter turns add up to a half turn, so forward goes from -Z to +Z.
  EXPECT_TRUE(Near(t.forward(), {0, 0, 1}));
  t.SetPosition({1, 0, 1});
  t.LookAt({1, 0, -5});
  EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
  t.LookAt({1, 10, 1});  // straight up: still a valid rotation
  EXPECT_TRUE(Near(t.forward(), {0, 1, 0}));

  uint64_t v = t.version();
  parent.SetLocalPosition({0, 1, 0});
  EXPECT_GT(t.version(), v) << "a parent's move counts as a change";
  // Reading the version again keeps the parent's move from satisfying the next check.
  v = t.version();
  t.Translate({1, 0, 0});
  EXPECT_GT(t.version(), v);
  EXPECT_TRUE(Near(t.position(), {2, 1, 1})) << "the parent lifted it by one";
}

}  // namespace
}  // namespace engine
