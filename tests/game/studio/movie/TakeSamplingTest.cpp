// Takes filmed in the studio scene on the fixed clock, judged at their
// premiere from the facts sampled while recording: an empty set gets nothing from anyone, a directed
// take of the cast actor does well, and the same take judged twice is judged
// the same.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/movie/Premiere.h"
#include "game/studio/movie/ShotDirector.h"
#include "game/studio/movie/TakeSampler.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/game/studio/movie/MovieKit.h"

namespace game::testing {
namespace {

// The results are copied out by value, so a Judged can outlive the Shoot it came from. The repeat
// test needs that: it compares two of them after both worlds are gone.
struct Judged {
  std::vector<FrameFacts> samples;
  TakeMeasures measures;
  std::vector<Review> reviews;
  float score = 0;
};

// Building a Shoot leaves the studio scene with its sound stage finished and the recorder panel
// open, ready for a take. The two pointers lead into the world held beside them, so they are good
// only while the Shoot lives.
struct Shoot {
  // A member initialiser runs before the constructor's body, so the scenes have to be registered
  // in this lambda; the world is built from one of them right after it returns.
  engine::testing::TestWorld world{[] {
    scenes::RegisterAll();
    engine::testing::TestWorld::Options options;
    options.scene = scenes::kStudioScene;
    return options;
  }()};
  CinemaController* cinema = nullptr;
  TakeSampler* sampler = nullptr;

  explicit Shoot(bool withActor) {
    world.Step(2);
    // The cast starts empty in both cases. Without an actor nobody can be filmed, and with one the
    // list holds just the actor added below.
    CinemaActors::Instance->characterCustomizations.clear();
    if (withActor) {
      // As the actor hire leaves it: one actor cast.
      StaffSpawner& actors = *StaffManager::Instance->actorSpawner;
      actors.SpawnStaffs(1);
      engine::SceneObject& actor = actors.spawnedStaff.front()->object();
      world.Advance(0.5f);
      actor.SetActive(true);
      CinemaActors::Instance->AddActor(actor.GetComponent<CharacterCustomization>());
    }
    // Google Test's fatal assertions cannot be used in a constructor, so a failure here is
    // recorded and the set-up runs on.
    EXPECT_TRUE(FinishSoundStage(world));
    ObjectiveManager::Instance->currentState = ObjectiveState::MakeMovie;
    world.scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
    world.Step();
    cinema = CinemaController::Instance;
    cinema->ShowRecorderPanel(true);
    world.Advance(1.0f);
    sampler = world.scene().FindObjectOfType<TakeSampler>(true);
  }
  // The path is relative to HUD/Cinema and must name an existing button, as the result is used
  // unchecked. The handler is invoked directly, without a pointer, whereas Key goes through the
  // scripted input.
  void Click(const std::string& path) {
    engine::ui::Find<engine::ui::Button>(world.scene(), "HUD/Cinema/" + path)->onClick.Invoke();
  }
  void Key(engine::Key key) { engine::Input::Current().scripted()->PressKey(key); }

  // As the premiere judged it once the movie was saved.
  Judged Judge() {
    auto* premiere = world.scene().FindObjectOfType<Premiere>(true);
    EXPECT_NE(premiere, nullptr);
    // An ASSERT cannot return a value, so a missing premiere is recorded as a failure and an empty
    // Judged is handed back. Callers then fail on its sample count instead of on a null pointer.
    if (!premiere) return {};
    EXPECT_TRUE(engine::testing::WaitFor(
        world, [&] { return premiere->isShown(); }, 60));
    return {premiere->samples(), premiere->measures(), premiere->reviews(), premiere->score()};
  }

