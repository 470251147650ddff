#pragma once
// What the studio's model raises. Plain structs: presentation (the HUD,
// tutorial, objective line, audio, analytics, ads) listens where the studio
// scene is built; gameplay components listen where they act on the lot.
#include <vector>

namespace game {

// A laborer was taken on and sent to a gate of a building.
struct LaborerHired {
  int laborer = -1;
  int building = -1;
  int gate = 0;
};

// A laborer reached its gate at a building still to be built and set to work.
struct LaborerArrived {
  int laborer = -1;
  int building = -1;
  int laborers = 0;  // now working at it
};

// Construction started at a building, or started again (`restart`) on a later
// arrival; progress and stages are kept either way.
struct ConstructionStarted {
  int building = -1;
  bool restart = false;
};

// One of a building's stages went up.
struct StageReached {
  int building = -1;
  int stage = 0;  // index of the stage object to show
};

// Progress of the building under construction, raised every frame it works.
struct ConstructionProgressed {
  int building = -1;
  float progress = 0;  // 0 .. 1
  float secondsLeft = 0;
};

// A building was finished; its laborers walk on to `next` (-1: off the lot).
struct BuildingCompleted {
  int building = -1;
  int next = -1;
  std::vector<int> laborers;  // who worked at it, in arrival order
  bool skipped = false;       // finished by the skip-timer reward
};

// The player asked to skip the current building's countdown with a rewarded ad.
struct SkipTimerAsked {
  int building = -1;
};

}  // namespace game
