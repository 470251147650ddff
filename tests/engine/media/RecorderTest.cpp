// The recorder headless: which picture each frame of the file shows, the
// headless renderer's recording, the result on the main loop, and leaving no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/CameraFeed.h"
#include "engine/media/VideoRecorder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/media/MediaTestKit.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::FilesIn;
using testing::NumberedPicture;
using testing::ReadAllNumbers;

// Pictures with known numbers are committed to a VideoRecorder with a time stamp, and the finished
// file is decoded again to see which number each frame holds. A recording goes from Commit to
// Finish to a result that arrives only while the world is stepped, so the tests keep stepping
// until it is there. Small() picks the GameTime clock, which makes Now() follow those steps and
// keeps frame counts independent of the machine's speed. The later tests cover a camera as the
// source, silent audio, recorders destroyed early and the warm-up.
RecorderSettings Small() {
  RecorderSettings s;
  s.width = 96;
  s.height = 64;
  s.clock = RecorderClock::GameTime;
  return s;
}

// Waits on the world's frames for the result, as the game does.
const RecordingResult& FinishAndWait(testing::TestWorld& world, VideoRecorder& recorder) {
  recorder.Finish();
  EXPECT_TRUE(testing::WaitFor(world, [&] { return recorder.result().has_value(); }));
  // Returned when no result came in time; static, so that the reference outlives the call.
  // Otherwise the reference points into the recorder, which must outlive its use.
  static RecordingResult none;
  return recorder.result() ? *recorder.result() : none;
}

struct TakingCase {
  const char* name;
  std::vector<double> times;  // when each picture was committed, from the first
  double end;                 // when the recording finished
  std::vector<int> frames;    // the picture each frame of the file shows
};

class TakesFramesByTime : public ::testing::TestWithParam<TakingCase> {};

// In the slow case the pictures come at 0, 0.1, 0.45 and 0.5 s. Frames at 0.1 to 0.4 s all show
// picture 1, and the frame at 0.5 s shows picture 3, so picture 2 is never seen.
TEST_P(TakesFramesByTime, EachFrameShowsTheLastPictureAtOrBeforeIt) {
  const TakingCase& c = GetParam();
  testing::TestWorld world;
  auto folder = testing::MakeTempFolder("pp-rec");
  RecorderSettings s = Small();
  s.frameRate = 10;
  VideoRecorder recorder(s, folder.string());
  double base = recorder.Now();
  // All pictures are committed before the world steps, stamped ahead of the clock: the stamp
  // decides the frame, not the moment of the call.
  for (size_t i = 0; i < c.times.size(); ++i)
    recorder.Commit(NumberedPicture(s.width, s.height, static_cast<int>(i)), base + c.times[i]);
  while (recorder.Now() < base + c.end - 1e-9) world.Step();
  // The clock has to reach the case's end before this, because the moment of finishing sets the
  // file's length: ending at 0.35 s gives frames at 0, 0.1, 0.2 and 0.3 s.
  const RecordingResult& r = FinishAndWait(world, recorder);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ReadAllNumbers(r.path), c.frames);
  EXPECT_EQ(recorder.stats().committed, static_cast<int>(c.times.size()));
  EXPECT_EQ(recorder.stats().encoded, static_cast<int>(c.frames.size()));
  // Pictures passed over by the frame rate do not count as dropped: at twice the rate 6 are
  // committed, 3 encoded and 0 dropped.
  EXPECT_EQ(recorder.stats().dropped, 0);
  std::filesystem::remove_all(folder);
}

