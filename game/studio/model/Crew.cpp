/*
 * Holds the production cycle as a small state machine. Actions that change fields do so before
 * raising their signal, so a listener that asks the crew sees the new state. Hires move the step
 * up to MakeMovie, a filmed take moves it to WatchMovie, and StartNextCycle returns it to
 * HireWriter. Record and Restore carry the step, hires, cast and cycle, but not the takes or
 * movies.
 */
#include "game/studio/model/Crew.h"

#include <algorithm>

namespace game {

StaffType Crew::KindFor(CrewStep step) {
  switch (step) {
    case CrewStep::HireWriter:
      return StaffType::Writer;
    case CrewStep::HireDirector:
      return StaffType::Director;
    case CrewStep::HireActor:
      return StaffType::Actor;
    case CrewStep::HireProduction:
      return StaffType::Production;
    case CrewStep::None:
    case CrewStep::MakeMovie:
    case CrewStep::WatchMovie:
      break;
  }
  return StaffType::None;
}

CrewStep Crew::StepAfter(StaffType kind) {
  switch (kind) {
    case StaffType::Writer:
      return CrewStep::HireDirector;
    case StaffType::Director:
      return CrewStep::HireActor;
    case StaffType::Actor:
      return CrewStep::HireProduction;
    case StaffType::Production:
    case StaffType::None:
      break;
  }
  return CrewStep::MakeMovie;
}

int Crew::HiredCount(StaffType kind) const {
  return static_cast<int>(
      std::count_if(hires_.begin(), hires_.end(), [kind](const CrewHire& h) { return h.kind == kind; }));
}

void Crew::Hire(const CrewHire& hire) {
  const StaffType kind = hire.kind;
  if (kind == StaffType::None) return;
  hires_.push_back(hire);
  // Compared with the step as it was before this hire. At HireWriter, hiring an actor adds the
  // hire and replaces the cast, but moves is false and the step stays.
  const bool moves = KindFor(step_) == kind;
  if (moves) step_ = StepAfter(kind);
  if (kind == StaffType::Actor) cast_ = hire.name;
  staffHired.Raise({kind, hire.name, step_, moves});
  if (kind == StaffType::Actor) actorCast.Raise({hire.name});
}

int Crew::StartTake() {
  return ++takes_;
}

void Crew::TakeFilmed(int take) {
  const bool moves = step_ == CrewStep::MakeMovie;
  if (moves) step_ = CrewStep::WatchMovie;
  takeFilmed.Raise({take, step_, moves});
}

void Crew::TakeStopped(int take) {
  takeStopped.Raise({take});
}

void Crew::SaveMovie(const game::MovieSaved& saved) {
  movies_.push_back({saved.path, saved.seconds});
  // Only the hires go; the step stays where it is until StartNextCycle resets it.
  hires_.clear();
  movieSaved.Raise(saved);
}

void Crew::LoseTake(const game::TakeLost& lost) {
  takeLost.Raise(lost);
}

void Crew::StartNextCycle() {
  hires_.clear();
  step_ = CrewStep::HireWriter;
  ++cycle_;
  cycleStarted.Raise({cycle_});
}

CrewRecord Crew::Record() const {
  return {step_, hires_, cast_, cycle_};
}

void Crew::Restore(const CrewRecord& record) {
  step_ = record.step;
  hires_ = record.hires;
  cast_ = record.cast;
  cycle_ = record.cycle;
}

void Crew::Resume() {
  resumed.Raise({step_});
}

}  // namespace game
