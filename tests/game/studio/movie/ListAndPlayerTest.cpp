#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/VideoProbe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "game/studio/movie/MyVideoPlayer.h"
#include "game/studio/movie/VideoListItem.h"
#include "game/studio/movie/VideoListManager.h"
#include "game/studio/movie/VideoPlayerController.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/game/studio/movie/MovieKit.h"

namespace game::testing {
namespace {

// The texts are compared as the player sees them, so a length is a string and can also be the
// "--:--" of an unreadable file. The defaulted equality lets one EXPECT_EQ check the whole list,
// order included.
struct Row {
  std::string number, name, length;
  bool latest;
  bool operator==(const Row&) const = default;
};

// GoogleTest prints a Row with this when a comparison fails. It finds the operator by
// argument-dependent lookup, so it has to stay in the same namespace as Row.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << r.number << " " << r.name << " " << r.length << (r.latest ? " latest" : "");
}

// The studio lot with its shoot screens, in a headless world.
class ShootScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    engine::testing::TestWorld::Options options;
    options.scene = scenes::kStudioScene;
    world = std::make_unique<engine::testing::TestWorld>(options);
    world->Step(2);
    // The shoot's screens come up when the production team is hired.
    engine::SceneObject* root = world->scene().FindIncludingInactive("HUD/Cinema");
    ASSERT_NE(root, nullptr);
    root->SetActive(true);
    world->Step();
    cinema = CinemaController::Instance;
    ASSERT_NE(cinema, nullptr);
  }
  VideoListManager& list() { return *cinema->videoListManager; }
  std::vector<VideoListItem*> Items() {
    std::vector<VideoListItem*> items;
    for (engine::Transform* child : list().videoListContent->transform().children())
      if (child->object().activeSelf())
        if (auto* item = child->object().GetComponent<VideoListItem>()) items.push_back(item);
    return items;
  }
  // Opens the list and waits until every row has read its file. `fromFolder`:
  // read the folder again, as the first showing of a later visit does.
  std::vector<Row> ShowList(bool fromFolder = false) {
    cinema->ShowVideoListPanel(true);
    if (fromFolder) list().LoadVideoList();
    world->Step();
    engine::testing::WaitFor(*world, [&] {
      for (VideoListItem* item : Items())
        if (!item->isLengthKnown() && !item->isUnplayable()) return false;
      return true;
    });
    std::vector<Row> rows;
    for (VideoListItem* item : Items())
      rows.push_back({item->videoNumberText->text, item->videoNameText->text, item->videoLengthText->text,
                      item->latestTag->activeSelf()});
    return rows;
  }
  // A 150-frame movie, each frame showing its number, played from its row
  // until it is under way; null when it does not get there.
  engine::VideoPlayer* PlayNumberedMovie() {
    engine::RecorderSettings settings;
    settings.width = 160;
    settings.height = 90;
    fs::create_directories(Recordings());
    if (!engine::testing::WriteMovie((Recordings() / "Movie_1.mp4").string(), 150, settings)) return nullptr;
    ShowList();
    if (Items().size() != 1) return nullptr;
    Items()[0]->playButton->onClick.Invoke();
    engine::VideoPlayer* playback = cinema->videoPlayerController->videoPlayer.get();
    if (!playback || !engine::testing::WaitFor(*world, [&] { return playback->frame() > 10; }))
      return nullptr;
    return playback;
  }
  std::unique_ptr<engine::testing::TestWorld> world;
  CinemaController* cinema = nullptr;
};

