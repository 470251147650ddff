#pragma once
// What the studio's crew raises: the hires of a production cycle, the cast,
// the takes and the movies saved. Plain structs; the HUD, guidance, sounds
// and ads listen where the studio scene is built.
#include <string>

#include "game/studio/staff/StaffType.h"

namespace game {

// A production cycle's steps, in order; each hire or shoot step moves it on by
// one. The objective line shows them (as ObjectiveState); None before it starts.
enum class CrewStep {
  None = 0,
  HireWriter = 1,
  HireDirector = 2,
  HireActor = 3,
  HireProduction = 4,
  MakeMovie = 5,
  WatchMovie = 6,
};

// A candidate was taken on into the room of its kind.
struct StaffHired {
  StaffType kind = StaffType::None;
  std::string name;
  CrewStep step = CrewStep::HireWriter;  // after the hire
  bool moved = false;                    // the hire moved the step on
};

// The hired actor is the cast now (the one before it is not any more).
struct ActorCast {
  std::string name;
};

// A take's time ran out: the movie is filmed, its file still being finished.
struct TakeFilmed {
  int take = 0;
  CrewStep step = CrewStep::MakeMovie;
  bool moved = false;
};

// A take was stopped (by its timer or the player) and its file is being finished.
struct TakeStopped {
  int take = 0;
};

// A take saved under its final name.
struct MovieSaved {
  std::string path;
  float seconds = 0.0f;
  // The take's number in this visit.
  int take = 0;
};

// A take whose file could not be kept; `sentence` is what the player reads.
struct TakeLost {
  int take = 0;
  std::string sentence;
  bool recording = false;  // another take is already running
};

// A kept crew is back on the lot (its hires in their rooms, its row out):
// the objective line and the shoot show the step it had reached.
struct CrewResumed {
  CrewStep step = CrewStep::HireWriter;
};

// The movie was watched: a new cycle starts with new writers.
struct CycleStarted {
  int cycle = 0;
};

}  // namespace game
