#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

using S = ObjectiveState;

TEST(ObjectiveText, EachStateHasItsLine) {
  const std::pair<S, const char*> cases[] = {
      {S::None, ""},
      {S::HireWriter, "Hire new writers"},
      {S::HireDirector, "Hire new Director"},
      {S::HireActor, "Hire new actors"},
      {S::HireProduction, "Hrie new production"},
      {S::MakeMovie, "Make a new movie with new staff"},
      {S::WatchMovie, "Watch a Movie"},
      {static_cast<S>(7), "Unknown objective."},
      {static_cast<S>(-1), "Unknown objective."},
  };
  for (auto [state, text] : cases) EXPECT_EQ(ObjectiveText(state), text) << static_cast<int>(state);
}

// A lone manager with its label, in an otherwise empty scene.
class StudioObjectiveTest : public ::testing::Test {
 protected:
  ObjectiveManager& Make(S initial) {
    auto& manager = world.scene().CreateObject("Objectives").AddComponent<ObjectiveManager>();
    manager.currentState = initial;
    label = &world.scene().CreateObject("Label").AddComponent<engine::ui::Text>();
    manager.objectiveTextUI = *label;
    return manager;
  }
  engine::testing::TestWorld world;
  engine::ui::Text* label = nullptr;
};

TEST_F(StudioObjectiveTest, EachStepMovesItOnOnlyFromTheStateBefore) {
  struct Case {
    S from, asked, expected;
  };
  const Case cases[] = {
      {S::HireWriter, S::HireDirector, S::HireDirector},        // a writer hired
      {S::HireDirector, S::HireActor, S::HireActor},            // a director hired
      {S::HireActor, S::HireProduction, S::HireProduction},     // an actor hired
      {S::HireProduction, S::MakeMovie, S::MakeMovie},          // the production team hired
      {S::MakeMovie, S::WatchMovie, S::WatchMovie},             // a recording finished
      {S::WatchMovie, S::HireWriter, S::HireWriter},            // the player closed
      {S::HireDirector, S::HireDirector, S::HireDirector},      // a second writer
      {S::HireWriter, S::HireActor, S::HireWriter},             // a jump ahead is refused
      {S::HireProduction, S::HireDirector, S::HireProduction},  // never backwards
      {S::MakeMovie, S::HireWriter, S::MakeMovie},              // a restart only after watching
      {S::WatchMovie, static_cast<S>(7), S::WatchMovie},        // nothing past the last state
      {S::None, S::HireWriter, S::HireWriter},
  };
  ObjectiveManager& manager = Make(S::HireWriter);
  world.Step();
  for (const Case& c : cases) {
    manager.currentState = c.from;
    manager.previousState = c.from;
    manager.SetState(c.asked);
    EXPECT_EQ(manager.currentState, c.expected)
        << static_cast<int>(c.from) << " asked " << static_cast<int>(c.asked);
    if (c.expected != c.from) {
      EXPECT_EQ(label->text, ObjectiveText(c.expected)) << "the line follows at once";
    }
  }
}

TEST(StudioObjectiveStart, TurnsNoneAndWatchingIntoHiringWriters) {
  const std::pair<S, S> cases[] = {{S::None, S::HireWriter},
                                   {S::WatchMovie, S::HireWriter},
                                   {S::HireActor, S::HireActor},
                                   {S::MakeMovie, S::MakeMovie}};
  for (auto [initial, expected] : cases) {
    engine::testing::TestWorld fresh;
    auto& manager = fresh.scene().CreateObject("Objectives").AddComponent<ObjectiveManager>();
    manager.currentState = initial;
    auto& text = fresh.scene().CreateObject("Label").AddComponent<engine::ui::Text>();
    manager.objectiveTextUI = text;
    fresh.Step();
    EXPECT_EQ(manager.currentState, expected);
    EXPECT_EQ(text.text, ObjectiveText(expected));
  }
}

TEST_F(StudioObjectiveTest, ADirectWriteShowsWithinOneFrame) {
  ObjectiveManager& manager = Make(S::MakeMovie);
  world.Step();
  manager.currentState = S::WatchMovie;
  EXPECT_EQ(label->text, "Make a new movie with new staff");
  world.Step();
  EXPECT_EQ(label->text, "Watch a Movie");
  EXPECT_EQ(manager.previousState, S::WatchMovie);
}

TEST_F(StudioObjectiveTest, ASecondManagerRemovesItsObject) {
  ObjectiveManager& first = Make(S::None);
  engine::SceneObject& made = world.scene().CreateObject("More Objectives");
  made.AddComponent<ObjectiveManager>();
  engine::Ref<engine::SceneObject> other = made;
  world.Step();
  EXPECT_EQ(ObjectiveManager::Instance, &first);
  EXPECT_FALSE(other);
}

}  // namespace game::testing