TEST_F(ShootScreensTest, TheListShowsTheFolderNewestFirstWithLengthsAndSkipsNothingForABrokenFile) {
  fs::remove_all(Recordings());
  EXPECT_TRUE(ShowList().empty()) << "no folder";
  EXPECT_TRUE(list().emptyNotice->activeSelf());
  fs::create_directories(Recordings());
  EXPECT_TRUE(ShowList(true).empty()) << "an empty folder";

  MakeMovie("Movie_1.mp4", 65.0, 10);
  MakeMovie("Movie_2.mp4", 4.9, 10);
  MakeMovie("Movie_3.mp4", 5.0, 10);
  const std::vector<Row> three = {
      {"3", "Movie_3", "00:05", true}, {"2", "Movie_2", "00:04", false}, {"1", "Movie_1", "01:05", false}};
  EXPECT_EQ(ShowList(true), three);
  EXPECT_FALSE(list().emptyNotice->activeSelf());

  // Shown again after a movie was saved in this visit: its row on top, the newest tagged.
  MakeBrokenFile("Movie_4.mp4");
  list().AddMovie((Recordings() / "Movie_4.mp4").string());
  const std::vector<Row> four = {{"4", "Movie_4", "--:--", true},
                                 {"3", "Movie_3", "00:05", false},
                                 {"2", "Movie_2", "00:04", false},
                                 {"1", "Movie_1", "01:05", false}};
  EXPECT_EQ(ShowList(), four);
  EXPECT_TRUE(Items()[0]->isUnplayable());
  ASSERT_TRUE(engine::testing::WaitFor(*world, [&] { return Items()[1]->hasThumbnail(); }));
  EXPECT_NE(Items()[1]->thumbnail->texture, nullptr);
}

TEST_F(ShootScreensTest, AnUnplayableMovieSaysSoOnThePlayerScreen) {
  MakeBrokenFile("Movie_1.mp4");
  ShowList();
  Items()[0]->PlayVideo();
  VideoPlayerController& controller = *cinema->videoPlayerController;
  ASSERT_TRUE(
      engine::testing::WaitFor(*world, [&] { return controller.messageText->object().activeSelf(); }));
  EXPECT_EQ(controller.messageText->text, "This movie cannot be played.");
  EXPECT_TRUE(controller.videoScreen->activeInHierarchy());
  // Readable: light letters on a dark panel, and nothing to play, pause or scrub.
  world->Step(2);
  const glm::vec4 panel = controller.screenImage->color, letters = controller.messageText->color;
  auto brightness = [](glm::vec4 c) { return (c.r + c.g + c.b) / 3; };
  EXPECT_LT(brightness(panel), 0.3f);
  EXPECT_GT(brightness(letters) - brightness(panel), 0.5f);
  MyVideoPlayer& player = *cinema->myVideoPlayer;
  auto controls = [&] {
    return player.btnPlay->object().activeInHierarchy() || player.btnPause->object().activeInHierarchy() ||
           player.progressBar->object().activeInHierarchy();
  };
  EXPECT_FALSE(controls());
  engine::Input::Current().scripted()->ClickMouse({640, 300});
  world->Step(3);
  EXPECT_FALSE(controls()) << "a press on the screen brings no Play";
  EXPECT_TRUE(engine::ui::Find<engine::ui::Button>(world->scene(), "HUD/Cinema/Video Player/Controls/Close"));

  // The next movie that plays has its picture and its controls again.
  cinema->ShowVideoPlayerPanel(false);
  MakeMovie("Movie_2.mp4", 2.0, 10);
  list().AddMovie((Recordings() / "Movie_2.mp4").string());
  ShowList();
  Items()[0]->PlayVideo();
  ASSERT_TRUE(engine::testing::WaitFor(*world, [&] { return controller.videoPlayer->frame() > 3; }));
  EXPECT_EQ(controller.screenImage->color, glm::vec4(1));
  EXPECT_TRUE(player.btnPause->object().activeInHierarchy());
  EXPECT_TRUE(player.progressBar->object().activeInHierarchy());
}

