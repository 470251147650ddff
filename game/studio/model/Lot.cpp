/*
 * Runs the lot's construction as plain state and reports changes through signals. A laborer is
 * sent to a building, arrives, and the first arrival starts the work; Frame then advances it until
 * Complete passes the laborers on to the next building or lets them leave. Two clocks run side by
 * side: elapsed, measured against a time that shrinks with more laborers, and a countdown of the
 * full time, which also carries the skip. Whichever finishes first completes the building.
 */
#include "game/studio/model/Lot.h"

#include <algorithm>
#include <cmath>

namespace game {

// Each laborer after the first adds a tenth to the speed, up to five. For a total of 120, one
// laborer gives 120, three give 120 / 1.2 = 100, and five or more give 120 / 1.4, about 85.7.
float Lot::EffectiveBuildTime(int totalBuildTime, int laborCount) {
  const float total = static_cast<float>(totalBuildTime);
  if (laborCount <= 1) return total;
  if (laborCount <= 5) return total / (1.0f + 0.1f * static_cast<float>(laborCount - 1));
  return total / 1.4f;
}

int Lot::AddBuilding(const BuildingPlan& plan) {
  buildings_.push_back({});
  buildings_.back().plan = plan;
  return buildingCount() - 1;
}

// Only the plan is replaced, so placing a building again keeps its state and progress. An index
// past the end fills the gap with default buildings: index 4 on a lot of two makes five.
void Lot::PlaceBuilding(int index, const BuildingPlan& plan) {
  if (index < 0) return;
  if (index >= buildingCount()) buildings_.resize(static_cast<size_t>(index) + 1);
  At(index).plan = plan;
}

void Lot::SetCurrent(int index) {
  if (IsBuilding(index)) current_ = index;
}

// After the last building this returns -1 and leaves the current one as it was.
int Lot::NextBuilding(int index) {
  if (!IsBuilding(index + 1)) return -1;
  current_ = index + 1;
  return current_;
}

int Lot::AddLaborer() {
  laborers_.push_back({});
  return laborerCount() - 1;
}

int Lot::candidates() const {
  return static_cast<int>(std::count_if(laborers_.begin(), laborers_.end(),
                                        [](const Laborer& l) { return l.state == LaborerState::Candidate; }));
}

int Lot::LaborersFor(int building) const {
  if (!IsBuilding(building) || this->building(building).built()) return 0;
  return static_cast<int>(std::count_if(laborers_.begin(), laborers_.end(), [building](const Laborer& l) {
    return l.building == building && (l.state == LaborerState::Walking || l.state == LaborerState::Working);
  }));
}

// Raises laborerHired for a new hire only; Complete moves laborers on through SendTo, which raises
// nothing.
int Lot::Hire(int laborer, int building) {
  const int gate = SendTo(laborer, building);
  if (gate >= 0) laborerHired.Raise({laborer, building, gate});
  return gate;
}

int Lot::SendTo(int laborer, int building) {
  if (!IsLaborer(laborer) || !IsBuilding(building)) return -1;
  LotBuilding& b = At(building);
  // Read before IncreaseLaborCount moves nextGate on. With three gates, successive laborers get 0,
  // 1, 2, 2 and so on, sharing the last gate; with no gates the result is 0.
  const int gate = std::clamp(b.nextGate, 0, std::max(0, b.plan.gates - 1));
  IncreaseLaborCount(building);
  Laborer& l = laborers_[static_cast<size_t>(laborer)];
  l.state = LaborerState::Walking;
  l.building = building;
  l.gate = gate;
  return gate;
}

void Lot::Leave(int laborer) {
  if (!IsLaborer(laborer)) return;
  Laborer& l = laborers_[static_cast<size_t>(laborer)];
  l.state = LaborerState::Leaving;
  l.building = -1;
  l.gate = -1;
}

// The entry stays in the list, because laborers are known by their index and removing one would
// renumber the others.
void Lot::Gone(int laborer) {
  if (IsLaborer(laborer)) laborers_[static_cast<size_t>(laborer)].state = LaborerState::Gone;
}

void Lot::IncreaseLaborCount(int building) {
  if (!IsBuilding(building)) return;
  LotBuilding& b = At(building);
  b.nextGate = std::min(b.nextGate + 1, std::max(0, b.plan.gates - 1));
}

// With three laborers required, the first arrival starts the work inside RegisterLaborArrival, the
// second only adds speed, and the third and later ones call StartConstruction again, which
// restarts the countdown.
bool Lot::Arrive(int building, int laborer) {
  if (!RegisterLaborArrival(building, laborer)) return false;
  if (AreEnoughLaborsReached(building)) StartConstruction(building);
  return true;
}

bool Lot::RegisterLaborArrival(int building, int laborer) {
  if (!IsBuilding(building) || At(building).built()) return false;
  if (IsLaborer(laborer)) {
    Laborer& l = laborers_[static_cast<size_t>(laborer)];
    l.state = LaborerState::Working;
    l.building = building;
  }
  LotBuilding& b = At(building);
  b.laborers.push_back(laborer);
  laborerArrived.Raise({laborer, building, static_cast<int>(b.laborers.size())});
  if (b.laborers.size() == 1) StartConstruction(building);
  return true;
}

bool Lot::AreEnoughLaborsReached(int building) const {
  return IsBuilding(building) && static_cast<int>(this->building(building).laborers.size()) >=
                                     this->building(building).plan.requiredLaborCount;
}

void Lot::StartConstruction(int building) {
  if (!IsBuilding(building)) return;
  LotBuilding& b = At(building);
  // Taken before the state is overwritten, so listeners can tell a restart from a first start.
  const bool restart = b.constructing();
  b.state = BuildingState::Constructing;
  current_ = building;
  // A new countdown of the full time; the progress and stages stand.
  b.countdown = static_cast<float>(b.plan.totalBuildTime);
  b.countdownRunning = true;
  constructionStarted.Raise({building, restart});
  RaiseProgress(building);
}

float Lot::EffectiveTime(int building) const {
  const LotBuilding& b = this->building(building);
  return EffectiveBuildTime(b.plan.totalBuildTime, static_cast<int>(b.laborers.size()));
}

float Lot::Progress(int building) const {
  if (!IsBuilding(building)) return 0;
  if (this->building(building).built()) return 1;
  return std::clamp(this->building(building).elapsed / EffectiveTime(building), 0.0f, 1.0f);
}

float Lot::RemainingTime(int building) const {
  if (!IsBuilding(building) || this->building(building).built()) return 0;
  return std::max(0.0f, EffectiveTime(building) - this->building(building).elapsed);
}

void Lot::RaiseProgress(int building) {
  const LotBuilding& b = this->building(building);
  const float p = std::clamp(b.elapsed / EffectiveTime(building), 0.0f, 1.0f);
  constructionProgressed.Raise({building, p, std::max(0.0f, EffectiveTime(building) - b.elapsed)});
}

void Lot::Advance(int building, float dt) {
  if (!IsBuilding(building) || !At(building).constructing()) return;
  LotBuilding& b = At(building);
  // The time is taken afresh each frame: an arrival makes the progress jump.
  const float T = EffectiveTime(building);
  // With a time of 20 and 4 stages, elapsed 11 gives p = 0.55 and reached = floor(2.2) = 2. From
  // stage 0, stageReached is raised once with 0 and currentStage becomes 2. At p = 1 reached
  // equals the stage count and the building completes.
  b.elapsed += dt;
  RaiseProgress(building);
  const float p = std::clamp(b.elapsed / T, 0.0f, 1.0f);
  const int reached = static_cast<int>(std::floor(p * static_cast<float>(b.plan.stages)));
  if (b.currentStage < reached) {
    // One stage shown per frame, even when the progress jumps further.
    CompleteStage(building, b.currentStage);
    b.currentStage = reached;
    if (reached >= b.plan.stages) Complete(building, false);
  }
}

// Returns true while the countdown goes on. The step that takes it to zero or below still returns
// true; the next call completes the building.
bool Lot::StepCountdown(int building, float dt) {
  if (!IsBuilding(building) || !At(building).countdownRunning) return false;
  LotBuilding& b = At(building);
  if (b.countdown > 0) {
    if (!b.timerSkipped) {
      b.countdown -= dt;
      return true;
    }
    // A skip jumps to the last stage and raises it before completing, so listeners get that stage
    // first: index 3 of 4.
    b.currentStage = b.plan.stages - 1;
    CompleteStage(building, b.plan.stages - 1);
    Complete(building, true);
    return false;
  }
  // Ran out before the work was done: finished all the same, without the last stage's show.
  Complete(building, false);
  return false;
}

// Stops this clock only; Advance goes on adding work and can still complete the building.
void Lot::StopCountdown(int building) {
  if (IsBuilding(building)) At(building).countdownRunning = false;
}

// A building that Advance completes has its countdown switched off, so the second pass does not
// complete it again.
void Lot::Frame(float dt) {
  for (int b = 0; b < buildingCount(); ++b) Advance(b, dt);
  for (int b = 0; b < buildingCount(); ++b) StepCountdown(b, dt);
}

// Sets the flag in whatever state the building is. On a waiting building it takes effect at the
// first countdown step after the work starts.
void Lot::SkipTimer(int building) {
  if (IsBuilding(building)) At(building).timerSkipped = true;
}

void Lot::GrantSkip() {
  // A reward that comes in after its building was done is dropped, not saved up for the next one.
  if (IsBuilding(current_) && At(current_).constructing()) At(current_).timerSkipped = true;
}

void Lot::AskSkip(int building) {
  if (IsBuilding(building)) skipTimerAsked.Raise({building});
}

void Lot::CompleteStage(int building, int stage) {
  stageReached.Raise({building, stage});
}

void Lot::Complete(int building, bool skipped) {
  LotBuilding& b = At(building);
  b.state = BuildingState::Built;
  b.countdownRunning = false;
  // The laborers are taken out of the building before the loop sends them on, and the event keeps
  // the list of who worked here. It is raised last, when they already have their new target or are
  // leaving.
  BuildingCompleted done{building, IsBuilding(building + 1) ? building + 1 : -1, std::move(b.laborers),
                         skipped};
  b.laborers.clear();
  // Each one passed on makes the next building the current one.
  for (int laborer : done.laborers) {
    const int next = NextBuilding(building);
    if (next >= 0)
      SendTo(laborer, next);
    else
      Leave(laborer);
  }
  buildingCompleted.Raise(done);
}

// Raises nothing and leaves laborers and countdown alone. A built building gets its full stage
// count whatever stage was passed in; otherwise the stage is clamped, so 7 on a plan of 4 becomes
// 4.
void Lot::Restore(int building, BuildingState state, int stage, float elapsed) {
  if (!IsBuilding(building)) return;
  LotBuilding& b = At(building);
  b.state = state;
  b.currentStage = std::clamp(stage, 0, b.plan.stages);
  b.elapsed = elapsed;
  if (state == BuildingState::Built) b.currentStage = b.plan.stages;
}

}  // namespace game
