/*
 * Checks how a building goes up on a small lot: laborers arrive, the countdown runs with the
 * world's clock, stages appear one after another, and completion hands over to the next building.
 * Progress is the elapsed time divided by a build time that shrinks as laborers join, and the bar
 * and the time label follow from it. The tests make a fresh ConstructionLot, start it and then
 * step or advance its world; its counters of starts and completions show whether anything ran
 * twice. A rewarded ad can finish a building early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/Ads.h"
#include "engine/tween/Tween.h"
#include "game/shell/AdPanel.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/CameraController.h"
#include "tests/game/studio/ConstructionFixture.h"

namespace game::testing {
namespace {

using engine::testing::TestWorld;
constexpr float kFrame = TestWorld::kFrameTime;

// Frames until the first building stands built; -1 if not within `seconds`.
int FramesToBuild(ConstructionLot& lot, float seconds) {
  for (int frame = 1; frame <= static_cast<int>(seconds / kFrame); ++frame) {
    lot.world.Step();
    if (lot.buildings[0]->isBuildingBuilt()) return frame;
  }
  return -1;
}

TEST(BuildingTest, MoreLaborersBuildFasterUpToFive) {
  struct Case {
    int laborers;
    float seconds;
  };
  // The expected times fit 30 / (1 + 0.1 x (n - 1)): two laborers give 30 / 1.1 = 27.2727 and five
  // give 30 / 1.4 = 21.4286. A sixth changes nothing, which is the cap.
  const Case cases[] = {{1, 30.0f}, {2, 27.2727f}, {3, 25.0f}, {4, 23.0769f}, {5, 21.4286f}, {6, 21.4286f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.laborers);
    EXPECT_NEAR(Building::EffectiveBuildTime(30, c.laborers), c.seconds, 1e-3f);
    ConstructionLot lot;
    lot.Start();
    for (int i = 0; i < c.laborers; ++i) lot.ArriveAndCheck(i);
    const int frames = FramesToBuild(lot, 35);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(frames * kFrame, c.seconds, 1.5f * kFrame);
    EXPECT_EQ(lot.completions, 1);
    EXPECT_FALSE(lot.buildings[0]->isConstructing());
    // The last stage stays up, the earlier ones came and went.
    EXPECT_FALSE(lot.Shown(0, 0));
    EXPECT_FALSE(lot.Shown(0, 1));
    EXPECT_TRUE(lot.Shown(0, 2));
    EXPECT_FALSE(lot.hud->progressBarPopup->activeSelf());
  }
}

TEST(BuildingTest, OneLaborerShowsAStageEveryTenSecondsAndTheSliderRisesLinearly) {
  ConstructionLot lot;
  lot.Start();
  EXPECT_FALSE(lot.hud->progressBarPopup->activeSelf());
  lot.ArriveAndCheck(0);
  EXPECT_TRUE(lot.hud->progressBarPopup->activeSelf());
  EXPECT_EQ(lot.hud->progressText->text, "Building");
  EXPECT_EQ(lot.manager->currentBuilding(), lot.buildings[0]);
  // Three stages share 30 seconds, so one appears at 10 and the next at 20. The checks sit just
  // beside those moments: nothing at 9.9, the first stage at 10.1, the second in its place at
  // 20.1.
  lot.world.Advance(9.9f);
  EXPECT_FALSE(lot.Shown(0, 0));
  EXPECT_NEAR(lot.hud->progressBar->value(), 9.9f / 30.0f, 0.01f);
  EXPECT_EQ(lot.buildings[0]->buildParticle->playCount(), 0);
  lot.world.Advance(0.2f);
  EXPECT_TRUE(lot.Shown(0, 0));
  EXPECT_EQ(lot.buildings[0]->buildParticle->playCount(), 1);
  EXPECT_TRUE(engine::Tweens::IsTweening(lot.buildings[0]->stageObjects[0]->transform()));
  lot.world.Advance(10.0f);
  EXPECT_FALSE(lot.Shown(0, 0));
  EXPECT_TRUE(lot.Shown(0, 1));
  EXPECT_NEAR(lot.hud->progressBar->value(), 20.1f / 30.0f, 0.01f);
}

TEST(BuildingTest, ASecondLaborerHalfwayMovesTheProgressForwardAtOnce) {
  ConstructionLot lot;
  lot.Start();
  lot.ArriveAndCheck(0);
  lot.world.Advance(15.0f);
  const float before = lot.hud->progressBar->value();
  EXPECT_NEAR(before, 0.5f, 0.01f);
  lot.ArriveAndCheck(1);
  lot.world.Step();
  // The elapsed time stays as it is and the build time shrinks under it: 15 / 30 = 0.50 becomes 15
  // / 27.2727 = 0.55.
  EXPECT_NEAR(lot.hud->progressBar->value(), lot.buildings[0]->elapsedTime() / 27.2727f, 1e-3f);
  EXPECT_NEAR(lot.hud->progressBar->value(), 0.55f, 0.01f);
}

TEST(BuildingTest, ASkipWithTheMiddleStageUpShowsTheLastWithItsEffectsAndCompletesInThatStep) {
  ConstructionLot lot;
  lot.world.scene().CreateObject("Audio").AddComponent<AudioManager>();
  lot.Start();
  auto pongs = [&] {
    return lot.world.runtime().Get<engine::AudioSystem>().nullBackend()->Count(engine::AudioChannel::OneShot,
                                                                               "pong");
  };
  Building& b = *lot.buildings[0];
  lot.ArriveAndCheck(0);
  lot.world.Advance(21.0f);
  // The stage number runs one ahead of the object on show: after 20 seconds it is 2 while stage
  // object 1 is up.
  ASSERT_EQ(b.currentStage(), 2);
  ASSERT_TRUE(lot.Shown(0, 1));
  // Earlier stages may already have made their effects, so the skip is measured against these
  // counts, which must each rise by exactly one.
  const int sounds = pongs(), bursts = b.buildParticle->playCount();
  b.WatchAdForSkip();  // what the ad's reward does
  lot.world.Step();
  EXPECT_TRUE(b.isBuildingBuilt());
  EXPECT_EQ(lot.completions, 1);
  EXPECT_FALSE(lot.Shown(0, 1));
  EXPECT_TRUE(lot.Shown(0, 2));
  EXPECT_EQ(pongs(), sounds + 1);
  EXPECT_EQ(b.buildParticle->playCount(), bursts + 1);
  EXPECT_TRUE(engine::Tweens::IsTweening(b.stageObjects[2]->transform()));
  EXPECT_FALSE(lot.hud->progressBarPopup->activeSelf());
  // 21 + 10 seconds passes the regular end at 30, so a countdown left running after the skip would
  // complete the building a second time.
  lot.world.Advance(10.0f);
  EXPECT_EQ(lot.completions, 1);
}

TEST(BuildingTest, AJumpOverTwoStagesShowsOnlyOneStageThatFrame) {
  ConstructionLot lot;
  lot.Start();
  lot.ArriveAndCheck(0);
  lot.world.Advance(1.0f);
  // At 21 seconds two of the three 10-second stages are due. The stage number goes straight to 2,
  // yet a single object comes up, stage object 0, and the next frame does not add the other. The
  // 9.5 seconds added later bring the time past 30 and leave the last object alone.
  lot.SetElapsed(0, 21.0f);  // past two of three stages
  lot.world.Step();
  EXPECT_EQ(lot.buildings[0]->currentStage(), 2);
  EXPECT_TRUE(lot.Shown(0, 0));
  EXPECT_FALSE(lot.Shown(0, 1));
  lot.world.Step();
  EXPECT_TRUE(lot.Shown(0, 0));
  EXPECT_FALSE(lot.Shown(0, 1));
  // The last stage stands alone, though the stage skipped over never showed.
  lot.world.Advance(9.5f);
  EXPECT_TRUE(lot.buildings[0]->isBuildingBuilt());
  EXPECT_FALSE(lot.Shown(0, 0));
  EXPECT_FALSE(lot.Shown(0, 1));
  EXPECT_TRUE(lot.Shown(0, 2));
}

// The label is the time the laborers still need: it falls frame by frame,
// drops when a laborer arrives, never climbs back, and tells what the bar does.
TEST(BuildingTest, TheTimeLabelIsTheTimeLeftFallingWithTheBar) {
  struct Case {
    std::vector<float> arrivals;  // seconds after the first
    float builtAt;
  };
  // Since progress is elapsed time over build time, the finish depends on how many laborers have
  // come by the end and not on when they came: five arriving up to second 8 finish at 21.4286, the
  // same as five there from the start.
  const Case cases[] = {{{0}, 30.0f}, {{0, 5}, 27.2727f}, {{0, 2, 4, 6, 8}, 21.4286f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrivals.size());
    ConstructionLot lot;
    lot.Start();
    Building& b = *lot.buildings[0];
    size_t arrived = 0;
    float previous = 1e9f, last = 1e9f;
    int frame = 0;
    for (; !b.isBuildingBuilt() && frame < 40 * 60; ++frame) {
      // Arrivals due by this frame are reported before the step; the small slack takes up float
      // rounding in frame * kFrame.
      while (arrived < c.arrivals.size() && c.arrivals[arrived] <= frame * kFrame + 1e-4f)
        lot.ArriveAndCheck(static_cast<int>(arrived++));
      lot.world.Step();
      if (b.isBuildingBuilt()) break;
      const float shown = std::stof(lot.TimeText());
      const float T = Building::EffectiveBuildTime(30, static_cast<int>(b.laborAtBuilding().size()));
      ASSERT_LE(shown, previous) << "at " << frame * kFrame << " s";
      EXPECT_NEAR(shown, T * (1.0f - lot.hud->progressBar->value()), 0.011f)
          << "at " << frame * kFrame << " s";
      previous = last = shown;
    }
    EXPECT_NEAR(frame * kFrame, c.builtAt, 2.0f * kFrame);
    EXPECT_LT(last, 0.05f) << "about nothing left just before it stands";
  }
}

TEST(BuildingTest, TheThirdFourthAndFifthArrivalsRestartTheCountdownAndTheFlight) {
  ConstructionLot lot;
  lot.Start();
  const glm::vec3 viewpoint = lot.buildings[0]->vPlayerCamTransform->position();
  lot.ArriveAndCheck(0);
  EXPECT_EQ(lot.starts, 1);
  lot.world.Advance(2.0f);
  EXPECT_NEAR(glm::distance(lot.playerCamera->transform().position(), viewpoint), 0.0f, 1e-3f);
  lot.ArriveAndCheck(1);
  EXPECT_EQ(lot.starts, 1);  // the second arrival does not restart
  // Taken after the first two arrivals as the baseline: a restart has to replace the running
  // routines, so the number must not grow with each one.
  const int routines = lot.world.runtime().runningRoutineCount();
  for (int laborer = 2; laborer < 5; ++laborer) {
    SCOPED_TRACE(laborer);
    lot.world.Advance(2.0f);
    // The player flies off and is brought back by the restart.
    lot.playerCamera->transform().SetPosition({0, 30, 30});
    const float slider = lot.hud->progressBar->value();
    const float label = std::stof(lot.TimeText());
    lot.ArriveAndCheck(laborer);
    // The first arrival made one start and the second none, so from the third on the count equals
    // the laborer's index: 2, 3, 4.
    EXPECT_EQ(lot.starts, laborer);
    EXPECT_LT(std::stof(lot.TimeText()), label) << "a restart does not wind the label back";
    EXPECT_EQ(lot.world.runtime().runningRoutineCount(), routines);
    lot.world.Step();
    EXPECT_GE(lot.hud->progressBar->value(), slider);
    lot.world.Advance(1.0f);
    EXPECT_NEAR(glm::distance(lot.playerCamera->transform().position(), viewpoint), 0.0f, 1e-3f);
  }
  lot.world.Advance(30.0f);
  EXPECT_TRUE(lot.buildings[0]->isBuildingBuilt());
  EXPECT_EQ(lot.completions, 1);
  EXPECT_TRUE(lot.world.log().Contains("Animation complete!"));
  // After completion the camera is at (0, 20, 20), neither staying at the viewpoint nor returning
  // to where the player last flew it.
  EXPECT_NEAR(glm::distance(lot.playerCamera->transform().position(), glm::vec3(0, 20, 20)), 0.0f, 1e-3f);
}

// The player looking around the lot keeps the view: only an arrival after a
// few seconds without a pan, pinch or key flies the camera to the building.
TEST(BuildingTest, AnArrivalFliesTheCameraOnlyWhenThePlayerHasNotJustMovedIt) {
  ConstructionLot lot;
  auto& controller = lot.playerCamera->object().AddComponent<CameraController>();
  controller.panLimitMin = {-100, 0, -100};
  controller.panLimitMax = {100, 0, 100};
  lot.Start();
  const glm::vec3 viewpoint = lot.buildings[0]->vPlayerCamTransform->position();
  auto at = [&] { return lot.playerCamera->transform().position(); };
  auto* input = engine::Input::Current().scripted();
  lot.ArriveAndCheck(0);
  lot.world.Advance(1.5f);
  EXPECT_NEAR(glm::distance(at(), viewpoint), 0.0f, 1e-3f) << "nobody had moved it";

  for (int laborer : {1, 2}) {  // the third arrival starts again and would fly
    SCOPED_TRACE(laborer);
    // The axis is held for 0.5 of the 0.7 seconds, so the player has let go only just before the
    // laborer arrives. The distance check makes sure that the camera really moved, without which
    // the rest would prove nothing.
    input->SetAxis("Horizontal", 1.0f, 0.5f);
    lot.world.Advance(0.7f);
    const glm::vec3 looked = at();
    EXPECT_GT(glm::distance(looked, viewpoint), 1.0f);
    lot.ArriveAndCheck(laborer);
    lot.world.Advance(1.5f);
    EXPECT_NEAR(glm::distance(at(), looked), 0.0f, 1e-3f) << "left where the player put it";
  }
  lot.world.Advance(Building::kPlayerLookSeconds);
  lot.ArriveAndCheck(3);
  lot.world.Advance(1.5f);
  EXPECT_NEAR(glm::distance(at(), viewpoint), 0.0f, 1e-3f) << "the player has let it be";
}

TEST(BuildingTest, CompletionPassesOnTheCurrentBuildingAndStopsAtTheLast) {
  ConstructionLot lot;
  lot.Start();
  lot.ArriveAndCheck(0);
  lot.ArriveAndCheck(1);
  lot.world.Advance(28.0f);
  EXPECT_TRUE(lot.buildings[0]->isBuildingBuilt());
  EXPECT_EQ(lot.manager->currentBuilding(), lot.buildings[1]);
  EXPECT_TRUE(lot.buildings[0]->laborAtBuilding().empty());
  lot.ArriveAndCheck(0, 1);
  lot.world.Advance(31.0f);
  EXPECT_TRUE(lot.buildings[1]->isBuildingBuilt());
  EXPECT_EQ(lot.manager->currentBuilding(), lot.buildings[1]);
  EXPECT_EQ(lot.manager->GetNextBuilding(1), nullptr);
  EXPECT_EQ(lot.manager->currentBuilding(), lot.buildings[1]);
}

TEST(BuildingTest, SelectingABuildingOutsideTheListLogsAnError) {
  ConstructionLot lot;
  lot.Start();
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
    lot.manager->SelectBuilding(index);
    // The log is not reset between the two, so the count goes from 1 to 2. The lot has buildings 0
    // and 1, which makes 2 the first index past the end.
    EXPECT_EQ(lot.world.log().Count("Invalid building index"), index < 0 ? 1 : 2);
  }
  EXPECT_EQ(lot.starts, 0);
  lot.manager->SelectBuilding(1);
  EXPECT_TRUE(lot.buildings[1]->isConstructing());
}

TEST(BuildingTest, GatesAreHandedOutInOrderCappedAtTheLast) {
  ConstructionLot lot;
  lot.Start();
  Building& b = *lot.buildings[0];
  for (int expected : {1, 2, 3, 4, 4, 4}) {
    b.IncreaseLaborCount();
    EXPECT_EQ(b.totalLaborAtBuilding(), expected);
  }
  // A start keeps the gates already handed out: the next laborer goes to a free one.
  lot.ArriveAndCheck(0);
  EXPECT_EQ(b.totalLaborAtBuilding(), 4);
}

TEST(BuildingTest, ASkipTimerAdFinishesTheBuildingOnlyWhenItFills) {
  struct Case {
    engine::AdFill fill;
    bool skipped;
  };
  for (const Case& c : {Case{engine::AdFill::Fill, true}, Case{engine::AdFill::NoFill, false}}) {
    SCOPED_TRACE(c.skipped);
    // The default fill outlives a single lot, so it is set before the lot is made and put back to
    // Fill at the end; otherwise later tests would start with the last case's NoFill.
    engine::AdsFacility::SetDefaultFill(c.fill);
    ConstructionLot lot(true);
    lot.Start();
    lot.world.Advance(0.6f);  // the rewarded ad has loaded, or failed to
    lot.ArriveAndCheck(0);
    lot.world.Advance(15.0f);  // stage object 0 shows; skip with currentStage 1
    lot.hud->SkipBuildingTimer();
    EXPECT_TRUE(lot.world.log().Contains("Skip Timer"));
    // 15 + 3.2 = 18.2 seconds is still short of the second stage at 20, so without the ad stage
    // object 0 remains up. The 12 seconds added later pass 30, and the building is completed once
    // in either case.
    lot.world.Advance(3.2f);  // the ad is watched to the end
    EXPECT_EQ(lot.buildings[0]->isBuildingBuilt(), c.skipped);
    EXPECT_EQ(lot.Shown(0, 2), c.skipped);
    EXPECT_EQ(lot.Shown(0, 0), !c.skipped);
    if (lot.ads->adPanel) lot.ads->adPanel->Close();
    lot.world.Advance(12.0f);
    EXPECT_TRUE(lot.buildings[0]->isBuildingBuilt());
    EXPECT_EQ(lot.completions, 1);
  }
  engine::AdsFacility::SetDefaultFill(engine::AdFill::Fill);
}

TEST(BuildingTest, ASkipEarnedAfterItsBuildingIsDoneIsNotSavedUpForTheNext) {
  ConstructionLot lot(true);
  lot.Start();
  lot.world.Advance(0.6f);  // the rewarded ad has loaded
  lot.ArriveAndCheck(0);
  // At 29 seconds the building needs one more, and the ad takes about three, so the reward comes
  // after completion. The second building must then run its full 30 seconds: not built after 1,
  // built after 30.5.
  lot.world.Advance(29.0f);
  lot.hud->SkipBuildingTimer();
  // The building finishes while the ad plays; the reward comes after.
  lot.world.Advance(3.2f);
  ASSERT_TRUE(lot.buildings[0]->isBuildingBuilt());
  ASSERT_EQ(lot.manager->currentBuilding(), lot.buildings[1]);
  if (lot.ads->adPanel) lot.ads->adPanel->Close();
  lot.ArriveAndCheck(0, 1);
  lot.world.Advance(1.0f);
  EXPECT_FALSE(lot.buildings[1]->isBuildingBuilt());
  EXPECT_TRUE(lot.hud->progressBarPopup->activeSelf());
  lot.world.Advance(29.5f);
  EXPECT_TRUE(lot.buildings[1]->isBuildingBuilt());
}

}  // namespace
}  // namespace game::testing