TEST_F(ShootScreensTest, APressPausesPlayResumesAndTheHandleSeeksToItsFrame) {
  engine::VideoPlayer* playback = PlayNumberedMovie();
  ASSERT_NE(playback, nullptr);
  MyVideoPlayer& player = *cinema->myVideoPlayer;
  EXPECT_TRUE(player.videoIsPlaying);
  EXPECT_GT(player.progressBar->value(), 0.0f) << "the bar follows playback";

  // A press anywhere on the screen pauses.
  engine::ScriptedInput* input = engine::Input::Current().scripted();
  ASSERT_NE(input, nullptr);
  input->ClickMouse({640, 300});
  world->Step(3);
  EXPECT_FALSE(player.videoIsPlaying);
  EXPECT_FALSE(playback->isPlaying());
  EXPECT_TRUE(player.btnPlay->object().activeSelf());

  // The handle dragged to the middle seeks to frame 75, and the screen shows it.
  player.OnMouseDown();
  // Half of 150 frames is 75. The call between OnMouseDown and OnMouseUp stands in for a drag,
  // without depending on where the handle lies on the screen.
  player.progressBar->Slide(0.5f);
  EXPECT_EQ(playback->frame(), 75);
  // The playback position changes at once, but the picture of that frame is decoded later, so
  // frame() can be checked directly while shownFrame() must be awaited.
  ASSERT_TRUE(engine::testing::WaitFor(*world, [&] { return playback->shownFrame() == 75; }));
  const auto& picture = cinema->videoPlayerController->screenImage->texture;
  ASSERT_NE(picture, nullptr);
  // Reads the number drawn into the pixels, which proves that the texture holds frame 75 and not
  // merely that the counter says so.
  EXPECT_EQ(engine::testing::ReadNumber(picture->rgba.data(), picture->width, picture->height), 75);

  // Past the end shows the last frame.
  player.progressBar->Slide(1.0f);
  // Frames count from 0, so the last of 150 is 149.
  EXPECT_EQ(playback->frame(), 149);

  player.OnMouseUp();
  player.btnPlay->onClick.Invoke();
  EXPECT_TRUE(player.videoIsPlaying);
  world->Step(10);
  // Playback resumes from the last frame and may reach the end within these steps, so resting on
  // frame 149 is as good as still playing.
  EXPECT_TRUE(playback->isPlaying() || playback->frame() == 149);
}

// The player's own controls under the pointer: the press pauses before the
// click lands, so Pause must not be undone by the Play button that takes its
// place; the handle follows a finger.
TEST_F(ShootScreensTest, UnderThePointerPausePausesPlayResumesAndTheHandleSeeks) {
  engine::VideoPlayer* playback = PlayNumberedMovie();
  ASSERT_NE(playback, nullptr);
  MyVideoPlayer& player = *cinema->myVideoPlayer;
  engine::ScriptedInput* input = engine::Input::Current().scripted();
  // Clicks through the scripted pointer instead of invoking onClick, so whatever lies under the
  // button's centre receives the press. The rectangle is read at the time of the press, since the
  // button must be on screen by then.
  auto press = [&](engine::ui::Button& button) {
    input->ClickMouse(button.object().GetComponent<engine::ui::Widget>()->rect().center());
    world->Step(4);
  };
  press(*player.btnPause);
  EXPECT_FALSE(player.videoIsPlaying);
  EXPECT_FALSE(playback->isPlaying());
  EXPECT_TRUE(player.btnPlay->object().activeSelf());
  EXPECT_FALSE(player.btnPause->object().activeSelf());
  const int pausedAt = playback->frame();
  world->Step(10);
  EXPECT_EQ(playback->frame(), pausedAt) << "stays paused";

  press(*player.btnPlay);
  EXPECT_TRUE(player.videoIsPlaying);
  EXPECT_TRUE(player.btnPause->object().activeSelf());
  // Moving more than five frames past the pause tells resumed playback apart from a single late
  // frame.
  ASSERT_TRUE(engine::testing::WaitFor(*world, [&] { return playback->frame() > pausedAt + 5; }));

  // The bar's handle dragged by a finger to the bar's middle: paused at the middle frame.
  const engine::ui::Rect bar = player.progressBar->GetComponent<engine::ui::Widget>()->rect();
  // Read right before the drag, because the handle moves along with playback.
  const engine::ui::Rect handle = player.progressBar->handleRect->rect();
  input->Drag(handle.center(), bar.center(), 0.3f);
  world->Step(30);
  EXPECT_FALSE(player.videoIsPlaying);
  // The pointer lands on screen positions rather than exact frames, hence the margin of two frames
  // around 75.
  EXPECT_NEAR(playback->frame(), 75, 2);
  world->Step(10);
  EXPECT_NEAR(playback->frame(), 75, 2) << "stays there, paused";
  EXPECT_NEAR(player.progressBar->value(), 0.5f, 0.02f);
}

// Every press ends in a release the player sees, whoever took the press: after
// a scrub or a tap on the picture, Play makes the bar follow again, and at the
// end the controls offer Play.
TEST_F(ShootScreensTest, AfterEveryPressPlayMakesTheBarFollowAndTheEndOffersPlay) {
  engine::VideoPlayer* playback = PlayNumberedMovie();
  ASSERT_NE(playback, nullptr);
  MyVideoPlayer& player = *cinema->myVideoPlayer;
  engine::ScriptedInput* input = engine::Input::Current().scripted();
  auto click = [&](glm::vec2 at) {
    input->ClickMouse(at);
    world->Step(4);
  };
  auto centre = [](engine::ui::Button& b) {
    return b.object().GetComponent<engine::ui::Widget>()->rect().center();
  };
  auto follows = [&] {
    const float bar = player.progressBar->value();
    return std::abs(bar - static_cast<float>(playback->frame()) / 150.0f) < 0.02f;
  };
  const engine::ui::Rect bar = player.progressBar->GetComponent<engine::ui::Widget>()->rect();
  const engine::ui::Rect handle = player.progressBar->handleRect->rect();
  const struct {
    const char* press;
    std::function<void()> act;
  } presses[] = {
      {"the handle dragged to the middle",
       [&] {
         input->Drag(handle.center(), bar.center(), 0.3f);
         world->Step(30);
       }},
      {"a tap on the picture",
       [&] {
         click({640, 300});
       }},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.press);
    p.act();
    EXPECT_FALSE(player.videoIsPlaying);
    click(centre(*player.btnPlay));
    ASSERT_TRUE(player.videoIsPlaying);
    const int from = playback->frame();
    ASSERT_TRUE(engine::testing::WaitFor(*world, [&] { return playback->frame() > from + 12; }));
    EXPECT_TRUE(follows()) << "bar " << player.progressBar->value() << " at frame " << playback->frame();
  }

  ASSERT_TRUE(engine::testing::WaitFor(*world, [&] { return !playback->isPlaying(); }));
  world->Step(2);
  EXPECT_EQ(playback->frame(), 149);
  EXPECT_FALSE(player.videoIsPlaying);
  EXPECT_TRUE(player.btnPlay->object().activeSelf()) << "the end shows Play";
  EXPECT_FALSE(player.btnPause->object().activeSelf());
  click(centre(*player.btnPlay));
  EXPECT_TRUE(player.videoIsPlaying);
  ASSERT_TRUE(engine::testing::WaitFor(*world, [&] {
    return playback->frame() > 12 && playback->frame() < 100;
  })) << "played again from the start";
  EXPECT_TRUE(follows());
}

