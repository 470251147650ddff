#pragma once
// The studio lot's rules: the buildings in construction order with their
// state, stage and progress, the countdown beside it, and the laborers, from
// candidate to hired, walking, working and gone. Plain C++; the construction
// components call it to act and read it to show, presentation listens to its
// signals.
#include <vector>

#include "engine/core/Signal.h"
#include "game/studio/model/StudioEvents.h"

namespace game {

enum class BuildingState { Waiting, Constructing, Built };

// What the scene sets for a building.
struct BuildingPlan {
  int totalBuildTime = 30;  // seconds with one laborer, and the countdown's length
  int stages = 3;
  // Every arrival that brings the laborers at the building to this many or more starts it again.
  int requiredLaborCount = 3;
  int gates = 5;  // standing places before it
};

struct LotBuilding {
  BuildingPlan plan;
  BuildingState state = BuildingState::Waiting;
  int currentStage = 0;  // stages reached, 0 .. plan.stages
  float elapsed = 0;     // seconds worked; kept over restarts
  // Laborers working at it, in arrival order; their number speeds the work up.
  std::vector<int> laborers;
  int nextGate = 0;  // gate the next laborer sent here goes to
  bool timerSkipped = false;
  bool countdownRunning = false;
  float countdown = 0;  // seconds the countdown still runs

  bool built() const { return state == BuildingState::Built; }
  bool constructing() const { return state == BuildingState::Constructing; }
};

enum class LaborerState { Candidate, Walking, Working, Leaving, Gone };

struct Laborer {
  LaborerState state = LaborerState::Candidate;
  int building = -1;  // where it works or walks to
  int gate = -1;
};

class Lot {
 public:
  // The build time with n laborers: each of the second to fifth takes a tenth off the pace.
  static float EffectiveBuildTime(int totalBuildTime, int laborCount);

  // --- Buildings, in construction order.
  int AddBuilding(const BuildingPlan& plan = {});
  // Puts a building at `index`, growing the list with waiting buildings as needed.
  void PlaceBuilding(int index, const BuildingPlan& plan);
  int buildingCount() const { return static_cast<int>(buildings_.size()); }
  bool IsBuilding(int index) const { return index >= 0 && index < buildingCount(); }
  // Index must be a building's.
  const LotBuilding& building(int index) const { return buildings_[static_cast<size_t>(index)]; }
  // The building being worked on (the target of a skip); -1 until one starts.
  int current() const { return current_; }
  void SetCurrent(int index);
  // The building after `index`, which becomes the current one; -1 after the last.
  int NextBuilding(int index);

  // --- Laborers.
  int AddLaborer();  // a candidate; returns its id
  int laborerCount() const { return static_cast<int>(laborers_.size()); }
  bool IsLaborer(int id) const { return id >= 0 && id < laborerCount(); }
  const Laborer& laborer(int id) const { return laborers_[static_cast<size_t>(id)]; }
  int candidates() const;  // laborers not hired yet
  // Laborers hired for a building still to be built: at work there or on the way.
  int LaborersFor(int building) const;

  // A candidate is taken on for `building`; returns the gate it walks to (-1: no such building).
  int Hire(int laborer, int building);
  // Sends a laborer to the building's next free gate; returns the gate (-1: no such building).
  int SendTo(int laborer, int building);
  // The laborer walks off the lot, and is gone on reaching the exit.
  void Leave(int laborer);
  void Gone(int laborer);
  void IncreaseLaborCount(int building);
  // The laborer reached its gate. At a built building nothing happens and false
  // comes back (it walks on); otherwise it works there, and the first arrival
  // starts construction.
  bool RegisterLaborArrival(int building, int laborer);
  // The same, and construction starts again on every arrival that makes the required count.
  bool Arrive(int building, int laborer);
  bool AreEnoughLaborsReached(int building) const;

  // --- Construction.
  // Starts construction, or starts it again: a new countdown, progress kept.
  void StartConstruction(int building);
  // The per-frame step of a building under construction.
  void Advance(int building, float dt);
  // One step of the countdown; false once it no longer runs (it completes the
  // building when it runs out, or at once after a skip).
  bool StepCountdown(int building, float dt);
  void StopCountdown(int building);
  // One frame for the whole lot: every building's step, then its countdown's.
  void Frame(float dt);
  // The skip-timer reward for the building: its countdown finishes it at its next step.
  void SkipTimer(int building);
  // A reward earned for the current building; dropped when it is not under construction.
  void GrantSkip();
  // The skip control was pressed for the building: a rewarded ad is asked for.
  void AskSkip(int building);

  float EffectiveTime(int building) const;
  float Progress(int building) const;
  float RemainingTime(int building) const;

  // A kept lot coming back: state, stage reached and time worked.
  void Restore(int building, BuildingState state, int stage, float elapsed);

  engine::Signal<const LaborerHired&> laborerHired;
  engine::Signal<const LaborerArrived&> laborerArrived;
  engine::Signal<const ConstructionStarted&> constructionStarted;
  engine::Signal<const StageReached&> stageReached;
  engine::Signal<const ConstructionProgressed&> constructionProgressed;
  engine::Signal<const BuildingCompleted&> buildingCompleted;
  engine::Signal<const SkipTimerAsked&> skipTimerAsked;

 private:
  LotBuilding& At(int index) { return buildings_[static_cast<size_t>(index)]; }
  void CompleteStage(int building, int stage);
  void Complete(int building, bool skipped);
  void RaiseProgress(int building);

  std::vector<LotBuilding> buildings_;
  std::vector<Laborer> laborers_;
  int current_ = -1;
};

}  // namespace game
