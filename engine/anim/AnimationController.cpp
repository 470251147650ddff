/*
 * Runs a character's state machine: trigger names become indices in a pending list, and Advance
 * works through that list once per step. Entering a state saves the pose on show, resets the clock
 * and starts a blend, which SamplePose then works out on demand from the saved pose and the new
 * state's pose. Play takes the same way in but skips the triggers. The graph is shared and
 * constant, while the pending list, clock and blend belong to this controller.
 */
#include "engine/anim/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// currentState() returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;
}

AnimationController::AnimationController() : AnimationController(AnimationGraph::Actor()) {}

AnimationController::AnimationController(std::shared_ptr<const AnimationGraph> graph) {
  // SetGraph ignores null, which here would leave graph_ empty, and the other methods use graph_
  // unchecked.
  SetGraph(graph ? std::move(graph) : AnimationGraph::Actor());
}

void AnimationController::SetGraph(std::shared_ptr<const AnimationGraph> graph) {
  if (!graph) {
    Log::Warning("Animation controller was given no graph; keeping the current one");
    return;
  }
  // Pending entries are indices into the old graph's triggers, so they must go with it. The two
  // records for tests are kept.
  graph_ = std::move(graph);
  pending_.clear();
  warned_.clear();
  state_ = graph_->states().empty() ? -1 : std::clamp(graph_->entryState(), 0, int(graph_->states().size()) - 1);
  stateTime_ = 0.0f;
  // The entry state shows at once, as there is no earlier pose to blend from.
  blend_ = 1.0f;
  blendElapsed_ = 0.0f;
  if (state_ >= 0) Record(history_, graph_->states()[state_].name);
}

bool AnimationController::Known(std::string_view name, int& index) {
  index = graph_->FindTrigger(name);
  if (index >= 0) return true;
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::Warning("Animation trigger \"{}\" does not exist", name);
  }
  return false;
}

void AnimationController::SetTrigger(std::string_view name) {
  int index;
  if (!Known(name, index)) return;
  // Recorded on each call, even if the trigger is already pending. The pending list holds it once,
  // at its first place.
  Record(fired_, name);
  if (std::find(pending_.begin(), pending_.end(), index) == pending_.end()) pending_.push_back(index);
}

void AnimationController::ClearTrigger(std::string_view name) {
  int index;
  if (!Known(name, index)) return;
  std::erase(pending_, index);
}

bool AnimationController::IsTriggerSet(std::string_view name) const {
  int index = graph_->FindTrigger(name);
  return index >= 0 && std::find(pending_.begin(), pending_.end(), index) != pending_.end();
}

void AnimationController::Play(std::string_view stateName) {
  int s = graph_->FindState(stateName);
  if (s < 0) {
    Log::Warning("Animation state \"{}\" does not exist", stateName);
    return;
  }
  // Unlike a trigger, this restarts the state if it is already current. Pending triggers stay set.
  Enter(s);
}

const std::string& AnimationController::currentState() const {
  return state_ >= 0 ? graph_->states()[state_].name : kNoState;
}

PoseKind AnimationController::currentPose() const {
  return state_ >= 0 ? graph_->states()[state_].pose : PoseKind::Idle;
}

Pose AnimationController::SamplePose() const {
  Pose now = engine::SamplePose(currentPose(), stateTime_);
  if (blend_ >= 1.0f) return now;
  // Eases the blend in and out: a quarter of the way through, the new pose weighs 0.0625 * 2.5 =
  // 0.156.
  return Blend(from_, now, blend_ * blend_ * (3.0f - 2.0f * blend_));
}

void AnimationController::Enter(int state) {
  // From what is on show, so that a switch mid-blend does not jump.
  from_ = SamplePose();
  state_ = state;
  stateTime_ = 0.0f;
  blendElapsed_ = 0.0f;
  blend_ = transitionDuration > 0.0f ? 0.0f : 1.0f;
  Record(history_, graph_->states()[state].name);
}

void AnimationController::Advance(float deltaSeconds) {
  // A negative or non-finite step counts as 0. For speed, negative means 0 and non-finite means 1.
  float dt = std::isfinite(deltaSeconds) ? std::max(deltaSeconds, 0.0f) : 0.0f;
  float scaled = dt * (std::isfinite(speed) ? std::max(speed, 0.0f) : 1.0f);

  // Triggers first: a state entered now starts at time 0 this frame.
  const auto& triggers = graph_->triggers();
  // With Idle current and Idle, Walk, Sit pending in a Customer graph, Idle is used up, Walk is
  // entered and Sit waits for the next step.
  for (auto it = pending_.begin(); it != pending_.end();) {
    int target = triggers[*it].target;
    if (target < 0) {
      ++it;
      continue;
    }
    it = pending_.erase(it);
    if (target != state_) {
      Enter(target);
      return;
    }
  }
  stateTime_ += scaled;
  if (blend_ < 1.0f) {
    blendElapsed_ += scaled;
    blend_ = transitionDuration > 0.0f ? std::min(1.0f, blendElapsed_ / transitionDuration) : 1.0f;
  }
}

void AnimationController::ClearRecords() {
  fired_.clear();
  history_.clear();
}

void AnimationController::Record(std::vector<std::string>& list, std::string_view entry) {
  // At 256 entries the oldest 128 go in one move, so most calls needn't shift the list.
  if (list.size() >= kRecordLimit) list.erase(list.begin(), list.begin() + kRecordLimit / 2);
  list.emplace_back(entry);
}

void AnimationController::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<AnimationSystem>().Add(*this);
}

void AnimationController::OnDisable() {
  if (Runtime::HasCurrent())
    if (auto* system = Runtime::Current().Find<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine
