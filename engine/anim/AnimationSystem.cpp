/*
 * Keeps plain pointers to the enabled controllers and mannequins and steps them from a hook on the
 * Animation stage. Objects must remove themselves before they die, as nothing is owned here.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Mannequin.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Keeps a second Add from advancing the same item twice a frame.
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <typename T>
bool Contains(const std::vector<T*>& list, T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) {
  // The hook holds `this`, so the destructor has to take it out again.
  hookId_ = runtime_.AddStageHook(Stage::Animation, [this] { Tick(runtime_.deltaTime); });
}

AnimationSystem::~AnimationSystem() { runtime_.RemoveStageHook(hookId_); }

void AnimationSystem::Add(AnimationController& controller) { AddOnce(controllers_, &controller); }
void AnimationSystem::Remove(AnimationController& controller) { std::erase(controllers_, &controller); }
void AnimationSystem::Add(Mannequin& mannequin) { AddOnce(mannequins_, &mannequin); }
void AnimationSystem::Remove(Mannequin& mannequin) { std::erase(mannequins_, &mannequin); }

void AnimationSystem::Tick(float deltaSeconds) {
  // Copies: nothing here should add or remove, but a list must not change under its loop.
  auto controllers = controllers_;
  // Controllers go first, so mannequins show this frame's state. The check skips an item removed
  // earlier in the loop, whose pointer may be dead.
  for (AnimationController* c : controllers)
    if (Contains(controllers_, c)) c->Advance(deltaSeconds);
  auto mannequins = mannequins_;
  for (Mannequin* m : mannequins)
    if (Contains(mannequins_, m)) m->Tick(deltaSeconds);
}

}  // namespace engine
