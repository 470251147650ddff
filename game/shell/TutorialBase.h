#pragma once
// What the shop's and the studio's tutorials share: a list of steps, each
// completed by one of the mode's class-wide flags, at most one a frame; the
// step's text (its touch text once a finger has touched the screen) and a
// "TUTORIAL  3 / 8" line; the arrow over the next step's place; after the last
// step "Tutorial Completed!" and, 3 s later, the end panel, a fresh 500 and
// the mode's stored completion. The first start grants 500 too, once.
//
// A mode's manager derives from it, keeps its own Instance, flags and done
// markers, and fills in the hooks below.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneObject.h"
#include "game/shell/TutorialStep.h"

namespace engine::ui {
class Text;
}

namespace game {

class TutorialBase : public engine::Component {
 public:
  using InteractionCallback = engine::Event<>;

  engine::Ref<engine::SceneObject> onCompletePanel;
  engine::Ref<engine::ui::Text> objectiveTextUI;
  // "TUTORIAL  3 / 8" above the label; optional.
  engine::Ref<engine::ui::Text> progressTextUI;
  std::vector<TutorialStep> tutorialSteps;
  int currentStepIndex = 0;
  int currentIndexForArrow = 0;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void StartStep(int index);
  void OnObjectInteracted();
  // Completes the current step if its flag is set: one step a frame, so a
  // flag raised early counts once its step is current.
  void CheckTutorialSteps();
  void SetArrow(int index);
  void CheckForTutorialCompleted();
  void PlayerInteracted();
  virtual void ResetTutorial();
  void LoadTheScene(const std::string& name);
  bool isCompleted() const { return currentStepIndex >= static_cast<int>(tutorialSteps.size()); }

  // The done marker of step i, below the mode's step count.
  virtual bool& StepDone(int index) = 0;

 protected:
  virtual int StepCount() const = 0;
  virtual engine::RunValue<bool>& FlagOf(int index) = 0;
  virtual InteractionCallback& Interactions() = 0;
  virtual void StoreCompletion() = 0;
  // The stored key that says the tutorial has started once.
  virtual const char* StartedKey() const = 0;
  // A step's text was just shown; the last step was just done.
  virtual void OnStepShown() {}
  virtual void OnLastStepDone() {}
  // The end panel has just come up.
  virtual void OnCompletePanelShown() {}

  // The steps name the on-screen buttons once a finger touches the screen.
  void WatchForTouches();
  void ShowStepArrow(int index);
  void HideAllArrows();
  static void ShowArrows(const TutorialStep& step, bool show);
  static void Show(const engine::Ref<engine::SceneObject>& o, bool show);

 private:
  void ResetCash();
  const std::string& TextOf(const TutorialStep& step) const;

  int touchWatch_ = 0;
  bool shownTouchTexts_ = false;
};

}  // namespace game
