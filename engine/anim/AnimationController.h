#pragma once
// A character's animation controller: named triggers drive a small state
// machine (AnimationGraph.h); the current state chooses the pose that the
// character's Mannequin shows.
//
//   auto& anim = object.AddComponent<AnimationController>(AnimationGraph::Customer());
//   anim.ClearTrigger("Idle");
//   anim.SetTrigger("Walk");
//   ... next Animation stage: anim.currentState() == "Walk"
//
// Triggers stay set until a transition uses them or they are cleared. Once a
// frame, in the Animation stage, the controller takes at most one transition:
// the earliest set trigger that leads to another state. A trigger that leads
// to the current state is used up without restarting it; a trigger that leads
// nowhere stays set. Setting or clearing a trigger the graph does not know
// logs a warning (once per name) and does nothing.
//
// A new state starts at time 0 and is blended in from the pose shown at the
// moment of the switch over transitionDuration seconds. Time is the scaled
// frame time times `speed`, so paused games hold their characters still.
//
// Tests read currentState(), the triggers set (firedTriggers) and the states
// entered (stateHistory); both records keep the latest kRecordLimit entries.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationController : public Component {
 public:
  static constexpr size_t kRecordLimit = 256;

  // Without a graph: the Actor graph, which has every pose.
  AnimationController();
  explicit AnimationController(std::shared_ptr<const AnimationGraph> graph);

  float transitionDuration = 0.2f;
  float speed = 1.0f;

  // Starts over in the graph's entry state with no trigger set. A null graph
  // is logged and ignored.
  void SetGraph(std::shared_ptr<const AnimationGraph> graph);
  const AnimationGraph& graph() const { return *graph_; }

  void SetTrigger(std::string_view name);
  void ClearTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Goes to a state at once, with the usual blend; an unknown name is logged.
  void Play(std::string_view stateName);

  // "" only for a graph without states.
  const std::string& currentState() const;
  PoseKind currentPose() const;
  float stateTime() const { return stateTime_; }
  bool isInTransition() const { return blend_ < 1.0f; }

  // The pose to show now, blend included.
  Pose SamplePose() const;

  const std::vector<std::string>& firedTriggers() const { return fired_; }
  const std::vector<std::string>& stateHistory() const { return history_; }
  void ClearRecords();

  // One step of the state machine and its clock; the animation system calls
  // it every frame (tests may call it directly).
  void Advance(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Enter(int state);
  bool Known(std::string_view name, int& index);
  static void Record(std::vector<std::string>& list, std::string_view entry);

  std::shared_ptr<const AnimationGraph> graph_;
  int state_ = -1;
  float stateTime_ = 0.0f;
  std::vector<int> pending_;  // trigger indices in the order they were set
  Pose from_;
  float blend_ = 1.0f;
  float blendElapsed_ = 0.0f;
  std::vector<std::string> fired_, history_, warned_;
};

}  // namespace engine