  // Greet on the wide shot, Sit on the medium, Play in the close-up.
  Judged Directed() {
    // The action is picked before recording starts, so the take opens on it. The cuts follow at
    // about 1.6 and 3.3 seconds, and nothing here stops the take: Judge waits until the premiere
    // is shown.
    Click("Animation Panel/Greet");
    Click("Record Panel/Record");
    world.Advance(1.6f);
    Key(engine::Key::Alpha2);
    Click("Animation Panel/Sit");
    world.Advance(1.7f);
    Key(engine::Key::Alpha3);
    Click("Animation Panel/Play");
    return Judge();
  }
};

TEST(TakeSamplingTest, AnEmptySetScoresNothingFromEveryCritic) {
  Shoot s(/*withActor=*/false);
  ASSERT_NE(s.sampler, nullptr);
  s.Click("Record Panel/Record");
  const Judged j = s.Judge();
  // Five seconds with 150 samples is 30 a second; one sample more or less is allowed for where the
  // take starts and ends.
  ASSERT_GE(j.samples.size(), 149u);
  EXPECT_LE(j.samples.size(), 151u) << "one sample a picture of the five-second movie";
  EXPECT_EQ(j.measures.onScreen, 0.0f);
  ASSERT_EQ(j.reviews.size(), 3u);
  for (const Review& r : j.reviews) EXPECT_EQ(r.stars, 0) << r.critic;
  EXPECT_EQ(j.reviews[0].line, "Nobody was on screen for most of it.");
  EXPECT_EQ(j.score, 0.0f);
}

TEST(TakeSamplingTest, TheActorCentredThroughThreeActionsAndTwoCutsScoresWell) {
  Shoot s(/*withActor=*/true);
  const Judged j = s.Directed();
  ASSERT_FALSE(j.samples.empty());
  EXPECT_GT(j.measures.onScreen, 0.95f);
  EXPECT_GT(j.measures.facing, 0.95f);
  // Two cuts split the take into three shots: the wide it opens on, then the medium and the
  // close-up chosen by key.
  EXPECT_EQ(j.measures.cuts, 2);
  EXPECT_EQ(j.measures.shots, 3);
  EXPECT_GE(j.measures.actions, 3) << "Greet, Sit and Play, and the idle a greeting ends in";
  // The close-up runs from about 3.3 seconds to the end at 5, so its share is near 1.7 / 5 = 0.34,
  // which leaves some room above the bound.
  EXPECT_GT(j.measures.closeUps, 0.25f);
  EXPECT_GT(j.measures.light, 0.85f) << "the stage lights are on the actor";
  EXPECT_EQ(j.measures.headCut, 0.0f);
  for (const FrameFacts& f : j.samples) EXPECT_FALSE(f.occluded);
  EXPECT_GE(j.score, 3.5f);
  for (const Review& r : j.reviews) EXPECT_FALSE(r.line.empty()) << r.critic;
}

// Each take gets its own scope, so the first world is destroyed before the second is built. The
// set-up reaches its managers through static Instance pointers, which can serve just one world at
// a time.
TEST(TakeSamplingTest, TheSameTakeIsJudgedTheSameToTheStar) {
  Judged first, second;
  {
    Shoot s(true);
    first = s.Directed();
  }
  {
    Shoot s(true);
    second = s.Directed();
  }
  // This has to be fatal: the loop indexes both lists with the same i and would read past the end
  // of the shorter one.
  ASSERT_EQ(first.samples.size(), second.samples.size());
  for (size_t i = 0; i < first.samples.size(); ++i) {
    const FrameFacts &a = first.samples[i], &b = second.samples[i];
    EXPECT_EQ(a.onScreen, b.onScreen) << i;
    EXPECT_EQ(a.action, b.action) << i;
    EXPECT_EQ(a.shot, b.shot) << i;
    // The share is a computed float, so a few units in the last place are tolerated here, while
    // the facts above must match exactly.
    EXPECT_FLOAT_EQ(a.share, b.share) << i;
  }
  ASSERT_EQ(first.reviews.size(), second.reviews.size());
  for (size_t i = 0; i < first.reviews.size(); ++i) {
    EXPECT_EQ(first.reviews[i].stars, second.reviews[i].stars);
    EXPECT_EQ(first.reviews[i].line, second.reviews[i].line);
  }
  EXPECT_EQ(first.score, second.score);
}

}  // namespace
}  // namespace game::testing
