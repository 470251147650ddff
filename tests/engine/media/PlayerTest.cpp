// The player headless on a movie of numbered pictures: its figures, playback
// at the file's rate in game time, exact seeks, and calls made early.
#include <gtest/gtest.h>

#include "engine/media/VideoPlayer.h"
#include "tests/engine/media/MediaTestKit.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Each test writes its own short movie in which frame n carries the number n, then drives a
// VideoPlayer by stepping the TestWorld. Preparing and decoding show their results only as the
// world runs, so the tests wait for them instead of checking right after a call. frame() gives the
// position asked for, shownFrame() the picture that has reached texture(), and the number read
// from the pixels shows that it really is that picture.
constexpr int kFrames = 90;  // 3 s at 30 fps, keyframes at 0 and 60

struct PlayerFixture : ::testing::Test {
  testing::TestWorld world;
  std::filesystem::path folder = testing::MakeTempFolder("pp-play");
  std::string path = (folder / "Movie_1.mp4").string();

  void SetUp() override {
    RecorderSettings s;
    s.width = 96;
    s.height = 64;
    ASSERT_TRUE(testing::WriteMovie(path, kFrames, s));
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Prepare(VideoPlayer& player) {
    player.Prepare();
    // hasFailed() ends the wait early, so a file that cannot be opened fails with the player's
    // error and not after five seconds.
    ASSERT_TRUE(world.RunUntil([&] { return player.isPrepared() || player.hasFailed(); }, 5.0f));
    ASSERT_TRUE(player.isPrepared()) << player.error();
  }
  // The number the picture carries, once it shows the frame asked for.
  int ShownNumber(VideoPlayer& player, int frame) {
    // EXPECT here, since gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(world.RunUntil([&] { return player.shownFrame() == frame; }, 5.0f)) << "frame " << frame;
    const Image& img = *player.texture();
    return testing::ReadNumber(img.rgba.data(), img.width, img.height);
  }
};

TEST_F(PlayerFixture, PrepareReportsTheFiguresOnTheMainLoop) {
  VideoPlayer player(path);
  bool reported = false;
  player.Prepare([&](bool ok, const std::string& error) {
    reported = true;
    EXPECT_TRUE(ok) << error;
  });
  // The callback must not run inside Prepare(), only on a later step.
  EXPECT_FALSE(reported);
  ASSERT_TRUE(world.RunUntil([&] { return reported; }, 5.0f));
  EXPECT_EQ(player.frameCount(), kFrames);
  EXPECT_DOUBLE_EQ(player.frameRate(), 30.0);
  EXPECT_NEAR(player.duration(), 3.0, 0.05);
  EXPECT_EQ(player.width(), 96);
  EXPECT_EQ(player.height(), 64);
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(PlayerFixture, SettingTheFrameShowsExactlyThatFrame) {
  VideoPlayer player(path);
  Prepare(player);
  // Backwards and forwards, on a keyframe, just after one and at the end.
  for (int frame : {45, 0, 60, 61, 89, 59, 1}) {
    player.SetFrame(frame);
    EXPECT_EQ(player.frame(), frame);
    EXPECT_EQ(ShownNumber(player, frame), frame);
  }
  // Past the end is clamped: 500 becomes 89.
  player.SetFrame(500);
  EXPECT_EQ(player.frame(), kFrames - 1);
}

TEST_F(PlayerFixture, PlaysAtTheFilesRateInGameTimeAndStopsAtTheEnd) {
  VideoPlayer player(path);
  Prepare(player);
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  world.Advance(1.0f);
  EXPECT_NEAR(player.frame(), 30, 1);
  // The picture may trail the position by up to two frames, so its number is compared with
  // shownFrame(), not frame().
  EXPECT_NEAR(player.shownFrame(), player.frame(), 2);
  const Image& img = *player.texture();
  EXPECT_EQ(testing::ReadNumber(img.rgba.data(), img.width, img.height), player.shownFrame());

  player.Pause();
  int held = player.frame();
  world.Advance(0.5f);
  EXPECT_EQ(player.frame(), held);
  EXPECT_FALSE(player.isPlaying());

  player.Play();
  // From about frame 30 some 60 frames, or 2 s, are left, so 3 s runs past the end.
  world.Advance(3.0f);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), kFrames - 1);
  EXPECT_EQ(ShownNumber(player, kFrames - 1), kFrames - 1);
  // Played again from the end: from the start.
  player.Play();
  world.Step();
  EXPECT_LT(player.frame(), 5);
}

TEST_F(PlayerFixture, CallsBeforeThePrepareTakeEffectOnceItIsIn) {
  VideoPlayer player(path);
  player.SetFrame(50);
  player.Play();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), 50);
  Prepare(player);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_GE(player.frame(), 50);
  // Playback may already have moved on while the wait ended; ten frames allow a third of a second.
  EXPECT_LT(player.frame(), 60);
  world.Step();
  int frame = player.frame();
  EXPECT_EQ(ShownNumber(player, player.shownFrame() >= frame ? player.shownFrame() : frame),
            player.shownFrame());
}

TEST_F(PlayerFixture, ThePrepareCallbackMayDestroyThePlayer) {
  auto player = std::make_unique<VideoPlayer>(path);
  double length = 0;
  // The length is read first, because the pointer is null after the reset.
  player->Prepare([&](bool, const std::string&) {
    length = player->duration();
    player.reset();
  });
  ASSERT_TRUE(world.RunUntil([&] { return !player; }, 5.0f));
  EXPECT_NEAR(length, 3.0, 0.05);
  world.Step(3);
}

TEST_F(PlayerFixture, DestroyedMidDecodeStopsItsWorker) {
  // Destroyed before any step, after one and after three, to meet the worker at different stages.
  for (int frames : {0, 1, 3}) {
    auto player = std::make_unique<VideoPlayer>(path);
    player->Prepare();
    player->Play();
    world.Step(frames);
    player.reset();
  }
  world.Step();
  SUCCEED();
}

}  // namespace
}  // namespace engine
