/*
 * Advances the registered video players in the Animation stage and owns the background threads,
 * which the destructor joins before it removes the stage hook.
 */
#include "engine/media/MediaSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/media/VideoPlayer.h"

namespace engine {

MediaSystem::MediaSystem(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime.AddStageHook(Stage::Animation, [this] {
    // A player may destroy another from its callbacks.
    PlayerList players = *players_;
    // The loop walks the copy; looking p up in the live list skips a player that left it meanwhile
    // and whose pointer may dangle.
    for (VideoPlayer* p : players)
      if (std::find(players_->begin(), players_->end(), p) != players_->end()) p->Advance(Time::deltaTime());
  });
}

void MediaSystem::RunInBackground(std::function<void()> work) {
  background_.emplace_back(std::move(work));
}

MediaSystem::~MediaSystem() {
  // Destroying a std::thread that was not joined would end the program.
  for (std::thread& t : background_) t.join();
  runtime_.RemoveStageHook(hook_);
}

MediaSystem* MediaSystem::Current() {
  if (!Runtime::HasCurrent()) return nullptr;
  return &Runtime::Current().Get<MediaSystem>();
}

std::shared_ptr<MainThreadQueue> MainLoopQueue() {
  if (!Runtime::HasCurrent()) return nullptr;
  return Runtime::Current().mainThreadQueue();
}

}  // namespace engine
