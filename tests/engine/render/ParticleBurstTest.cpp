// Particle bursts, simulated headless: where the pieces fly, how they fall
// and fade, and what the renderer is handed.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

struct BurstFixture : ::testing::Test {
  testing::TestWorld world;

  ParticleBurst& Make(glm::vec3 at = {2, 1, -3}, glm::vec3 euler = {0, 0, 0}) {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Build Particle");
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles(euler);
    return o.AddComponent<ParticleBurst>();
  }
  // AppendPieces adds to the vector it is given, so a fresh one per call makes each result a
  // snapshot that tests can keep and compare with a later one.
  std::vector<ParticlePiece> Pieces(const ParticleBurst& b) {
    std::vector<ParticlePiece> out;
    b.AppendPieces(out);
    return out;
  }
};

struct SpreadCase {
  float spread;
  glm::vec3 euler;  // of the object; pieces leave about its up
};

class BurstSpread : public BurstFixture, public ::testing::WithParamInterface<SpreadCase> {};

// With gravity off, pieces fly straight, so the offset from the start gives both launch direction
// and speed after a single step. Every piece must stay inside the cone, and the widest one must
// reach 70 % of it, for example 21 degrees for a spread of 30.
TEST_P(BurstSpread, PiecesLeaveWithinTheSpreadAtAboutTheSpeed) {
  const SpreadCase& c = GetParam();
  ParticleBurst& b = Make({2, 1, -3}, c.euler);
  b.spread = c.spread;
  b.gravity = 0;
  b.count = 64;
  b.Play();
  ASSERT_EQ(b.aliveCount(), 64);
  // Taken from the object, not the world, so that the case tilted by 90 degrees measures its
  // angles from a horizontal axis.
  const glm::vec3 up = b.transform().up();
  b.Advance(0.5f);
  float widest = 0;
  for (const ParticlePiece& p : Pieces(b)) {
    glm::vec3 d = p.position - glm::vec3(2, 1, -3);
    float speed = glm::length(d) / 0.5f;
    EXPECT_GE(speed, b.speed * (1 - b.speedVariation) - 1e-3f);
    EXPECT_LE(speed, b.speed * (1 + b.speedVariation) + 1e-3f);
    // Rounding can push the dot product just past 1, where acos returns NaN, hence the clamp. Near
    // 1 the angle is also coarse: one float step below it is already about 0.02 degrees, which the
    // 0.05 allowance covers even at spread 0.
    float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(d), up), -1.0f, 1.0f)));
    EXPECT_LE(angle, c.spread + 0.05f);
    widest = std::max(widest, angle);
  }
  // The cone is filled, not only its axis.
  EXPECT_GE(widest, c.spread * 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Spreads, BurstSpread,
                         ::testing::Values(SpreadCase{0, {0, 0, 0}}, SpreadCase{30, {0, 0, 0}},
                                           SpreadCase{90, {0, 0, 0}}, SpreadCase{25, {90, 0, 0}}));

// Zero variation gives every piece the same speed and life, so one expected height and one moment
// of death hold for the whole burst.
TEST_F(BurstFixture, PiecesFallWithGravityAndGoAtTheEndOfTheirLife) {
  ParticleBurst& b = Make({0, 0, 0});
  b.spread = 0;
  b.speedVariation = 0;
  b.lifetimeVariation = 0;
  b.speed = 5;
  b.gravity = 10;
  b.lifetime = 1;
  b.Play();
  for (int i = 0; i < 30; ++i) b.Advance(0.01f);
  // 5 t − 10 t² / 2 at t = 0.3, stepped: within a centimetre.
  for (const ParticlePiece& p : Pieces(b)) EXPECT_NEAR(p.position.y, 1.05f, 0.03f);
  // 30 + 69 steps make 0.99 s, just short of the 1 s life, and the next step of 0.02 s passes it.
  // Neither check falls exactly on the limit, where accumulated float error would decide.
  for (int i = 0; i < 69; ++i) b.Advance(0.01f);
  EXPECT_EQ(b.aliveCount(), b.count);
  b.Advance(0.02f);
  EXPECT_EQ(b.aliveCount(), 0);
  EXPECT_FALSE(b.isPlaying());
}

