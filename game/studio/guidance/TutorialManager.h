#pragma once
// The studio tutorial: eight steps from the first building to the first movie
// watched. Each step completes when its class-wide flag is raised by the part
// of the studio that does the step's action (only while Instance exists):
//
//   if (TutorialManager::Instance) TutorialManager::isWriterHired = true;
//
// After the last step it grants a fresh 500 and stores "Tutorial" = 1, so
// later visits load the normal studio.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "game/shell/TutorialStep.h"

namespace engine::ui {
class Text;
}

namespace game {

class TutorialManager : public engine::Component, public engine::SingleInstance<TutorialManager> {
 public:
  static constexpr int kStepCount = 8;

  using InteractionCallback = engine::Event<>;
  static inline engine::RunValue<InteractionCallback> OnPlayerInteracted{InteractionCallback{}};

  // Step flags, in step order; they last the whole run.
  static inline engine::RunValue<bool> isMoveAround{false}, isBuildingBuilt{false}, isWriterHired{false},
      isDirectorHired{false}, isActorHired{false}, isProductionHired{false}, isMovieCreated{false},
      isMoviePublished{false};

  bool isMoveAroundDone = false, isBuildingBuiltDone = false, isWriterHiredDone = false,
       isDirectorHiredDone = false, isActorHiredDone = false, isProductionHiredDone = false,
       isMovieCreatedDone = false, isMoviePublishedDone = false;

  engine::Ref<engine::SceneObject> onCompletePanel;
  engine::Ref<engine::SceneObject> sidePanel;
  engine::Ref<engine::ui::Text> objectiveTextUI;
  // "TUTORIAL  3 / 8" on the side panel; optional.
  engine::Ref<engine::ui::Text> progressTextUI;
  std::vector<TutorialStep> tutorialSteps;
  int currentStepIndex = 0;
  int currentIndexForArrow = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void StartStep(int index);
  void OnObjectInteracted();
  void CheckForTutorialCompleted();
  void SetArrow(int index);
  void PlayerInteracted();
  void ResetTutorial();
  void LoadTheScene(const std::string& name);

  static engine::RunValue<bool>& StepFlag(int index);
  bool& StepDone(int index);
  bool isCompleted() const { return currentStepIndex >= static_cast<int>(tutorialSteps.size()); }

 private:
  void HideAllArrows();
  const std::string& TextOf(const TutorialStep& step) const;

  int touchWatch_ = 0;
  bool shownTouchTexts_ = false;
};

}  // namespace game
