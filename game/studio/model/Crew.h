#pragma once
// The studio's crew, one per studio scene (a member of StudioModel): the
// hires of the production cycle in their order, the cast actor, the takes
// filmed and the movies saved. Hiring is open to any kind at any time; the
// cycle's step moves on only from the step a hire or a take completes, so it
// never skips ahead. Plain C++: the staff and movie components call it to
// act, and the scene wires presentation to its events.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "game/studio/model/CrewEvents.h"

namespace game {

// One hire: who (the character's generated name, its look) and the record
// the hire panel showed for it.
struct CrewHire {
  StaffType kind = StaffType::None;
  std::string name;
  std::string record;  // the catalogue record's name
  bool female = false;
  std::array<int, 4> outfit{};  // shirt, head, glasses, shoes
  bool operator==(const CrewHire&) const = default;
};

struct SavedMovie {
  std::string path;
  float seconds = 0.0f;
  bool operator==(const SavedMovie&) const = default;
};

// What a later visit needs to go on with the same crew.
struct CrewRecord {
  CrewStep step = CrewStep::HireWriter;
  std::vector<CrewHire> hires;
  std::string cast;
  int cycle = 0;
  bool operator==(const CrewRecord&) const = default;
};

class Crew {
 public:
  // The kind whose hire completes a step, and the step after each kind's hire.
  static StaffType KindFor(CrewStep step);
  static CrewStep StepAfter(StaffType kind);

  CrewStep step() const { return step_; }
  int cycle() const { return cycle_; }
  // This cycle's hires in the order they were made.
  const std::vector<CrewHire>& hires() const { return hires_; }
  // The hires of one kind this cycle.
  int HiredCount(StaffType kind) const;
  const std::string& cast() const { return cast_; }
  int takes() const { return takes_; }
  const std::vector<SavedMovie>& movies() const { return movies_; }

  // A candidate taken on. An actor becomes the cast.
  void Hire(const CrewHire& hire);
  // A take begins; its number.
  int StartTake();
  // The take's time ran out: a movie to watch.
  void TakeFilmed(int take);
  void TakeStopped(int take);
  // The movie is saved and the cycle's staff leave the lot with it.
  void SaveMovie(const game::MovieSaved& saved);
  void LoseTake(const game::TakeLost& lost);
  // The movie was watched: the cycle starts over with new writers (the
  // screens decide when; the cast stays until the next actor is hired).
  void StartNextCycle();

  CrewRecord Record() const;
  // A kept crew coming back; raises nothing.
  void Restore(const CrewRecord& record);
  // The kept crew stands on the lot again: raises CrewResumed.
  void Resume();

  engine::Signal<const StaffHired&> staffHired;
  engine::Signal<const ActorCast&> actorCast;
  engine::Signal<const game::TakeFilmed&> takeFilmed;
  engine::Signal<const game::TakeStopped&> takeStopped;
  engine::Signal<const game::MovieSaved&> movieSaved;
  engine::Signal<const game::TakeLost&> takeLost;
  engine::Signal<const CycleStarted&> cycleStarted;
  engine::Signal<const CrewResumed&> resumed;

 private:
  CrewStep step_ = CrewStep::HireWriter;
  std::vector<CrewHire> hires_;
  std::string cast_;
  int cycle_ = 0;
  int takes_ = 0;
  std::vector<SavedMovie> movies_;
};

}  // namespace game
