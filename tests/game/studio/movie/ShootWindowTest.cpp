// A whole take in a real window (Xvfb and software GL in CI): the shoot's
// record button films the sound stage for its five seconds of the fixed
// clock into Movie_1.mp4, which ffprobe reads as the game's movie format.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/media/VideoDecoder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/game/studio/movie/MovieKit.h"

// Opening an SDL window leaves a few allocations in D-Bus and the GL driver.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace game::testing {
namespace {

TEST(ShootWindowTest, ATakeOfTheSoundStageIsSavedAsAFiveSecondH264Movie) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  std::string error;
  // First, so that it goes last: the renderer's GL objects need its context.
  std::unique_ptr<engine::Window> window = engine::Window::Open({.title = "shoot test",
                                                                 .width = 320,
                                                                 .height = 180,
                                                                 .resizable = false,
                                                                 .vsync = false,
                                                                 .allowOffscreen = true},
                                                                &error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  scenes::RegisterAll();
  engine::testing::TestWorld::Options options;
  options.scene = scenes::kStudioScene;
  engine::testing::TestWorld world(options);
  auto renderer = engine::GlRenderer::Create(&error);
  ASSERT_TRUE(renderer) << error;
  world.runtime().Get<engine::RenderSystem>().SetRenderer(std::move(renderer));
  world.Step(2);

  // The sound stage stands (its timer skipped), then what hiring the production team does.
  ASSERT_TRUE(FinishSoundStage(world));
  ObjectiveManager::Instance->currentState = ObjectiveState::MakeMovie;
  world.scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
  world.Step();
  ASSERT_NE(CinemaController::Instance, nullptr);
  CinemaController& cinema = *CinemaController::Instance;
  cinema.ShowRecorderPanel(true);
  world.Step();
  engine::ui::Find<engine::ui::Button>(world.scene(), "HUD/Cinema/Record Panel/Record")->onClick.Invoke();
  CameraRecorder& recorder = *cinema._cameraRecorder;
  ASSERT_TRUE(recorder.isRecording);
  world.Advance(5.1f);
  ASSERT_TRUE(engine::testing::WaitFor(world, [&] { return recorder.savesInFlight() == 0; }));
  world.runtime().Get<engine::RenderSystem>().SetRenderer(nullptr);

  EXPECT_EQ(ObjectiveManager::Instance->currentState, ObjectiveState::WatchMovie);
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 1);
  EXPECT_EQ(recorder.framesDropped(), 0);
  const fs::path movie = Recordings() / "Movie_1.mp4";
  ASSERT_TRUE(fs::exists(movie));
  const std::string probe = engine::testing::Output(
      "ffprobe -v error -select_streams v:0 -show_entries "
      "stream=codec_name,width,height,r_frame_rate,duration -of default=nw=1 '" +
      movie.string() + "' 2>&1");
  ASSERT_FALSE(probe.empty()) << "ffprobe did not run (scripts/setup installs it)";
  for (const char* expected : {"codec_name=h264", "width=640", "height=360", "r_frame_rate=30/1"})
    EXPECT_NE(probe.find(expected), std::string::npos) << probe;
  const auto at = probe.find("duration=");
  ASSERT_NE(at, std::string::npos) << probe;
  EXPECT_NEAR(std::atof(probe.c_str() + at + 9), 5.0, 0.15) << probe;

  // The picture is the lit set, not a black screen.
  engine::VideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(movie.string())) << decoder.error();
  std::vector<uint8_t> rgba;
  int index = 0;
  ASSERT_TRUE(decoder.Next(rgba, index));
  double sum = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
  const double mean = sum / (3.0 * static_cast<double>(rgba.size() / 4));
  EXPECT_GT(mean, 40.0) << "the movie is dark";
  if (const char* keep = std::getenv("PP_KEEP_MOVIE"))
    fs::copy_file(movie, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace game::testing