// The file runs at 10 fps: frame k is at k / 10 s.
INSTANTIATE_TEST_SUITE_P(
    Recorder, TakesFramesByTime,
    ::testing::Values(
        TakingCase{"SameRate", {0, 0.1, 0.2, 0.3}, 0.4, {0, 1, 2, 3}},
        TakingCase{"TwiceTheRateTakesEveryOther", {0, 0.05, 0.1, 0.15, 0.2, 0.25}, 0.3, {0, 2, 4}},
        TakingCase{"SlowFrameRepeatsThePictureBefore", {0, 0.1, 0.45, 0.5}, 0.6, {0, 1, 1, 1, 1, 3}},
        TakingCase{"OnePictureMakesOneFrame", {0}, 0, {0}},
        TakingCase{"FinishedLateHoldsTheLastPicture", {0, 0.1}, 0.35, {0, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Recorder, HeadlessFeedRecordsTheSceneIntoAValidFile) {
  testing::TestWorld world;
  auto folder = testing::MakeTempFolder("pp-rec");
  GlRenderer* gl = nullptr;
  world.runtime().Get<RenderSystem>().SetRenderer(
      std::make_unique<HeadlessRenderer>([&](std::string* error) -> std::unique_ptr<Renderer> {
        auto r = GlRenderer::CreateOffscreen(error);
        gl = r.get();
        return r;
      }));
  Camera* camera;
  {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Movie Camera");
    o.transform().SetPosition({0, 0, 2});
    camera = &o.AddComponent<Camera>();
    camera->clearColor = {0.9f, 0.1f, 0.1f, 1};
    // A green board filling the middle of the picture.
    SceneObject& board = world.scene().CreateObject("Board");
    board.AddComponent<MeshRenderer>(MeshShape::Quad(1, 1), Material::Hex(0x22dd22)).material.unlit = true;
  }
  RecorderSettings s = Small();
  VideoRecorder recorder(s, folder.string());
  {
    CameraFeed feed(recorder, *camera);
    world.Advance(1.0f);
  }
  std::thread::id mainThread = std::this_thread::get_id(), calledOn;
  recorder.Finish([&](const RecordingResult&) { calledOn = std::this_thread::get_id(); });
  ASSERT_TRUE(testing::WaitFor(world, [&] { return recorder.result().has_value(); }));
  const RecordingResult& r = *recorder.result();
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(calledOn, mainThread);
  // Written in the destination's folder, under a name the recordings list does not take.
  EXPECT_EQ(std::filesystem::path(r.path).parent_path(), folder);
  EXPECT_NE(std::filesystem::path(r.path).extension(), ".mp4");

  VideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(r.path)) << decoder.error();
  EXPECT_NEAR(decoder.info().frameCount, 30, 1);
  EXPECT_EQ(decoder.info().width, 96);
  std::vector<uint8_t> rgba;
  int index;
  ASSERT_TRUE(decoder.Next(rgba, index));
  auto at = [&](int x, int y) { return rgba.data() + (y * 96 + x) * 4; };
  // Without GL the whole picture is the clear colour.
  if (!gl) GTEST_SKIP() << "no off-screen GL on this machine";
  EXPECT_NEAR(at(48, 32)[1], 221, 16);
  EXPECT_NEAR(at(48, 32)[0], 34, 16);
  EXPECT_NEAR(at(2, 2)[0], 230, 16);
  EXPECT_NEAR(at(2, 2)[1], 26, 16);
  // The 60 fps world fills the 30 fps file with every other picture: only those are drawn and read.
  EXPECT_EQ(recorder.stats().committed, 30);
  EXPECT_LE(gl->frameCount(), 32);
  EXPECT_EQ(recorder.stats().dropped, 0);
  std::filesystem::remove_all(folder);
}

TEST(Recorder, AnAudioTrackAskedForIsSilenceAsLongAsTheVideo) {
  testing::TestWorld world;
  auto folder = testing::MakeTempFolder("pp-rec");
  RecorderSettings s = Small();
  s.audioSampleRate = 48000;
  s.audioChannels = 2;
  VideoRecorder recorder(s, folder.string());
  for (int i = 0; i < 60; ++i) {
    recorder.Commit(NumberedPicture(s.width, s.height, i), recorder.Now());
    world.Step();
  }
  const RecordingResult& r = FinishAndWait(world, recorder);
  ASSERT_TRUE(r.ok) << r.error;
  std::string probe = testing::Output(
      "ffprobe -v error -select_streams a:0 -show_entries "
      "stream=codec_name,sample_rate,channels,duration -of default=nw=1 '" +
      r.path + "' 2>&1");
  EXPECT_NE(probe.find("codec_name=aac"), std::string::npos) << probe;
  EXPECT_NE(probe.find("sample_rate=48000"), std::string::npos) << probe;
  EXPECT_NE(probe.find("channels=2"), std::string::npos) << probe;
  auto at = probe.find("duration=");
  ASSERT_NE(at, std::string::npos) << probe;
  // The 9 skips "duration=", and atof stops at the line's end. Sixty steps of 1/60 s make 1 s.
  EXPECT_NEAR(std::atof(probe.c_str() + at + 9), 1.0, 0.05) << probe;
  std::filesystem::remove_all(folder);
}

TEST(Recorder, TheResultCallbackMayDestroyTheRecorder) {
  testing::TestWorld world;
  auto folder = testing::MakeTempFolder("pp-rec");
  RecorderSettings s = Small();
  auto recorder = std::make_unique<VideoRecorder>(s, folder.string());
  recorder->Commit(NumberedPicture(s.width, s.height, 1), recorder->Now());
  std::string path;
  recorder->Finish([&](const RecordingResult& r) {
    recorder.reset();
    path = r.path;  // still readable: the callback got its own copy
  });
  // The wait watches the pointer, since the recorder can no longer be asked for its result.
  ASSERT_TRUE(testing::WaitFor(world, [&] { return !recorder; }));
  // Once the result is delivered, the file stays even though the recorder is gone.
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove_all(folder);
}

// On the fixed frame clock the save takes no frames of wall time: however
// long the encoder works, the result comes at the next frame, so a bot or a
// script plays the same frames in every run.
TEST(Recorder, OnTheGamesClockTheResultComesAtTheNextFrame) {
  testing::TestWorld world;
  auto folder = testing::MakeTempFolder("pp-rec");
  RecorderSettings s = Small();
  s.width = 640;
  s.height = 360;  // a real movie's pictures, long enough to encode that a frame would outrun it
  VideoRecorder recorder(s, folder.string());
  for (int i = 0; i < 60; ++i) {
    recorder.Commit(NumberedPicture(s.width, s.height, i), recorder.Now());
    world.Step();
  }
  int calls = 0;
  recorder.Finish([&](const RecordingResult&) { ++calls; });
  EXPECT_EQ(calls, 0) << "the result runs on the main loop, not inside Finish";
  world.Step();
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(recorder.result().has_value());
  EXPECT_TRUE(recorder.result()->ok) << recorder.result()->error;
  EXPECT_EQ(ReadAllNumbers(recorder.result()->path).size(), 30u);
  std::filesystem::remove_all(folder);
}

TEST(Recorder, DisposedBeforeItsResultStopsAndLeavesNoFile) {
  testing::TestWorld world;
  auto folder = testing::MakeTempFolder("pp-rec");
  RecorderSettings s = Small();
  for (bool finished : {false, true}) {
    {
      VideoRecorder recorder(s, folder.string());
      for (int i = 0; i < 20; ++i)
        recorder.Commit(NumberedPicture(s.width, s.height, i), recorder.Now() + i / 30.0);
      // No step comes between Finish() and the destructor, so the result is still undelivered when
      // the recorder goes.
      if (finished)
        recorder.Finish([](const RecordingResult&) { ADD_FAILURE() << "called after the recorder went"; });
    }
    // Gives a callback left in the queue the chance to fire and fail the test.
    world.Step(3);
    EXPECT_TRUE(FilesIn(folder).empty()) << (finished ? "finished" : "unfinished");
  }
  std::filesystem::remove_all(folder);
}

TEST(Recorder, WarmUpWritesInTheGivenFolderLeavesNoFileAndClearsAKilledOnesLeftover) {
  testing::TestWorld world;
  std::filesystem::path folder = testing::MakeTempFolder("pp-warm");
  // What a warm-up killed in an earlier run left; a live process's file stays.
  const std::string killed = (folder / "warm-up-1-999999999-1.mp4.part").string();
  const std::string live = (folder / fmt::format("warm-up-1-{}-7.mp4.part", ::getppid())).string();
  for (const std::string& path : {killed, live}) std::ofstream(path) << "half a movie";
  bool done = false, ok = false;
  VideoRecorder::WarmUp(folder.string(), [&](bool success, const std::string&) {
    done = true;
    ok = success;
  });
  ASSERT_TRUE(testing::WaitFor(world, [&] { return done; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{std::filesystem::path(live).filename().string()});
  EXPECT_TRUE(world.log().Contains("Removed the file of an unfinished encoder warm-up: " + killed));
  // Nothing of this process in the system's temporary folder.
  std::string mine = fmt::format("-{}-", ::getpid());
  for (const std::string& name : FilesIn(std::filesystem::temp_directory_path()))
    EXPECT_TRUE(name.find("warm-up-") == std::string::npos || name.find(mine) == std::string::npos) << name;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
