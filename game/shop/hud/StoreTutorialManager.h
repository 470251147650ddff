#pragma once
// The shop tutorial: fourteen steps through the whole trade, each completed by
// a class-wide flag that the shop's components set when the player does the
// step's action (only while Instance exists). Runs on the first visits to the
// shop until it has once been completed ("ShopTutorial" in the store), and
// stays alive across scene loads once started.
//
//   if (StoreTutorialManager::Instance) StoreTutorialManager::isTakeBox = true;
#include <array>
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

class StoreTutorialManager : public engine::Component, public engine::SingleInstance<StoreTutorialManager> {
 public:
  static constexpr int kStepCount = 14;

  using InteractionCallback = engine::Event<>;
  static inline engine::RunValue<InteractionCallback> OnPlayerInteracted{InteractionCallback{}};

  // Step flags, in step order.
  static inline engine::RunValue<bool> isLookAround{false}, isMoveAround{false}, isTakeBox{false},
      isPlaceProduct{false}, isBoxDrop{false}, isSetPriceOnRack{false}, isPickCardFromRack{false},
      isOpenDeck{false}, isSetCardOnTable{false}, isSetTableCardPrice{false}, isShopOpen{false},
      isEnterCheckout{false}, isPerformCheckouts{false}, isOrderPlaced{false};

  // Completion markers, one per flag.
  bool isLookAroundDone = false, isMoveAroundDone = false, isTakeBoxDone = false, isPlaceProductDone = false,
       isBoxDropDone = false, isSetPriceOnRackDone = false, isPickCardFromRackDone = false,
       isOpenDeckDone = false, isSetCardOnTableDone = false, isSetTableCardPriceDone = false,
       isShopOpenDone = false, isEnterCheckoutDone = false, isPerformCheckoutsDone = false,
       isOrderPlacedDone = false;

  // Customers served while the tutorial exists.
  static inline engine::RunValue<int> TotalCustomerServed{0};

  engine::Ref<engine::SceneObject> onCompletePanel;
  engine::Ref<engine::ui::Text> objectiveTextUI;
  std::vector<TutorialStep> tutorialSteps;
  int currentStepIndex = 0;
  int currentIndexForArrow = 0;
  // The card that holds the label; shown only while a tutorial runs.
  engine::Ref<engine::SceneObject> objectivePanel;
  // "TUTORIAL  3 / 14" above the label.
  engine::Ref<engine::ui::Text> progressTextUI;

  // True once a finger (not the mouse) has touched the screen in this run:
  // the steps then name the on-screen buttons instead of keys and mouse.
  static inline engine::RunValue<bool> isTouchPlayer{false};

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void StartStep(int index);
  void OnObjectInteracted();
  void CheckTutorialSteps();
  void SetArrow(int index);
  void CheckForTutorialCompleted();
  void PlayerInteracted();
  void ResetTutorial();
  void LoadTheScene(const std::string& name);

  // The flag and marker of step i (0..13).
  static engine::RunValue<bool>& StepFlag(int index);
  bool& StepMarker(int index);
  bool isCompleted() const { return currentStepIndex >= static_cast<int>(tutorialSteps.size()); }

 private:
  // A later shop scene's tutorial hands its label, panels and arrows to the
  // running one before it removes itself.
  void AdoptScene(const StoreTutorialManager& fresh);
  void ShowStepArrow(int index);
  void HideAllArrows();
  const std::string& TextOf(const TutorialStep& step) const;
  void WatchForTouches();

  int pointerWatch_ = 0;
  bool shownTouchTexts_ = false;
};

}  // namespace game
