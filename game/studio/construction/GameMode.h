/*
 * Names the studio's activities: five kinds of hiring, and movie creation.
 */
#pragma once

namespace game {

enum class GameMode {
  HireLabor = 0,
  HireWriter = 1,
  HireDirector = 2,
  HireActor = 3,
  HireProduction = 4,
  CreateMovie = 5
};

}  // namespace game
