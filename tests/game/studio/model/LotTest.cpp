/*
 * Runs the construction model of a lot frame by frame, without a scene. Laborers are hired, which
 * gives them a gate, and then reported as arrived, which is what starts or speeds up the work;
 * Frame moves the clock on. The tests check finishing times, progress, stages and the events
 * raised, as well as skips, restored buildings and where laborers go once a building is done.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/studio/model/Lot.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A lot of two default buildings with five candidates, and what it raised.
struct Site {
  // The listeners capture this, so a Site has to stay where it was built; a copy or a moved one
  // would leave them writing to the old object.
  Site() {
    lot.AddBuilding();
    lot.AddBuilding();
    for (int i = 0; i < 5; ++i) lot.AddLaborer();
    lot.stageReached.ListenForever([this](const StageReached& e) { stages.push_back(e.stage); });
    lot.constructionStarted.ListenForever([this](const ConstructionStarted&) { ++starts; });
    lot.buildingCompleted.ListenForever([this](const BuildingCompleted& e) { completed.push_back(e); });
  }
  Lot lot;
  std::vector<int> stages;
  int starts = 0;
  std::vector<BuildingCompleted> completed;
};

// Laborers hired at once and arriving at their gates at different moments;
// the work goes at the pace of those standing there at each frame.
TEST(LotTest, ConstructionGoesAtThePaceOfTheLaborersAtTheBuilding) {
  struct Case {
    const char* name;
    std::vector<float> arrivals;  // seconds on the lot's clock
    float builtAt;
    float probeAt;  // when progress and time left are read
    float progress;
    float secondsLeft;
  };
  // One laborer needs 30 seconds, and each further one adds a tenth to the pace: two need 30 / 1.1
  // = 27.27, three 30 / 1.2 = 25, five 30 / 1.4 = 21.43. Time already worked counts in full
  // against the new total. In the late start the clock begins at 3 and three are present from 20,
  // so the building is done at 3 + 25 = 28.
  const Case cases[] = {
      {"one", {0}, 30.0f, 15.0f, 0.5f, 15.0f},
      {"a second halfway", {0, 15}, 27.2727f, 15.1f, 15.1f / 27.2727f, 27.2727f - 15.1f},
      {"three", {0, 5, 10}, 25.0f, 12.0f, 12.0f / 25.0f, 13.0f},
      {"four", {0, 2, 4, 6}, 23.0769f, 10.0f, 10.0f / 23.0769f, 13.0769f},
      {"five", {0, 1, 2, 3, 4}, 21.4286f, 10.0f, 10.0f / 21.4286f, 11.4286f},
      // The second comes when one alone has worked longer than two need: done at once.
      {"a second very late", {0, 28}, 28.0f, 27.0f, 0.9f, 3.0f},
      {"a late start", {3, 10, 20}, 28.0f, 15.0f, 12.0f / 27.2727f, 27.2727f - 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Site site;
    Lot& lot = site.lot;
    std::vector<int> gates;
    // All are hired before anyone arrives, so gates are given out by hiring order and laborer i
    // gets gate i.
    for (size_t i = 0; i < c.arrivals.size(); ++i) gates.push_back(lot.Hire(static_cast<int>(i), 0));
    for (size_t i = 0; i < gates.size(); ++i) EXPECT_EQ(gates[i], static_cast<int>(i));
    size_t arrived = 0;
    float builtAt = -1, progress = -1, left = -1;
    // The limit of 40 seconds ends the loop if the building never finishes; builtAt then stays at
    // -1 and the check below fails.
    for (int frame = 0; frame < 40 * 60 && builtAt < 0; ++frame) {
      const float t = static_cast<float>(frame) * kFrame;
      // The small tolerance covers frame times that rounding leaves just short of an arrival time.
      // The loop lets several laborers arrive in the same frame.
      while (arrived < c.arrivals.size() && c.arrivals[arrived] <= t + 1e-4f) {
        ASSERT_TRUE(lot.Arrive(0, static_cast<int>(arrived)));
        ++arrived;
      }
      // Read before this frame's work is added, so the values belong to time t and not to one
      // frame later.
      if (progress < 0 && t >= c.probeAt - 1e-4f) {
        progress = lot.Progress(0);
        left = lot.RemainingTime(0);
      }
      lot.Frame(kFrame);
      // The work of this frame ends at t + kFrame, which is therefore the finishing time.
      if (lot.building(0).built()) builtAt = t + kFrame;
    }
    EXPECT_NEAR(builtAt, c.builtAt, 2 * kFrame);
    EXPECT_NEAR(progress, c.progress, 0.01f);
    EXPECT_NEAR(left, c.secondsLeft, 0.05f);
    // Three stages, one each, and one completion that hands every laborer on.
    EXPECT_EQ(site.stages, (std::vector<int>{0, 1, 2}));
    // One past the last stage raised, which was 2.
    EXPECT_EQ(lot.building(0).currentStage, 3);
    ASSERT_EQ(site.completed.size(), 1u);
    EXPECT_EQ(site.completed[0].next, 1);
    EXPECT_EQ(site.completed[0].laborers.size(), c.arrivals.size());
    EXPECT_FALSE(site.completed[0].skipped);
    EXPECT_TRUE(lot.building(0).laborers.empty());
    // The lot points at the next building as soon as this one is done, although the laborers are
    // still walking there.
    EXPECT_EQ(lot.current(), 1);
    for (size_t i = 0; i < c.arrivals.size(); ++i) {
      EXPECT_EQ(lot.laborer(static_cast<int>(i)).state, LaborerState::Walking);
      EXPECT_EQ(lot.laborer(static_cast<int>(i)).building, 1);
      EXPECT_EQ(lot.laborer(static_cast<int>(i)).gate, static_cast<int>(i));
    }
    EXPECT_EQ(lot.RemainingTime(0), 0.0f);
    EXPECT_EQ(lot.Progress(0), 1.0f);
  }
}

// The time left falls steadily with the bar, drops on an arrival and never climbs back.
TEST(LotTest, TheTimeLeftNeverClimbsBack) {
  Site site;
  Lot& lot = site.lot;
  // Larger than any time left, so the first comparison passes.
  float previous = 1e9f;
  for (int frame = 0; frame < 40 * 60 && !lot.building(0).built(); ++frame) {
    // One laborer joins every two seconds: frames 0, 120, 240, 360 and 480 bring laborers 0 to 4.
    if (frame % 120 == 0 && frame / 120 < 5) {
      lot.Hire(frame / 120, 0);
      lot.Arrive(0, frame / 120);
    }
    lot.Frame(kFrame);
    const float left = lot.RemainingTime(0);
    ASSERT_LE(left, previous) << "frame " << frame;
    EXPECT_NEAR(left, lot.EffectiveTime(0) * (1 - lot.Progress(0)), 1e-3f);
    previous = left;
  }
  EXPECT_TRUE(lot.building(0).built());
}

TEST(LotTest, ArrivalsStartAndRestartConstruction) {
  Site site;
  Lot& lot = site.lot;
  EXPECT_EQ(lot.current(), -1);
  // These laborers arrive without having been hired or given a gate, and their arrival alone
  // starts the work.
  lot.Arrive(0, lot.AddLaborer());
  EXPECT_EQ(site.starts, 1);
  EXPECT_EQ(lot.current(), 0);
  lot.Arrive(0, lot.AddLaborer());
  EXPECT_EQ(site.starts, 1) << "the second does not restart";
  // The third, fourth and fifth arrivals each start the construction again, taking the count to 2,
  // 3 and 4. The countdown goes up each time, while the elapsed time must not change.
  for (int third = 0; third < 3; ++third) {
    lot.Frame(kFrame);
    const float countdown = lot.building(0).countdown, elapsed = lot.building(0).elapsed;
    lot.Arrive(0, lot.AddLaborer());
    EXPECT_EQ(site.starts, 2 + third);
    EXPECT_GT(lot.building(0).countdown, countdown);
    EXPECT_EQ(lot.building(0).elapsed, elapsed) << "progress is kept";
  }
}

TEST(LotTest, GatesAreHandedOutInOrderAndKeptOverAStart) {
  Site site;
  Lot& lot = site.lot;
  EXPECT_EQ(lot.Hire(0, 0), 0);
  EXPECT_EQ(lot.Hire(1, 0), 1);
  lot.Arrive(0, 0);  // construction starts
  EXPECT_EQ(lot.Hire(2, 0), 2) << "not the taken first gate";
  EXPECT_EQ(lot.Hire(3, 0), 3);
  EXPECT_EQ(lot.Hire(4, 0), 4);
  EXPECT_EQ(lot.SendTo(lot.AddLaborer(), 0), 4) << "more than the gates share the last";
  // The five from Site have all been hired, and the sixth was sent directly, so no candidate is
  // left.
  EXPECT_EQ(lot.candidates(), 0);
  EXPECT_EQ(lot.LaborersFor(0), 6);
  // There is no building 7 on this lot, so the hire is refused with -1.
  EXPECT_EQ(lot.Hire(0, 7), -1);
}

TEST(LotTest, ASkipFinishesTheCurrentBuildingAtTheCountdownsNextStep) {
  Site site;
  Lot& lot = site.lot;
  lot.GrantSkip();  // nothing is under construction
  lot.Arrive(0, 0);
  // After 21 of the 30 seconds a lone laborer needs, the building is in its last stage but not yet
  // finished.
  for (int i = 0; i < 21 * 60; ++i) lot.Frame(kFrame);
  ASSERT_EQ(lot.building(0).currentStage, 2);
  lot.GrantSkip();
  // Granting a skip only leaves a note; the building is completed by the next Frame.
  EXPECT_FALSE(lot.building(0).built());
  lot.Frame(kFrame);
  EXPECT_TRUE(lot.building(0).built());
  // The skip came after stage 2 had been raised, so no stage is announced twice.
  EXPECT_EQ(site.stages, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(site.completed.size(), 1u);
  EXPECT_TRUE(site.completed[0].skipped);
  // Earned once the building stands: dropped, not kept for the next.
  lot.GrantSkip();
  lot.Arrive(1, 1);
  lot.Frame(kFrame);
  EXPECT_FALSE(lot.building(1).built());
}

// Started from a control, with nobody at it: it goes at one laborer's pace.
TEST(LotTest, AStartWithoutLaborersBuildsAtTheBasePace) {
  Site site;
  Lot& lot = site.lot;
  lot.StartConstruction(1);
  // 29 seconds are too few and 31 are enough, which brackets the 30 seconds of the base pace.
  for (int i = 0; i < 29 * 60; ++i) lot.Frame(kFrame);
  EXPECT_FALSE(lot.building(1).built());
  for (int i = 0; i < 2 * 60; ++i) lot.Frame(kFrame);
  EXPECT_TRUE(lot.building(1).built());
  ASSERT_EQ(site.completed.size(), 1u);
  // No building follows this one, so next is -1 and the lot's current building stays at 1.
  EXPECT_EQ(site.completed[0].next, -1);
  EXPECT_EQ(lot.current(), 1);
}

TEST(LotTest, TheLastBuildingSendsItsLaborersOffAndArrivalsAtABuiltOneWalkOn) {
  Site site;
  Lot& lot = site.lot;
  lot.Restore(0, BuildingState::Built, 3, 30);
  EXPECT_FALSE(lot.Arrive(0, 0)) << "a built building takes nobody";
  lot.Hire(1, 1);
  lot.Arrive(1, 1);
  // One second more than the 30 that a single laborer needs.
  for (int i = 0; i < 31 * 60; ++i) lot.Frame(kFrame);
  ASSERT_TRUE(lot.building(1).built());
  // With no building left to walk to, the laborer is Leaving, and becomes Gone only when Gone is
  // called for him.
  EXPECT_EQ(lot.laborer(1).state, LaborerState::Leaving);
  EXPECT_EQ(lot.NextBuilding(1), -1);
  EXPECT_EQ(lot.current(), 1);
  lot.Gone(1);
  EXPECT_EQ(lot.laborer(1).state, LaborerState::Gone);
}

}  // namespace
}  // namespace game
