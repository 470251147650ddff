/*
 * Records takes with the Shoot kit and checks what each leaves behind: the files in the recordings
 * folder, the stored movie count, the objective and the widgets on screen. Most tests step the
 * world once so that the recorder starts, begin a take, and then wait until no save is in flight
 * before they look at the folder. Saving finishes some time after a take stops, so files read
 * earlier could be incomplete or absent. A movie's number comes from both the stored count and the
 * files present, and several tests set these two against each other.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/media/VideoDecoder.h"
#include "engine/services/Files.h"
#include "tests/game/studio/movie/MovieKit.h"

namespace game::testing {
namespace {

// Lists whatever is in the folder, not just movies, so a leftover temporary file would make the
// comparisons fail. They also rely on the order in which ListFiles returns the names.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& f : engine::Files::ListFiles(Recordings())) names.push_back(f.filename().string());
  return names;
}

// Reads the length from the file itself rather than from the recorder. ADD_FAILURE is used because
// a fatal ASSERT cannot stand in a function that returns a value; the test then goes on with
// whatever duration the unopened decoder reports.
double Seconds(const fs::path& file) {
  engine::VideoDecoder decoder;
  if (!decoder.Open(file.string())) ADD_FAILURE() << decoder.error();
  return decoder.info().duration;
}

TEST(CameraRecorderTest, TheFirstMovieIsMovie1OfTheWholeDurationAndRaisesTheCounter) {
  Shoot shoot;
  shoot.world.Step();
  EXPECT_TRUE(engine::Files::FolderExists(Recordings())) << "made when the recorder starts";
  EXPECT_TRUE(shoot.world.log().Contains("SavePath: " + Recordings().string()));
  EXPECT_FALSE(shoot.recorder->targetCamera->object().activeSelf());
  shoot.objectives->currentState = ObjectiveState::MakeMovie;

  shoot.recorder->recordingDuration = 2.0f;
  shoot.recorder->StartRecording();
  EXPECT_TRUE(shoot.recorder->targetCamera->object().activeSelf());
  // Had this begun a second take, a second file would show up in the folder and the count would
  // reach 2.
  shoot.recorder->StartRecording();  // ignored while recording
  ASSERT_TRUE(shoot.WaitForSaves());

  const fs::path movie = Recordings() / "Movie_1.mp4";
  EXPECT_EQ(Names(), std::vector<std::string>{"Movie_1.mp4"}) << "no temporary file is left";
  EXPECT_NEAR(Seconds(movie), 2.0, 0.1);
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 1);
  // The finished take moves the objective on from MakeMovie and brings up the list button, which
  // the kit creates hidden.
  EXPECT_EQ(shoot.objectives->currentState, ObjectiveState::WatchMovie);
  EXPECT_TRUE(shoot.listButton->activeSelf());
  EXPECT_FALSE(shoot.recorder->targetCamera->object().activeSelf());
  EXPECT_TRUE(shoot.world.log().Contains("StopRecording"));
  EXPECT_TRUE(shoot.world.log().Contains("Saved recording to: " + movie.string()));
}

TEST(CameraRecorderTest, TheSliderRunsFromZeroToTheFiveSecondsOfATakeAndIsPutAwayWithIt) {
  Shoot shoot;
  shoot.world.Step();
  EXPECT_FALSE(shoot.slider->object().activeSelf()) << "hidden until a take starts";
  EXPECT_EQ(shoot.recorder->recordingDuration, 5.0f);
  shoot.recorder->StartRecording();
  shoot.world.Step();
  EXPECT_TRUE(shoot.slider->object().activeSelf());
  EXPECT_EQ(shoot.slider->minValue(), 0.0f);
  EXPECT_EQ(shoot.slider->maxValue(), 5.0f);
  shoot.world.Advance(1.0f);
  EXPECT_NEAR(shoot.slider->value(), 1.0f, 0.1f) << "follows the take";
  // Stopped by hand after about one of the five seconds; the slider must go away with an early
  // stop as well.
  shoot.recorder->StopRecording();
  ASSERT_TRUE(shoot.WaitForSaves());
  EXPECT_FALSE(shoot.slider->object().activeSelf());
}

// A slow or paused game must not stretch the movie: the take ends when the
// file holds its length, whatever the game's clock did meanwhile.
TEST(CameraRecorderTest, ATakeLastsAsLongAsTheFileWhenTheGamesClockIsSlowed) {
  Shoot shoot;
  shoot.world.Step();
  // At a quarter of the speed, two seconds on the game's clock last eight. A take timed by that
  // clock would give a movie far longer than the two seconds expected.
  engine::Time::SetTimeScale(0.25f);
  // The result is kept and checked after the scale is restored, because a failing ASSERT returns
  // at once and would leave the slowed clock to later tests.
  const bool saved = shoot.Record(2.0f);
  engine::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(saved);
  EXPECT_NEAR(Seconds(Recordings() / "Movie_1.mp4"), 2.0, 0.1);
}

TEST(CameraRecorderTest, NumbersAreNeverReusedNorAnExistingMovieOverwritten) {
  Shoot shoot;
  shoot.world.Step();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(shoot.Record(0.3f));
  // Deleting the files leaves the count at 3, so the next take becomes Movie_4 although the folder
  // is empty.
  shoot.recorder->DeleteAllRecordings();
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(shoot.world.log().Contains("Deleted file: " + (Recordings() / "Movie_3.mp4").string()));
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), std::vector<std::string>{"Movie_4.mp4"});

  // The store was reset while the folder kept its movies.
  PlayerPrefManager::SetRecordingCount(0);
  const auto before = fs::file_size(Recordings() / "Movie_4.mp4");
  // With the count at 0 and Movie_4 in the folder, the file decides: the next number is 4 + 1 = 5,
  // and the count catches up to 5.
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Movie_4.mp4", "Movie_5.mp4"}));
  EXPECT_EQ(fs::file_size(Recordings() / "Movie_4.mp4"), before);
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 5);
}

TEST(CameraRecorderTest, AnExistingMovie1WithTheCounterAt0SavesAsMovie2) {
  Shoot shoot;
  // Written before the first step, so the file is already there when the recorder starts.
  MakeMovie("Movie_1.mp4", 1.0);
  const auto before = fs::file_size(Recordings() / "Movie_1.mp4");
  shoot.world.Step();
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Movie_1.mp4", "Movie_2.mp4"}));
  EXPECT_EQ(fs::file_size(Recordings() / "Movie_1.mp4"), before);
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 2);
}

// A file or a stored count at the top of the number range leaves no number
// for the next movie: that save fails, and nothing is overwritten.
TEST(CameraRecorderTest, ANumberAtTheTopOfTheRangeFailsTheSaveAndOverwritesNothing) {
  Shoot shoot;
  MakeBrokenFile("Movie_2147483647.mp4");
  const auto before = fs::file_size(Recordings() / "Movie_2147483647.mp4");
  shoot.world.Step();
  // WaitForSaves reports that no save is pending, not that one succeeded, so it returns true for
  // the failed save as well.
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), std::vector<std::string>{"Movie_2147483647.mp4"});
  EXPECT_EQ(fs::file_size(Recordings() / "Movie_2147483647.mp4"), before);
  EXPECT_TRUE(shoot.world.log().ContainsSubstring("The movie could not be saved"));
  // The count has risen to the number found in the folder even though no movie was saved.
  // 2147483647 is the largest 32-bit int, so adding one would overflow.
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 2147483647);
}

TEST(CameraRecorderTest, AnEarlyStopSavesTheShorterMovieAndTheTimersEndStillMovesTheObjective) {
  Shoot shoot;
  shoot.world.Step();
  shoot.objectives->currentState = ObjectiveState::MakeMovie;
  shoot.recorder->recordingDuration = 3.0f;
  shoot.recorder->StartRecording();
  shoot.world.Advance(1.0f);
  // Stops the file after one second, while the take's three-second timer has two seconds left.
  shoot.recorder->StopRecording();
  // The game stands still while the encoder finishes, so the timer cannot run out meanwhile.
  engine::Time::SetTimeScale(0.0f);
  ASSERT_TRUE(shoot.WaitForSaves());
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(Seconds(Recordings() / "Movie_1.mp4"), 1.0, 0.15);
  EXPECT_EQ(shoot.objectives->currentState, ObjectiveState::MakeMovie) << "the timer is still running";
  EXPECT_FALSE(shoot.listButton->activeSelf());
  // 1.0 + 2.2 = 3.2 seconds, just past the timer's 3.0. It is the timer that moves the objective
  // and shows the list button, not the early stop.
  shoot.world.Advance(2.2f);
  EXPECT_EQ(shoot.objectives->currentState, ObjectiveState::WatchMovie);
  EXPECT_TRUE(shoot.listButton->activeSelf());
  EXPECT_EQ(Names(), std::vector<std::string>{"Movie_1.mp4"}) << "its own stop found nothing to stop";
}

TEST(CameraRecorderTest, AFailedSaveLeavesNoFileSaysSoOnScreenAndTheGameGoesOn) {
  Shoot shoot;
  shoot.world.Step();
  // The recordings folder is replaced by a plain file: nothing can be written there.
  fs::remove_all(Recordings());
  { std::ofstream(Recordings()) << "not a folder"; }
  shoot.recorder->recordingDuration = 0.3f;
  // Goes through the cinema and not straight to the recorder, because it is the button's path that
  // hides the way back during a take.
  shoot.cinema->OnRecordButtonPressed();
  EXPECT_FALSE(shoot.backButton->activeSelf());
  ASSERT_TRUE(shoot.WaitForSaves());
  EXPECT_TRUE(shoot.world.log().ContainsSubstring("The movie could not be saved"));
  EXPECT_TRUE(shoot.message->object().activeSelf());
  EXPECT_EQ(shoot.message->text, "Your movie could not be saved: the recordings folder cannot be written.");
  // A failed save uses up no number, which is why the next take below is again Movie_1.
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 0);
  EXPECT_TRUE(fs::is_regular_file(Recordings()));
  EXPECT_TRUE(shoot.backButton->activeSelf()) << "the recorder can be left";

  // Once the folder is back, the next take saves.
  fs::remove(Recordings());
  fs::create_directories(Recordings());
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), std::vector<std::string>{"Movie_1.mp4"});
  // The failure message takes itself away after a while; six seconds are enough for it to be gone.
  shoot.world.Advance(6.0f);
  EXPECT_FALSE(shoot.message->object().activeSelf());
}

}  // namespace
}  // namespace game::testing
