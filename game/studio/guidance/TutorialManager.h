#pragma once
// The studio tutorial: eight steps from the first building to the first movie
// watched. Each step completes when its class-wide flag is raised by the part
// of the studio that does the step's action (only while Instance exists):
//
//   if (TutorialManager::Instance) TutorialManager::isWriterHired = true;
//
// After the last step it grants a fresh 500 and stores "Tutorial" = 1, so
// later visits load the normal studio.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/shell/ModeTutorial.h"

namespace game {

class TutorialManager : public ModeTutorial<TutorialManager> {
 public:
  static constexpr int kStepCount = 8;
  static constexpr const char* kStartedKey = "TutorialStarted";

  // Step flags, in step order; they last the whole run.
  static inline engine::RunValue<bool> isMoveAround{false}, isBuildingBuilt{false}, isWriterHired{false},
      isDirectorHired{false}, isActorHired{false}, isProductionHired{false}, isMovieCreated{false},
      isMoviePublished{false};

  bool isMoveAroundDone = false, isBuildingBuiltDone = false, isWriterHiredDone = false,
       isDirectorHiredDone = false, isActorHiredDone = false, isProductionHiredDone = false,
       isMovieCreatedDone = false, isMoviePublishedDone = false;

  // Holds the instruction; put away once the last step is done.
  engine::Ref<engine::SceneObject> sidePanel;

  void OnCreate() override;

  static engine::RunValue<bool>& StepFlag(int index);
  bool& StepDone(int index) override;

 protected:
  void StoreCompletion() override;
  void OnLastStepDone() override { Show(sidePanel, false); }
  // The end panel stands alone: a hire panel the next cycle brings waits.
  void OnCompletePanelShown() override;
};

}  // namespace game
