#pragma once
// A mode's tutorial manager: the shared tutorial with the mode's own Instance,
// class-wide OnPlayerInteracted, and flags (`Manager::kStepCount` of them,
// found by `Manager::StepFlag(i)`).
//
//   class TutorialManager : public ModeTutorial<TutorialManager> { ... };
#include "engine/core/RunState.h"
#include "engine/core/SingleInstance.h"
#include "game/shell/TutorialBase.h"

namespace game {

template <typename Manager>
class ModeTutorial : public TutorialBase, public engine::SingleInstance<Manager> {
 public:
  // Raised by PlayerInteracted; others may subscribe.
  static inline engine::RunValue<InteractionCallback> OnPlayerInteracted{InteractionCallback{}};

  void OnDestroy() override {
    TutorialBase::OnDestroy();
    engine::SingleInstance<Manager>::ReleaseInstance(static_cast<Manager*>(this));
  }

 protected:
  int StepCount() const override { return Manager::kStepCount; }
  engine::RunValue<bool>& FlagOf(int index) override { return Manager::StepFlag(index); }
  InteractionCallback& Interactions() override { return OnPlayerInteracted; }
  const char* StartedKey() const override { return Manager::kStartedKey; }
};

}  // namespace game
