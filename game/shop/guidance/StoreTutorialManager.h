#pragma once
// The shop tutorial: fourteen steps through the whole trade, each completed by
// a class-wide flag that the shop's components set when the player does the
// step's action (only while Instance exists). Runs on the first visits to the
// shop until it has once been completed ("ShopTutorial" in the store), and
// stays alive across scene loads once started.
//
//   if (StoreTutorialManager::Instance) StoreTutorialManager::isTakeBox = true;
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/shell/ModeTutorial.h"

namespace game {

class StoreTutorialManager : public ModeTutorial<StoreTutorialManager> {
 public:
  static constexpr int kStepCount = 14;
  static constexpr const char* kStartedKey = "ShopTutorialStarted";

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

  // The card that holds the label; shown only while a tutorial runs.
  engine::Ref<engine::SceneObject> objectivePanel;

  void OnCreate() override;

  // A completed tutorial never runs again, also not after a restart in the
  // same run.
  void ResetTutorial() override;

  // The flag and marker of step i (0..13).
  static engine::RunValue<bool>& StepFlag(int index);
  bool& StepDone(int index) override;

 protected:
  void StoreCompletion() override;
  void OnStepShown() override { Show(objectivePanel, true); }

 private:
  // A later shop scene's tutorial hands its label, panels and arrows to the
  // running one before it removes itself.
  void AdoptScene(const StoreTutorialManager& fresh);
};

}  // namespace game
