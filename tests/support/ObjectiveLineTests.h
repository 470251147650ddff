#pragma once
// What both modes' objective lines must do: each state has its line; SetState
// takes only the next state of the cycle, or the first after the last; the
// start turns None and the last state into the first; a direct write shows on
// the next frame; a second manager removes its object. A mode runs them with a
// description of its line:
//
//   struct StudioLine {
//     using Manager = ObjectiveManager;
//     using State = ObjectiveState;
//     static std::string Text(State s) { return ObjectiveText(s); }
//     // None, then the cycle in order.
//     static constexpr std::pair<State, const char*> kLines[] = {{State::None, ""}, ...};
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Studio, ObjectiveLineTest, StudioLine);
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

template <typename Line>
class ObjectiveLineTest : public ::testing::Test {
 protected:
  using Manager = typename Line::Manager;
  using State = typename Line::State;

  // The cycle runs from 1 to kLast; 0 is None.
  static constexpr int kLast = static_cast<int>(std::size(Line::kLines)) - 1;
  static State At(int i) { return static_cast<State>(i); }

  // A lone manager with its label, in an otherwise empty scene.
  Manager& Make(State initial) {
    auto& manager = world.scene().CreateObject("Objectives").template AddComponent<Manager>();
    manager.currentState = initial;
    label = &world.scene().CreateObject("Label").template AddComponent<engine::ui::Text>();
    manager.objectiveTextUI = *label;
    return manager;
  }

  engine::testing::TestWorld world;
  engine::ui::Text* label = nullptr;
};

TYPED_TEST_SUITE_P(ObjectiveLineTest);

TYPED_TEST_P(ObjectiveLineTest, EachStateHasItsLine) {
  int i = 0;
  for (auto [state, text] : TypeParam::kLines) {
    EXPECT_EQ(static_cast<int>(state), i++) << "the lines are listed in the cycle's order";
    EXPECT_EQ(TypeParam::Text(state), text) << static_cast<int>(state);
  }
  for (int outside : {this->kLast + 1, -1})
    EXPECT_EQ(TypeParam::Text(this->At(outside)), "Unknown objective.") << outside;
}

TYPED_TEST_P(ObjectiveLineTest, SetStateTakesOnlyTheNextStateOfTheCycle) {
  auto& manager = this->Make(this->At(1));
  this->world.Step();
  const int last = this->kLast;
  // Every state asked for from every state: a jump ahead, the same state
  // again, a step back, a restart before the end and anything past the last
  // state are refused.
  for (int from = 0; from <= last; ++from) {
    for (int asked = -1; asked <= last + 1; ++asked) {
      const bool next = asked == from + 1 && asked <= last;
      const bool restart = from == last && asked == 1;
      const int expected = next || restart ? asked : from;
      manager.currentState = this->At(from);
      manager.previousState = this->At(from);
      this->label->text = "before";
      manager.SetState(this->At(asked));
      EXPECT_EQ(static_cast<int>(manager.currentState), expected) << from << " asked " << asked;
      if (expected != from) {
        EXPECT_EQ(this->label->text, TypeParam::Text(this->At(expected))) << "the line follows at once";
        EXPECT_EQ(static_cast<int>(manager.previousState), expected);
      } else {
        EXPECT_EQ(this->label->text, "before") << from << " asked " << asked;
      }
    }
  }
}

TYPED_TEST_P(ObjectiveLineTest, TheStartTurnsNoneAndTheLastStateIntoTheFirst) {
  for (int initial = 0; initial <= this->kLast; ++initial) {
    engine::testing::TestWorld fresh;
    auto& manager =
        fresh.scene().CreateObject("Objectives").template AddComponent<typename TypeParam::Manager>();
    manager.currentState = this->At(initial);
    auto& text = fresh.scene().CreateObject("Label").template AddComponent<engine::ui::Text>();
    manager.objectiveTextUI = text;
    fresh.Step();
    const int expected = initial == 0 || initial == this->kLast ? 1 : initial;
    EXPECT_EQ(static_cast<int>(manager.currentState), expected) << initial;
    EXPECT_EQ(text.text, TypeParam::Text(this->At(expected))) << initial;
  }
}

TYPED_TEST_P(ObjectiveLineTest, ADirectWriteShowsOnTheNextFrame) {
  const int last = this->kLast;
  auto& manager = this->Make(this->At(last - 1));
  this->world.Step();
  manager.currentState = this->At(last);  // as the mode's parts may do
  EXPECT_EQ(this->label->text, TypeParam::Text(this->At(last - 1)));
  this->world.Step();
  EXPECT_EQ(this->label->text, TypeParam::Text(this->At(last)));
  EXPECT_EQ(static_cast<int>(manager.previousState), last);
}

TYPED_TEST_P(ObjectiveLineTest, ASecondManagerRemovesItsObject) {
  using Manager = typename TypeParam::Manager;
  Manager& first = this->Make(this->At(0));
  engine::SceneObject& made = this->world.scene().CreateObject("More Objectives");
  made.AddComponent<Manager>();
  engine::Ref<engine::SceneObject> other = made;
  this->world.Step();
  EXPECT_EQ(Manager::Instance, &first);
  EXPECT_FALSE(other) << "the second manager's object is still there";
}

REGISTER_TYPED_TEST_SUITE_P(ObjectiveLineTest, EachStateHasItsLine, SetStateTakesOnlyTheNextStateOfTheCycle,
                            TheStartTurnsNoneAndTheLastStateIntoTheFirst, ADirectWriteShowsOnTheNextFrame,
                            ASecondManagerRemovesItsObject);

}  // namespace game::testing
