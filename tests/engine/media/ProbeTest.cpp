// The quick look at a file that lists of movies use: length, size and the
// middle picture, from two shared workers at most, back on the main loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/media/VideoProbe.h"
#include "tests/engine/media/MediaTestKit.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Linux lists one entry per thread of the process in this folder. The error code keeps a failed
// open from throwing; the result is then 0.
int ThreadCount() {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::directory_iterator(); ++it)
    ++n;
  return n;
}

class ProbeTest : public ::testing::Test {
 protected:
  // Picture i carries the number i, so the middle of 150 is recognisable as 75. If writing fails,
  // the test body is skipped but TearDown still runs.
  void SetUp() override {
    folder = testing::MakeTempFolder("pp-probe");
    RecorderSettings settings;
    settings.width = 160;
    settings.height = 90;
    movie = (folder / "Movie_1.mp4").string();
    ASSERT_TRUE(testing::WriteMovie(movie, 150, settings));
  }
  void TearDown() override { fs::remove_all(folder); }

  testing::TestWorld world;
  fs::path folder;
  std::string movie;
};

TEST_F(ProbeTest, GivesTheLengthTheSizeAndTheMiddlePictureOnTheMainLoop) {
  std::optional<VideoProbeResult> got;
  // The ticket has to be kept: dropping it cancels the answer.
  ProbeTicket ticket = ProbeVideo(movie, [&](const VideoProbeResult& r) { got = r; });
  EXPECT_FALSE(got) << "not inside the call";
  ASSERT_TRUE(testing::WaitFor(world, [&] { return got.has_value(); }));
  ASSERT_TRUE(got->ok) << got->error;
  EXPECT_EQ(got->info.frameCount, 150);
  EXPECT_NEAR(got->info.duration, 5.0, 0.05);
  EXPECT_EQ(got->info.width, 160);
  EXPECT_EQ(got->info.height, 90);
  ASSERT_NE(got->picture, nullptr);
  EXPECT_EQ(got->picture->width, 160);
  EXPECT_EQ(testing::ReadNumber(got->picture->rgba.data(), got->picture->width, got->picture->height), 75);

  // Smaller on request, the aspect kept.
  got.reset();
  // got was emptied first, or the wait would end at once on the old answer. 160x90 scaled to a
  // width of 64 gives 64 * 90 / 160 = 36 rows.
  ticket = ProbeVideo(
      movie, [&](const VideoProbeResult& r) { got = r; }, 64);
  ASSERT_TRUE(testing::WaitFor(world, [&] { return got.has_value(); }));
  ASSERT_NE(got->picture, nullptr);
  EXPECT_EQ(got->picture->width, 64);
  EXPECT_EQ(got->picture->height, 36);
  EXPECT_EQ(testing::ReadNumber(got->picture->rgba.data(), 64, 36), 75);
}

// The folder exists but this movie was never written; the failure comes through the same callback,
// with no picture.
TEST_F(ProbeTest, AFileThatCannotBeReadSaysWhy) {
  std::optional<VideoProbeResult> got;
  ProbeTicket ticket =
      ProbeVideo((folder / "Movie_9.mp4").string(), [&](const VideoProbeResult& r) { got = r; });
  ASSERT_TRUE(testing::WaitFor(world, [&] { return got.has_value(); }));
  EXPECT_FALSE(got->ok);
  EXPECT_NE(got->error.find("does not exist"), std::string::npos) << got->error;
  EXPECT_EQ(got->picture, nullptr);
}

TEST_F(ProbeTest, ManyProbesShareTwoThreadsAndADroppedTicketIsNeverAnswered) {
  // Taken before the first probe. Workers left from an earlier test are already counted, and the
  // upper bound still holds.
  const int before = ThreadCount();
  int answered = 0, dropped = 0;
  std::vector<ProbeTicket> tickets;
  for (int i = 0; i < 24; ++i)
    tickets.push_back(ProbeVideo(movie, [&](const VideoProbeResult& r) {
      EXPECT_TRUE(r.ok);
      ++answered;
    }));
  {
    // The ticket dies at the closing brace, before the world steps again, so no answer can have
    // been delivered yet.
    ProbeTicket gone = ProbeVideo(movie, [&](const VideoProbeResult&) { ++dropped; });
  }
  EXPECT_LE(ThreadCount(), before + kProbeThreads);
  ASSERT_TRUE(testing::WaitFor(world, [&] { return answered == 24; }));
  // Extra frames give a wrongly kept answer the chance to show up before dropped is checked.
  world.Step(3);
  EXPECT_EQ(dropped, 0);
  EXPECT_LE(ThreadCount(), before + kProbeThreads);
}

}  // namespace
}  // namespace engine
