// The headless renderer: render targets someone reads are drawn off screen
// (EGL's surfaceless platform, Mesa's software GL in CI); nothing else is,
// and without GL the targets keep their clear colour.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb At(Image& img, int x, int y) {
  const uint8_t* p = img.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// A movie camera looking at a red quad that fills the middle of its 64 x 36
// picture, over a blue clear colour.
struct HeadlessFixture : ::testing::Test {
  testing::TestWorld world;
  std::shared_ptr<RenderTarget> target = RenderTarget::Create(64, 36);
  Camera* camera = nullptr;
  int made = 0;  // renderers the factory was asked for

  void SetUp() override {
    Scene::BuildScope scope(world.scene());
    SceneObject& quad = world.scene().CreateObject("Quad");
    auto& r = quad.AddComponent<MeshRenderer>(MeshShape::Quad(1, 1), Material::Hex(0xdd2222));
    r.material.unlit = true;
    SceneObject& cam = world.scene().CreateObject("Movie Camera");
    cam.transform().SetPosition({0, 0, 2});
    camera = &cam.AddComponent<Camera>();
    camera->clearColor = {0.1f, 0.2f, 0.9f, 1};
    camera->targetTexture = target;
  }
  RenderSystem& rs() { return world.runtime().Get<RenderSystem>(); }
  // The off-screen GL renderer, counted.
  void CountRenderers() {
    rs().SetRenderer(
        std::make_unique<HeadlessRenderer>([this](std::string* error) -> std::unique_ptr<Renderer> {
          ++made;
          return GlRenderer::CreateOffscreen(error);
        }));
  }
  int Warnings() {
    int n = 0;
    for (const auto& line : world.log().Lines())
      if (line.level == LogLevel::Warning && line.text.find("Headless pictures") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(HeadlessFixture, ATargetBeingReadShowsTheSceneAndOnlyThen) {
  CountRenderers();
  world.Step(3);
  // Nobody reads it: nothing is drawn, GL is never started, the frames still come.
  EXPECT_EQ(made, 0);
  EXPECT_EQ(target->frameCount(), 3);

  std::shared_ptr<Image> seen;
  int id = target->rendered.AddListener([&](RenderTarget& t) { seen = t.ReadPixels(); });
  world.Step();
  ASSERT_TRUE(seen);
  if (Warnings() > 0) GTEST_SKIP() << "no off-screen GL on this machine";
  EXPECT_EQ(made, 1);
  Rgb middle = At(*seen, 32, 18), corner = At(*seen, 1, 1);
  EXPECT_GT(middle.r, 180) << middle.g << " " << middle.b;
  EXPECT_LT(middle.b, 80);
  EXPECT_LT(corner.r, 60);
  EXPECT_GT(corner.b, 200);

  // Read again later: the same renderer, still drawing.
  target->rendered.RemoveListener(id);
  world.Step(2);
  target->rendered.AddListener([&](RenderTarget& t) { seen = t.ReadPixels(); });
  camera->clearColor = {0.1f, 0.9f, 0.1f, 1};
  world.Step();
  EXPECT_EQ(made, 1);
  EXPECT_GT(At(*seen, 1, 1).g, 200);
}

TEST_F(HeadlessFixture, WithoutGlOneWarningAndTheClearColour) {
  rs().SetRenderer(
      std::make_unique<HeadlessRenderer>([this](std::string* error) -> std::unique_ptr<Renderer> {
        ++made;
        *error = "no GL here";
        return nullptr;
      }));
  std::shared_ptr<Image> seen;
  target->rendered.AddListener([&](RenderTarget& t) { seen = t.ReadPixels(); });
  world.Step(10);
  ASSERT_TRUE(seen);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(world.log().ContainsSubstring("no GL here"));
  Rgb middle = At(*seen, 32, 18);
  EXPECT_LT(middle.r, 60);
  EXPECT_GT(middle.b, 200);
}

}  // namespace
}  // namespace engine
