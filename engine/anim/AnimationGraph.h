#pragma once
// The state machine of one kind of character: its states (each shown as one
// of the mannequin's poses) and the triggers it knows. A trigger leads from
// any state to its target state; a trigger without a target is known (it can
// be set and cleared without a warning) but moves nothing.
//
//   auto graph = std::make_shared<AnimationGraph>();
//   graph->AddState("Idle", PoseKind::Idle)          // the first state is the entry state
//         .AddState("Walk", PoseKind::Walk)
//         .AddTrigger("Walk", "Walk")
//         .AddTrigger("Idle", "Idle");
//   controller.SetGraph(graph);                      // or AnimationGraph::Customer()
//
// The graphs of the game's characters are built in: Customer, Companion,
// Laborer (studio workers and staff), Actor (every pose by its own trigger).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Pose.h"

namespace engine {

class AnimationGraph {
 public:
  struct State {
    std::string name;
    PoseKind pose;
  };
  struct Trigger {
    std::string name;
    int target;  // index of the state it leads to, -1 for none
  };

  // A name already in use replaces that state's pose (with a warning).
  AnimationGraph& AddState(std::string name, PoseKind pose);
  // An unknown target state is logged and the trigger is kept without one.
  AnimationGraph& AddTrigger(std::string name, std::string_view targetState);
  AnimationGraph& AddTrigger(std::string name);
  AnimationGraph& SetEntryState(std::string_view name);

  const std::vector<State>& states() const { return states_; }
  const std::vector<Trigger>& triggers() const { return triggers_; }
  int entryState() const { return entry_; }
  int FindState(std::string_view name) const;
  int FindTrigger(std::string_view name) const;

  // Idle, Walk, PickItem (pick), GiveCash and GiveItem (give), Sit, Play.
  static std::shared_ptr<const AnimationGraph> Customer();
  // Idle, Walk, Play; PickItem and GiveItem known but leading nowhere.
  static std::shared_ptr<const AnimationGraph> Companion();
  // Walk, Idle, Build, Hammer.
  static std::shared_ptr<const AnimationGraph> Laborer();
  // One trigger per pose, named as the state: Idle, Walk, Pick, Give, Sit,
  // Play, Hammer, Build.
  static std::shared_ptr<const AnimationGraph> Actor();

 private:
  std::vector<State> states_;
  std::vector<Trigger> triggers_;
  int entry_ = 0;
};

}  // namespace engine
