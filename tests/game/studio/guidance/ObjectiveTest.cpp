/*
 * Hands the studio's objective states and the wording expected for each to the typed suite
 * ObjectiveLineTest, which gets everything it needs from one traits struct.
 */
#include <gtest/gtest.h>

#include "game/studio/guidance/ObjectiveManager.h"
#include "tests/support/ObjectiveLineTests.h"

namespace game::testing {

struct StudioLine {
  using Manager = ObjectiveManager;
  using State = ObjectiveState;
  static std::string Text(State state) { return ObjectiveText(state); }
  // The wording is compared as written here, so rewording an objective means changing this table
  // too.
  static constexpr std::pair<State, const char*> kLines[] = {
      {State::None, ""},
      {State::HireWriter, "Hire new writers"},
      {State::HireDirector, "Hire new Director"},
      {State::HireActor, "Hire new actors"},
      {State::HireProduction, "Hire new production"},
      {State::MakeMovie, "Make a new movie with new staff"},
      {State::WatchMovie, "Watch a Movie"},
  };
};
INSTANTIATE_TYPED_TEST_SUITE_P(Studio, ObjectiveLineTest, StudioLine);

}  // namespace game::testing
