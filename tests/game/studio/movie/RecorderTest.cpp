/*
 * Films short takes and checks what they leave behind: the files in the recordings folder, the
 * stored movie counter, the log, the on-screen message and the objective. The first world step
 * starts the recorder, so whatever it should find at its start is put in place before that step,
 * and faults that hit a running recorder come after it. A take ends before its file is ready, so
 * the tests wait for the saves before they read the folder. Two helpers read the results back: one
 * lists the file names, the other opens a movie with the decoder and returns its length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Time.h"
#include "engine/media/VideoDecoder.h"
#include "engine/services/Files.h"
#include "tests/game/studio/movie/MovieKit.h"
#include "tests/support/Faults.h"

namespace game::testing {
namespace {

// The tests compare the whole list, so an unexpected extra file, such as a leftover temporary one,
// fails them too. The comparison depends on order: expected names stand in the order ListFiles
// gives them.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& f : engine::Files::ListFiles(Recordings())) names.push_back(f.filename().string());
  return names;
}

// ADD_FAILURE is used because the ASSERT macros need a function that returns void. A file that
// cannot be opened marks the test as failed, but the test runs on with whatever duration the
// decoder holds.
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
  // The end of a take moves the objective on from this state, so it must be set before recording
  // for the change to WatchMovie to show.
  shoot.objectives->currentState = ObjectiveState::MakeMovie;

  shoot.recorder->recordingDuration = 2.0f;
  shoot.recorder->StartRecording();
  EXPECT_TRUE(shoot.recorder->targetCamera->object().activeSelf());
  shoot.recorder->StartRecording();  // ignored while recording
  ASSERT_TRUE(shoot.WaitForSaves());

  const fs::path movie = Recordings() / "Movie_1.mp4";
  EXPECT_EQ(Names(), std::vector<std::string>{"Movie_1.mp4"}) << "no temporary file is left";
  EXPECT_NEAR(Seconds(movie), 2.0, 0.1);
  // A count of 1, with a single file in the folder, also shows that the second StartRecording
  // began no take of its own.
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 1);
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
  // The step before the one-second advance also counts towards the take, so the value lies
  // slightly above 1.0; the tolerance covers that.
  EXPECT_NEAR(shoot.slider->value(), 1.0f, 0.1f) << "follows the take";
  shoot.recorder->StopRecording();
  ASSERT_TRUE(shoot.WaitForSaves());
  EXPECT_FALSE(shoot.slider->object().activeSelf());
}

// A slow or paused game must not stretch the movie: the take ends when the
// file holds its length, whatever the game's clock did meanwhile.
TEST(CameraRecorderTest, ATakeLastsAsLongAsTheFileWhenTheGamesClockIsSlowed) {
  Shoot shoot;
  shoot.world.Step();
  engine::Time::SetTimeScale(0.25f);
  const bool saved = shoot.Record(2.0f);
  // Put back before the ASSERT, which returns from the test on failure and would skip the restore.
  // At 0.25, two seconds of game time last eight unscaled seconds, so a movie stretched by the
  // slow clock would be far outside the tolerance.
  engine::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(saved);
  EXPECT_NEAR(Seconds(Recordings() / "Movie_1.mp4"), 2.0, 0.1);
}

TEST(CameraRecorderTest, NumbersAreNeverReusedNorAnExistingMovieOverwritten) {
  Shoot shoot;
  shoot.world.Step();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(shoot.Record(0.3f));
  shoot.recorder->DeleteAllRecordings();
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(shoot.world.log().Contains("Deleted file: " + (Recordings() / "Movie_3.mp4").string()));
  // Deleting the movies leaves the counter at 3, so the next take is number 4 although the folder
  // is empty.
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), std::vector<std::string>{"Movie_4.mp4"});

  // The store was reset while the folder kept its movies.
  PlayerPrefManager::SetRecordingCount(0);
  const auto before = fs::file_size(Recordings() / "Movie_4.mp4");
  // With the counter at 0 and Movie_1 to Movie_3 free, the take still becomes Movie_5: the highest
  // number in the folder counts as well as the stored one. The counter then jumps from 0 to 5, the
  // number of the saved file.
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Movie_4.mp4", "Movie_5.mp4"}));
  EXPECT_EQ(fs::file_size(Recordings() / "Movie_4.mp4"), before);
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 5);
}

TEST(CameraRecorderTest, AnExistingMovie1WithTheCounterAt0SavesAsMovie2) {
  Shoot shoot;
  MakeMovie("Movie_1.mp4", 1.0);
  const auto before = fs::file_size(Recordings() / "Movie_1.mp4");
  shoot.world.Step();
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Movie_1.mp4", "Movie_2.mp4"}));
  EXPECT_EQ(fs::file_size(Recordings() / "Movie_1.mp4"), before);
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 2);
}

// A finished take is never thrown away because its name is taken: it takes
// the next free name, or the lowest free one when none is left above.
TEST(CameraRecorderTest, ATakeWhoseNameIsTakenGetsTheNextFreeOneAndTheCountFollowsTheFile) {
  struct Case {
    const char* label;
    std::vector<std::string> folders, movies;
    int count;
    std::string saved;
    int countAfter;
  };
  // In the first case the count of 2 asks for Movie_3, a folder holds that name, and the take
  // moves up to 4. 2147483647 is the largest 32-bit int, so no number is left above it and the
  // search falls back to the lowest free one: 1, or 3 when 1 and 2 are taken. In that third case
  // the counter stays at 7, since it does not go down to match a lower file. Movie_01.mp4 does not
  // occupy number 1.
  const Case cases[] = {
      {"a folder in the way", {"Movie_3.mp4"}, {}, 2, "Movie_4.mp4", 4},
      {"a movie at the top of the range", {}, {"Movie_2147483647.mp4"}, 0, "Movie_1.mp4", 1},
      {"the lowest free below the top",
       {"Movie_2.mp4"},
       {"Movie_1.mp4", "Movie_2147483647.mp4"},
       7,
       "Movie_3.mp4",
       7},
      {"a name not written the game's way", {}, {"Movie_01.mp4"}, 0, "Movie_1.mp4", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Shoot shoot;
    PlayerPrefManager::SetRecordingCount(c.count);
    for (const std::string& folder : c.folders) fs::create_directories(Recordings() / folder);
    for (const std::string& movie : c.movies) MakeBrokenFile(movie);
    shoot.world.Step();
    ASSERT_TRUE(shoot.Record(0.3f));
    EXPECT_EQ(shoot.recorder->lastSavedPath(), (Recordings() / c.saved).string());
    EXPECT_NEAR(Seconds(Recordings() / c.saved), 0.3, 0.1);
    EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), c.countAfter);
    // Moving to another name is a normal save, so neither the log nor the screen may report a
    // failure.
    EXPECT_FALSE(shoot.world.log().ContainsSubstring("The movie could not be saved"));
    EXPECT_EQ(shoot.message->text, "");
    for (const std::string& folder : c.folders) EXPECT_TRUE(fs::is_directory(Recordings() / folder));
    // An unchanged size shows that the take was not written over the file that was in its way.
    for (const std::string& movie : c.movies) EXPECT_EQ(fs::file_size(Recordings() / movie), 4096u);
    // Movies left by one case must not shift the numbers in the next.
    fs::remove_all(Recordings());
  }
}

// The message names what went wrong, not always the folder.
TEST(CameraRecorderTest, AFailedSaveSaysWhyInOneSentenceAndStoresNoNumber) {
  struct Case {
    const char* label;
    // Left empty for the full disk, which is set up around the take itself instead of by a call
    // before it.
    std::function<void(Shoot&)> fault;
    std::string says;
  };
  const Case cases[] = {
      {"no picture", [](Shoot& shoot) { shoot.recorder->targetCamera = {}; },
       "Your movie could not be saved: no picture was recorded."},
      {"a full disk", {}, "Your movie could not be saved: the disk is full."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Shoot shoot;
    shoot.world.Step();
    if (c.fault) c.fault(shoot);
    bool saved;
    {
      // The optional holds the limit only in the full-disk case and drops it at the end of this
      // block, so the checks below run without it.
      std::optional<engine::testing::FileSizeLimit> full;
      // The store is open before the disk fills; a still picture is a small file.
      PlayerPrefManager::GetRecordingCount();
      if (!c.fault) full.emplace(1'000);
      saved = shoot.Record(0.5f);
    }
    // True means only that the take and its save came to an end; here the save itself has failed.
    ASSERT_TRUE(saved);
    EXPECT_TRUE(shoot.message->object().activeSelf());
    EXPECT_EQ(shoot.message->text, c.says);
    EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 0);
    EXPECT_TRUE(Names().empty());
    fs::remove_all(Recordings());
  }
}

// A kill during a save leaves the encoder's temporary file: a whole one is
// the take, finished under the next name; a cut one is removed.
TEST(CameraRecorderTest, OnStartAWholeLeftoverTakeIsSavedAndACutOneRemoved) {
  Shoot shoot;  // its data folder; the recorder starts at the first step
  MakeMovie("Movie_1.mp4", 1.0);
  // Matches the movie already in the folder, so the recovered take must become number 2.
  PlayerPrefManager::SetRecordingCount(1);
  MakeMovie("recording-1-999999999-1.mp4.part", 2.0);  // killed after the encoder's last write
  MakeMovie("recording-1-999999999-2.mp4.part", 2.0);
  fs::resize_file(Recordings() / "recording-1-999999999-2.mp4.part", 3000);  // killed while writing
  MakeBrokenFile("recording-1-999999999-3.mp4.part");                        // killed before the index
  shoot.world.Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Movie_1.mp4", "Movie_2.mp4"}));
  EXPECT_NEAR(Seconds(Recordings() / "Movie_2.mp4"), 2.0, 0.1);
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 2);
  // Counted instead of merely searched for, so that a take recovered twice would fail.
  EXPECT_EQ(shoot.world.log().Count("Recovered a finished recording as: " +
                                    (Recordings() / "Movie_2.mp4").string()),
            1);
  for (const char* cut : {"recording-1-999999999-2.mp4.part", "recording-1-999999999-3.mp4.part"})
    EXPECT_EQ(shoot.world.log().Count("Removed an unfinished recording: " + (Recordings() / cut).string()),
              1);
}

// Stopping early ends the file but not the timer of recordingDuration. The objective and the list
// button wait for that timer, so they change later than the movie is saved.
TEST(CameraRecorderTest, AnEarlyStopSavesTheShorterMovieAndTheTimersEndStillMovesTheObjective) {
  Shoot shoot;
  shoot.world.Step();
  shoot.objectives->currentState = ObjectiveState::MakeMovie;
  shoot.recorder->recordingDuration = 3.0f;
  shoot.recorder->StartRecording();
  shoot.world.Advance(1.0f);
  shoot.recorder->StopRecording();
  // The game stands still while the encoder finishes, so the timer cannot run out meanwhile.
  engine::Time::SetTimeScale(0.0f);
  ASSERT_TRUE(shoot.WaitForSaves());
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(Seconds(Recordings() / "Movie_1.mp4"), 1.0, 0.15);
  EXPECT_EQ(shoot.objectives->currentState, ObjectiveState::MakeMovie) << "the timer is still running";
  EXPECT_FALSE(shoot.listButton->activeSelf());
  // One second ran before the stop and none during the wait, so 1.0 + 2.2 = 3.2 s passes the 3.0 s
  // timer.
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
  // Goes through the cinema controller, not straight to the recorder, because the back button's
  // hiding and return are under test as well.
  shoot.cinema->OnRecordButtonPressed();
  EXPECT_FALSE(shoot.backButton->activeSelf());
  ASSERT_TRUE(shoot.WaitForSaves());
  EXPECT_TRUE(shoot.world.log().ContainsSubstring("The movie could not be saved"));
  EXPECT_TRUE(shoot.message->object().activeSelf());
  EXPECT_EQ(shoot.message->text, "Your movie could not be saved: the recordings folder cannot be written.");
  EXPECT_EQ(PlayerPrefManager::GetRecordingCount(), 0);
  EXPECT_TRUE(fs::is_regular_file(Recordings()));
  EXPECT_TRUE(shoot.backButton->activeSelf()) << "the recorder can be left";

  // Once the folder is back, the next take saves.
  fs::remove(Recordings());
  fs::create_directories(Recordings());
  // The failed take used up no number, so this one is still Movie_1.
  ASSERT_TRUE(shoot.Record(0.3f));
  EXPECT_EQ(Names(), std::vector<std::string>{"Movie_1.mp4"});
  // The message goes away by itself with time; nothing here dismisses it.
  shoot.world.Advance(6.0f);
  EXPECT_FALSE(shoot.message->object().activeSelf());
}

}  // namespace
}  // namespace game::testing
