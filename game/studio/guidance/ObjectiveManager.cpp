/*
 * Turns a step of the production cycle into the sentence the objective line shows, blank before
 * the cycle starts.
 */
#include "game/studio/guidance/ObjectiveManager.h"

namespace game {

std::string ObjectiveText(ObjectiveState state) {
  switch (state) {
    case ObjectiveState::None:
      return "";
    case ObjectiveState::HireWriter:
      return "Hire new writers";
    case ObjectiveState::HireDirector:
      return "Hire new Director";
    case ObjectiveState::HireActor:
      return "Hire new actors";
    case ObjectiveState::HireProduction:
      return "Hire new production";
    case ObjectiveState::MakeMovie:
      return "Make a new movie with new staff";
    case ObjectiveState::WatchMovie:
      return "Watch a Movie";
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum.
  return "Unknown objective.";
}

}  // namespace game