TEST_F(BurstFixture, PiecesFadeOverTheEndOfTheirLife) {
  ParticleBurst& b = Make();
  b.lifetimeVariation = 0;
  b.lifetime = 1.0f;
  b.fadeTime = 0.4f;
  // A single colour leaves no choice between pieces, so the later check can show that fading
  // changes alpha and leaves RGB untouched.
  b.colors = {{0.2f, 0.4f, 0.6f, 1.0f}};
  b.Play();
  // 0.5 s are left here, more than the 0.4 s fade, so the pieces are still fully opaque.
  b.Advance(0.5f);
  for (const ParticlePiece& p : Pieces(b)) EXPECT_FLOAT_EQ(p.color.a, 1.0f);
  b.Advance(0.3f);  // 0.2 s left of 0.4
  for (const ParticlePiece& p : Pieces(b)) {
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(glm::vec3(p.color), glm::vec3(0.2f, 0.4f, 0.6f));
  }
}

TEST_F(BurstFixture, TheFrameCarriesThePiecesOnTheObjectsLayerUntilDisabled) {
  auto null = std::make_unique<NullRenderer>();
  null->isRecording = true;
  RenderSystem& rs = world.runtime().Get<RenderSystem>();
  rs.SetRenderer(std::move(null));
  ParticleBurst& b = Make();
  b.object().SetLayer(5);
  b.count = 20;
  b.Play();
  b.Play();  // a second burst joins the first
  // Building the frame directly, without stepping the world, lets no time pass, so both bursts of
  // 20 are still complete.
  RenderFrame f = rs.BuildFrame();
  ASSERT_EQ(f.particles.size(), 40u);
  EXPECT_EQ(f.particles[0].layer, 5);
  EXPECT_FLOAT_EQ(f.particles[0].size, b.size);
  b.object().SetActive(false);
  EXPECT_TRUE(rs.BuildFrame().particles.empty());
  b.object().SetActive(true);
  EXPECT_EQ(b.aliveCount(), 0) << "disabling clears; enabling plays only with playOnEnable";
}

TEST_F(BurstFixture, FramesMoveThePiecesOnScaledTime) {
  ParticleBurst& b = Make();
  b.Play();
  auto before = Pieces(b);
  world.runtime().timeScale = 0;
  world.Step(10);
  EXPECT_EQ(Pieces(b)[0].position, before[0].position) << "a paused game holds them";
  world.runtime().timeScale = 1;
  world.Step();
  EXPECT_NE(Pieces(b)[0].position, before[0].position);
  // The longest possible life plus a small margin, so even the piece with the largest variation
  // must be gone.
  world.Advance(b.lifetime * (1 + b.lifetimeVariation) + 0.05f);
  EXPECT_EQ(b.aliveCount(), 0);
}

TEST_F(BurstFixture, EveryRunThrowsTheSamePiecesAndLeavesTheGamesDrawsAlone) {
  // The first value after seeding with 99 is noted, then the same seed is set again. If the burst
  // drew from this shared generator, the value read after Play would be a later one in the
  // sequence.
  Random::InitState(99);
  const float expected = Random::Value();
  Random::InitState(99);
  ParticleBurst& b = Make();
  b.Play();
  auto first = Pieces(b);
  EXPECT_FLOAT_EQ(Random::Value(), expected);

  // A second world with an object of the same name and position stands for another run. It is
  // built by hand because Make works only on the fixture's own world.
  testing::TestWorld other;
  Scene::BuildScope scope(other.scene());
  SceneObject& o = other.scene().CreateObject("Build Particle");
  o.transform().SetPosition({2, 1, -3});
  auto& again = o.AddComponent<ParticleBurst>();
  again.Play();
  auto second = Pieces(again);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].rotation, second[i].rotation);
}

}  // namespace
}  // namespace engine
