/*
 * Builds and searches the tables of states and triggers that animation controllers run on. A
 * trigger stores its target as an index, found by name when the trigger is added, so states must
 * be added before the triggers that lead to them. Entries are never removed or reordered here,
 * which keeps stored indices good. The ready-made graphs are each built on first use and then
 * shared as constants.
 */
#include "engine/anim/AnimationGraph.h"

#include "engine/core/Log.h"

namespace engine {

AnimationGraph& AnimationGraph::AddState(std::string name, PoseKind pose) {
  int existing = FindState(name);
  if (existing >= 0) {
    Log::Warning("Animation state \"{}\" already exists; its pose is replaced", name);
    // Changed in place, so triggers and an entry state that point at this index still hold.
    states_[existing].pose = pose;
    return *this;
  }
  states_.push_back({std::move(name), pose});
  return *this;
}

AnimationGraph& AnimationGraph::AddTrigger(std::string name, std::string_view targetState) {
  // Looked up now and not again: a state added later under this name won't connect the trigger,
  // which keeps -1.
  int target = FindState(targetState);
  if (target < 0) Log::Warning("Animation trigger \"{}\" leads to unknown state \"{}\"", name, targetState);
  int existing = FindTrigger(name);
  if (existing >= 0) {
    // A known trigger is led elsewhere but keeps its index. If the new target is unknown, the old
    // one is lost.
    triggers_[existing].target = target;
    return *this;
  }
  triggers_.push_back({std::move(name), target});
  return *this;
}

AnimationGraph& AnimationGraph::AddTrigger(std::string name) {
  // A trigger that already exists is left alone, target included.
  if (FindTrigger(name) < 0) triggers_.push_back({std::move(name), -1});
  return *this;
}

AnimationGraph& AnimationGraph::SetEntryState(std::string_view name) {
  int i = FindState(name);
  // On an unknown name the earlier entry state stays, by default index 0.
  if (i < 0)
    Log::Warning("Animation entry state \"{}\" does not exist", name);
  else
    entry_ = i;
  return *this;
}

int AnimationGraph::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimationGraph::FindTrigger(std::string_view name) const {
  for (size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimationGraph> AnimationGraph::Customer() {
  // Built once, on the first call, even if several threads make it. Later calls hand out the same
  // graph, so it must not change.
  static const auto graph = [] {
    auto g = std::make_shared<AnimationGraph>();
    g->AddState("Idle", PoseKind::Idle)
        .AddState("Walk", PoseKind::Walk)
        .AddState("PickItem", PoseKind::Pick)
        .AddState("GiveCash", PoseKind::Give)
        .AddState("GiveItem", PoseKind::Give)
        .AddState("Sit", PoseKind::Sit)
        .AddState("Play", PoseKind::Play);
    // Each trigger has the name of its state, so this loop has to follow the AddState calls.
    for (const char* t : {"Idle", "Walk", "PickItem", "GiveCash", "GiveItem", "Sit", "Play"}) g->AddTrigger(t, t);
    return g;
  }();
  return graph;
}

std::shared_ptr<const AnimationGraph> AnimationGraph::Companion() {
  static const auto graph = [] {
    auto g = std::make_shared<AnimationGraph>();
    g->AddState("Idle", PoseKind::Idle).AddState("Walk", PoseKind::Walk).AddState("Play", PoseKind::Play);
    for (const char* t : {"Idle", "Walk", "Play"}) g->AddTrigger(t, t);
    // Known names without a target: setting one gives no warning, but it stays pending until
    // cleared.
    g->AddTrigger("PickItem").AddTrigger("GiveItem");
    return g;
  }();
  return graph;
}

std::shared_ptr<const AnimationGraph> AnimationGraph::Laborer() {
  static const auto graph = [] {
    auto g = std::make_shared<AnimationGraph>();
    g->AddState("Idle", PoseKind::Idle)
        .AddState("Walk", PoseKind::Walk)
        .AddState("Build", PoseKind::Build)
        .AddState("Hammer", PoseKind::Hammer);
    for (const char* t : {"Idle", "Walk", "Build", "Hammer"}) g->AddTrigger(t, t);
    return g;
  }();
  return graph;
}

std::shared_ptr<const AnimationGraph> AnimationGraph::Actor() {
  static const auto graph = [] {
    auto g = std::make_shared<AnimationGraph>();
    const std::pair<const char*, PoseKind> poses[] = {
        {"Idle", PoseKind::Idle}, {"Walk", PoseKind::Walk},     {"Pick", PoseKind::Pick},
        {"Give", PoseKind::Give}, {"Sit", PoseKind::Sit},       {"Play", PoseKind::Play},
        {"Hammer", PoseKind::Hammer}, {"Build", PoseKind::Build}};
    for (auto& [name, pose] : poses) g->AddState(name, pose);
    // A second loop over the same table, so that each target state exists by the time its trigger
    // looks it up.
    for (auto& [name, pose] : poses) g->AddTrigger(name, name);
    return g;
  }();
  return graph;
}

}  // namespace engine
