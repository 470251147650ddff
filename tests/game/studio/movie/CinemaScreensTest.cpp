/*
 * Checks which of the shoot's panels and buttons CinemaController shows when the studio around it
 * is partly absent. Screens builds the panels, the sounds, the ads and the controller, and adds a
 * tutorial or an objective line on request. The tests call the controller's methods as the buttons
 * would and read the result from the objects' active flags, the click count and the log. There is
 * no HUD and no recorder in this scene, so the controller has to cope with both being null.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/guidance/TutorialManager.h"
#include "game/studio/movie/CinemaController.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

using engine::SceneObject;

// The shoot's screens alone: no studio HUD, no recorder, optionally a
// tutorial and an objective line; sounds and ads as in the game.
struct Screens {
  engine::testing::TestWorld world;
  CinemaController* cinema = nullptr;
  ObjectiveManager* objectives = nullptr;
  SceneObject *recordPanel = nullptr, *recordButton = nullptr, *exitButton = nullptr,
              *animationPanel = nullptr, *openButton = nullptr, *listButton = nullptr, *playerPanel = nullptr;

  // Everything is created and wired inside the inner block, whose BuildScope ends before the first
  // Step. Apart from Back the screens start hidden, so one that is active later was shown by the
  // controller.
  explicit Screens(bool tutorial = false, bool objectiveLine = false) {
    engine::Scene& scene = world.scene();
    {
      engine::Scene::BuildScope build(scene);
      scene.CreateObject("Audio").AddComponent<AudioManager>();
      scene.CreateObject("Ads").AddComponent<AdsManager>();
      if (tutorial) scene.CreateObject("Tutorial").AddComponent<TutorialManager>();
      if (objectiveLine) objectives = &scene.CreateObject("Objectives").AddComponent<ObjectiveManager>();
      auto hidden = [&](const char* name) {
        SceneObject& o = scene.CreateObject(name);
        o.SetActive(false);
        return &o;
      };
      recordPanel = hidden("Record Panel");
      recordButton = hidden("Record");
      exitButton = &scene.CreateObject("Back");
      animationPanel = hidden("Animation Panel");
      openButton = hidden("Open Recorder");
      listButton = hidden("My movies");
      playerPanel = hidden("Video Player");
      cinema = &scene.CreateObject("Cinema").AddComponent<CinemaController>();
      cinema->recordPanel = *recordPanel;
      cinema->recordButton = *recordButton;
      cinema->exitRecordPanelButton = *exitButton;
      cinema->animationPanel = *animationPanel;
      cinema->openRecordButton = *openButton;
      cinema->videoListButton = *listButton;
      cinema->videoPlayerPanel = *playerPanel;
    }
    world.Step();
    world.Advance(0.6f);  // the ads have loaded
  }
  int Clicks() {
    return world.runtime().Get<engine::AudioSystem>().nullBackend()->Count(engine::AudioChannel::OneShot,
                                                                           "click");
  }
  // Either line proves that an ad was asked for, whether or not one was ready. The search covers
  // the whole log, so a test must check that none was asked for before it does anything that asks.
  bool AdAsked() {
    return world.log().Contains("Showing interstitial ad.") ||
           world.log().Contains(AdsManager::kNotReadyLine);
  }
};

TEST(CinemaScreensTest, WithoutAHudOpeningTheRecorderShowsItsPanelsAndAsksForNoAd) {
  Screens s;
  ASSERT_EQ(s.cinema->_hudHandler.get(), nullptr);
  s.cinema->ShowRecorderPanel(true);
  for (SceneObject* shown : {s.recordPanel, s.recordButton, s.animationPanel})
    EXPECT_TRUE(shown->activeSelf()) << shown->name;
  EXPECT_FALSE(s.openButton->activeSelf());
  // The number of clicks is left open; it matters only that opening makes a sound.
  EXPECT_GT(s.Clicks(), 0);
  EXPECT_FALSE(s.AdAsked());
  // The same ads do answer where the shoot always asks.
  s.cinema->ShowVideoPlayerPanel(false);
  EXPECT_TRUE(s.AdAsked());
}

// Record hides Back only because a take is starting; with nothing to film the
// player would be left in the recorder without a way out.
TEST(CinemaScreensTest, WithoutARecorderRecordAndStopOnlyClick) {
  Screens s;
  ASSERT_EQ(s.cinema->_cameraRecorder.get(), nullptr);
  s.cinema->ShowRecorderPanel(true);
  // Taken after the recorder has opened, because opening clicks too.
  const int before = s.Clicks();
  s.cinema->OnRecordButtonPressed();
  s.cinema->OnStopRecordButtonPressed();
  // Leaves time for anything Record or Stop might have started with a delay to show itself.
  s.world.Advance(6.0f);
  EXPECT_EQ(s.Clicks(), before + 2);
  EXPECT_TRUE(s.exitButton->activeSelf()) << "Back stays, so the recorder can be left";
  for (SceneObject* shown : {s.recordPanel, s.recordButton, s.animationPanel})
    EXPECT_TRUE(shown->activeSelf()) << shown->name;
  EXPECT_FALSE(s.listButton->activeSelf());
}

// Closing the list shows the record panel again while the movie still wants
// watching: the objective says so, or the tutorial has a movie not yet watched.
TEST(CinemaScreensTest, ClosingTheListShowsTheRecordPanelOnlyWhileTheMovieIsUnwatched) {
  // One way of reaching the list: playerOpened says whether a movie was played from it, shown
  // whether the record panel should be back once the list closes.
  struct Case {
    const char* what;
    bool tutorial;
    ObjectiveState objective;  // None: no objective line
    bool playerOpened;
    bool shown;
  };
  const Case cases[] = {
      {"tutorial, movie made", true, ObjectiveState::None, false, true},
      {"tutorial, the player opened", true, ObjectiveState::None, true, false},
      {"studio, watching", false, ObjectiveState::WatchMovie, false, true},
      {"studio, still making", false, ObjectiveState::MakeMovie, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // None means that no objective line is built at all, so the tutorial cases run without one.
    Screens s(c.tutorial, c.objective != ObjectiveState::None);
    // Set after the constructor's first frame, so the manager's own start cannot overwrite it.
    if (s.objectives) s.objectives->currentState = c.objective;
    if (c.tutorial) TutorialManager::isMovieCreated = true;
    s.cinema->ShowRecorderPanel(true);
    s.cinema->ShowVideoListPanel(true);
    if (c.playerOpened) {
      s.cinema->ShowVideoPlayerPanel(true);
      // Opening the player raises this flag, and in the tutorial it is what marks the movie as
      // watched, so the record panel stays away afterwards.
      EXPECT_TRUE(TutorialManager::isMoviePublished.get());
      EXPECT_TRUE(s.playerPanel->activeSelf());
    }
    s.cinema->ShowVideoListPanel(false);
    // With a line, WatchMovie brings the panel back and MakeMovie does not; with the tutorial, it
    // returns until the player has been opened.
    EXPECT_EQ(s.recordPanel->activeSelf(), c.shown);
    EXPECT_FALSE(s.recordButton->activeSelf()) << "filmed already";
    EXPECT_FALSE(s.openButton->activeSelf());
  }
}

}  // namespace
}  // namespace game::testing
