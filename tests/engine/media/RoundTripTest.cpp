// The whole path in a real window (Xvfb and Mesa's software GL in CI): a
// moving pattern drawn into a 640 x 360 target for 5 s of the fixed clock,
// recorded at 30 fps, then read back by our player and by ffprobe.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/media/CameraFeed.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/VideoRecorder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"
#include "tests/engine/media/MediaTestKit.h"
#include "tests/support/TestWorld.h"

// Opening an SDL window leaves a few allocations in D-Bus and the GL driver.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace engine {
namespace {

struct RoundTrip : ::testing::Test {
  // First, so that it goes last: the renderer's GL objects need its context.
  std::unique_ptr<Window> window;
  testing::TestWorld world;
  std::filesystem::path folder = testing::MakeTempFolder("pp-movie");
  std::vector<MeshRenderer*> blocks;
  Camera* camera = nullptr;

  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::string error;
    window = Window::Open({.title = "media test",
                           .width = 320,
                           .height = 180,
                           .resizable = false,
                           .vsync = false,
                           .allowOffscreen = true},
                          &error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    auto r = GlRenderer::Create(&error);
    ASSERT_TRUE(r) << error;
    world.runtime().Get<RenderSystem>().SetRenderer(std::move(r));

    Scene::BuildScope scope(world.scene());
    SceneObject& cam = world.scene().CreateObject("Movie Camera");
    cam.transform().SetPosition({0, 0, 5});
    camera = &cam.AddComponent<Camera>();
    camera->clearColor = {0, 0, 0, 1};
    camera->targetTexture = RenderTarget::Create(640, 360);
    // Blocks filling the view side by side, one per bit of the frame number.
    float height = 2.0f * 5.0f * std::tan(glm::radians(camera->fieldOfView) / 2), width = height * 640 / 360;
    for (int bit = 0; bit < testing::kBits; ++bit) {
      SceneObject& o = world.scene().CreateObject("Bit");
      o.transform().SetPosition({-width / 2 + (bit + 0.5f) * width / testing::kBits, 0, 0});
      o.transform().SetLocalScale({width / testing::kBits, height, 1});
      Material m;
      m.unlit = true;
      blocks.push_back(&o.AddComponent<MeshRenderer>(MeshShape::Quad(), m));
    }
  }
  void TearDown() override {
    if (window) world.runtime().Get<RenderSystem>().SetRenderer(nullptr);
    std::filesystem::remove_all(folder);
  }
  void ShowNumber(int n) {
    for (int bit = 0; bit < testing::kBits; ++bit)
      blocks[bit]->material.color =
          (n >> bit) & 1 ? glm::vec4(0.9f, 0.08f, 0.08f, 1) : glm::vec4(0.08f, 0.08f, 0.9f, 1);
  }
};

TEST_F(RoundTrip, FiveSecondsOfAPatternComeBackFrameByFrame) {
  RecorderSettings s;  // 640 x 360, 30 fps, 10 Mbit/s, 2 s keyframes
  s.clock = RecorderClock::GameTime;
  VideoRecorder recorder(s, folder.string());
  {
    CameraFeed feed(recorder, *camera);
    for (int frame = 0; frame < 300; ++frame) {
      ShowNumber(frame);
      world.Step();
    }
  }
  recorder.Finish();
  ASSERT_TRUE(testing::WaitFor(world, [&] { return recorder.result().has_value(); }));
  ASSERT_TRUE(recorder.result()->ok) << recorder.result()->error;
  // On the game's clock only the pictures the file takes are read back: every other one.
  EXPECT_EQ(recorder.stats().committed, 150);
  EXPECT_EQ(recorder.stats().dropped, 0);
  std::string path = recorder.result()->path;

  // (a) our own player
  VideoPlayer player(path);
  player.Prepare();
  ASSERT_TRUE(world.RunUntil([&] { return player.isPrepared() || player.hasFailed(); }, 5.0f));
  ASSERT_TRUE(player.isPrepared()) << player.error();
  EXPECT_NEAR(player.frameCount(), 150, 1);
  EXPECT_EQ(player.width(), 640);
  EXPECT_EQ(player.height(), 360);
  EXPECT_DOUBLE_EQ(player.frameRate(), 30.0);
  EXPECT_NEAR(player.duration(), 5.0, 0.1);
  for (int frame : {0, 75, 149}) {
    player.SetFrame(frame);
    ASSERT_TRUE(world.RunUntil([&] { return player.shownFrame() == frame; }, 5.0f)) << frame;
    const Image& img = *player.texture();
    // A 60 fps game into a 30 fps file: file frame k is game frame 2k.
    EXPECT_EQ(testing::ReadNumber(img.rgba.data(), img.width, img.height), 2 * frame)
        << "file frame " << frame;
  }

  // (b) an independent reader
  std::string probe = testing::Output(
      "ffprobe -v error -select_streams v:0 -show_entries "
      "stream=codec_name,pix_fmt,width,height,r_frame_rate,duration -of default=nw=1 '" +
      path + "' 2>&1");
  ASSERT_FALSE(probe.empty()) << "ffprobe did not run (scripts/setup installs it)";
  EXPECT_NE(probe.find("codec_name=h264"), std::string::npos) << probe;
  EXPECT_NE(probe.find("pix_fmt=yuv420p"), std::string::npos) << probe;
  EXPECT_NE(probe.find("width=640"), std::string::npos) << probe;
  EXPECT_NE(probe.find("height=360"), std::string::npos) << probe;
  EXPECT_NE(probe.find("r_frame_rate=30/1"), std::string::npos) << probe;
  auto at = probe.find("duration=");
  ASSERT_NE(at, std::string::npos) << probe;
  EXPECT_NEAR(std::atof(probe.c_str() + at + 9), 5.0, 0.1) << probe;

  std::istringstream packets(testing::Output(
      "ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 '" + path + "'"));
  std::vector<int> keyframes;
  std::string flags;
  for (int i = 0; std::getline(packets, flags); ++i)
    if (flags.find('K') != std::string::npos) keyframes.push_back(i);
  EXPECT_EQ(keyframes, (std::vector<int>{0, 60, 120}));
}

}  // namespace
}  // namespace engine