TEST_F(ShootScreensTest, ClosingThePlayerAfterWatchingSendsWritersAndOtherwiseChangesNothing) {
  // Pairs of the objective before the player is closed and the one expected after. WatchMovie is
  // the case that advances; the other two must come out as they went in.
  const std::pair<ObjectiveState, ObjectiveState> cases[] = {
      {ObjectiveState::WatchMovie, ObjectiveState::HireWriter},
      {ObjectiveState::MakeMovie, ObjectiveState::MakeMovie},
      {ObjectiveState::HireActor, ObjectiveState::HireActor}};
  ASSERT_NE(StaffManager::Instance, nullptr);
  StaffSpawner& writers = *StaffManager::Instance->writerSpawner;
  for (auto [before, after] : cases) {
    ObjectiveManager::Instance->currentState = before;
    // Counted anew for every case, since the writers sent in the first one are still there in the
    // next.
    const size_t candidates = writers.spawnedStaff.size();
    cinema->ShowVideoPlayerPanel(true);
    cinema->ShowVideoPlayerPanel(false);
    EXPECT_EQ(ObjectiveManager::Instance->currentState, after) << static_cast<int>(before);
    const size_t sent =
        before == ObjectiveState::WatchMovie ? static_cast<size_t>(writers.initialLaborCount) : 0;
    EXPECT_EQ(writers.spawnedStaff.size(), candidates + sent) << static_cast<int>(before);
  }
}

// The newest of the game's own movies carries the tag, wherever its number
// sorts; anything else in the folder is listed below them and never tagged.
TEST_F(ShootScreensTest, TheLatestIsTheNewestOfTheGamesMoviesAndOtherFilesComeBelow) {
  fs::remove_all(Recordings());
  const auto now = fs::file_time_type::clock::now();
  MakeMovie("Movie_10.mp4", 2.0, 10);
  MakeMovie("Movie_2.mp4", 1.0, 10);  // named after Movie_10: the numbers above had run out
  MakeMovie("movie_x.mp4", 3.0, 10);
  MakeMovie("Movie_03.mp4", 3.0, 10);
  fs::last_write_time(Recordings() / "Movie_10.mp4", now - std::chrono::hours(2));
  fs::last_write_time(Recordings() / "Movie_2.mp4", now - std::chrono::hours(1));
  fs::last_write_time(Recordings() / "movie_x.mp4", now);
  fs::create_directories(Recordings() / "Movie_5.mp4");
  const std::vector<Row> rows = {{"4", "Movie_2", "00:01", true},
                                 {"3", "Movie_10", "00:02", false},
                                 {"2", "Movie_03", "00:03", false},
                                 {"1", "movie_x", "00:03", false}};
  EXPECT_EQ(ShowList(), rows);
}

TEST_F(ShootScreensTest, ARowShowsTheMiddlePictureInItsOwnColours) {
  engine::RecorderSettings settings;
  settings.width = 160;
  settings.height = 90;
  fs::create_directories(Recordings());
  ASSERT_TRUE(engine::testing::WriteMovie((Recordings() / "Movie_1.mp4").string(), 150, settings));
  ShowList();
  ASSERT_EQ(Items().size(), 1u);
  ASSERT_TRUE(engine::testing::WaitFor(*world, [&] { return Items()[0]->hasThumbnail(); }));
  const engine::ui::Image& picture = *Items()[0]->thumbnail;
  ASSERT_NE(picture.texture, nullptr);
  EXPECT_EQ(engine::testing::ReadNumber(picture.texture->rgba.data(), picture.texture->width,
                                        picture.texture->height),
            75);
  EXPECT_EQ(picture.drawColor(), glm::vec4(1.0f)) << "nothing tints the picture";
}

// Each row's length and picture come from the shared probe workers, not a
// player of its own: a long list starts two decoding threads at most.
TEST_F(ShootScreensTest, ALongListReadsItsFilesOnTwoThreadsAtMost) {
  for (int i = 1; i <= 12; ++i) MakeMovie("Movie_" + std::to_string(i) + ".mp4", 0.5, 10);
  auto threads = [] {
    int n = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::directory_iterator(); ++it)
      ++n;
    return n;
  };
  world->Step(2);
  const int before = threads();
  cinema->ShowVideoListPanel(true);
  world->Step();
  EXPECT_LE(threads(), before + engine::kProbeThreads);
  const std::vector<Row> rows = ShowList();
  ASSERT_EQ(rows.size(), 12u);
  for (const Row& row : rows) EXPECT_EQ(row.length, "00:00") << row;
  EXPECT_LE(threads(), before + engine::kProbeThreads);
}

}  // namespace
}  // namespace game::testing
