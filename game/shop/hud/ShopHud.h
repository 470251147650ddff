#pragma once
// The shop's heads-up display: cash, customers served, the action buttons
// offered for what the player looks at, and the switch between the gameplay
// controls and the full-screen panels.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"

namespace engine::ui {
class Text;
}

namespace game {

class PlayerInteraction;
class ItemInfoManager;
class Item;
class PriceTag;
class LoadingManager;

class ShopHud : public engine::Component, public engine::SingleInstance<ShopHud> {
 public:
  using Obj = engine::Ref<engine::SceneObject>;
  Obj gameplayUICanvas;
  Obj cardCollectionDisplay;
  Obj joystickButton;
  Obj moveDrag;
  Obj PickAndPlace;
  engine::Ref<engine::ui::Text> pickAndPlaceText;
  Obj throwButton, putBackButton, pickDeckButton, exitButton, jumpButton, runButton, openDeckButton,
      placeCardButton;
  Obj interactButton;
  engine::Ref<engine::ui::Text> interactButtonText;
  Obj calculator;
  Obj cashSystem;
  engine::Ref<ItemInfoManager> itemInfoManager;
  engine::Ref<PlayerInteraction> playerInteraction;
  Obj counterManager;
  Obj playerCashPanel;
  engine::Ref<engine::ui::Text> playerCashText;
  Obj customerCounter;
  engine::Ref<engine::ui::Text> customerServedText;
  engine::Ref<LoadingManager> loadingMenu;
  // A short line that tells the player why something did not happen.
  Obj noticePanel;
  engine::Ref<engine::ui::Text> noticeText;
  static constexpr float kNoticeSeconds = 3.5f;
  // How many items are left in the box in hand (the inner rows sit below its rim).
  Obj heldCountPanel;
  engine::Ref<engine::ui::Text> heldCountText;
  // Whether the shop is open, whoever opened or closed it.
  Obj shopStatePanel;
  engine::Ref<engine::ui::Text> shopStateText;
  glm::vec4 openColor{0.25f, 0.72f, 0.40f, 1};
  glm::vec4 closedColor{0.86f, 0.30f, 0.28f, 1};

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void SetPlayerCash();
  void UpdateCustomerServedCounter();
  void ShowCustomerCounter(bool show);
  void SetGameplayUICanvas(bool show);
  void SetPickAndPlaceButton(bool show);
  void SetPutBackButton(bool show);
  void SetThrowButton(bool show);
  void SetJotStickButton(bool show);
  void SetExitButton(bool show);
  void SetRunButton(bool show);
  void SetPickDeckButton(bool show);
  void SetOpenDeckButton(bool show);
  void SetPlaceCardOnTableButton(bool show);
  void SetInteractButton(bool show, const std::string& text);
  void SetCardCollectionDisplay(bool show);
  void SetCalculatorCanvas(bool show);
  void SetCashSystemCanvas(bool show);
  void SetitemInfoManager(bool show);
  void SelectItem(Item& item, PriceTag& priceTag);
  // Shows the line for a few seconds; a newer line replaces it.
  void ShowNotice(const std::string& text);
  // Shows the line until the shop is open again; passing notices show over it meanwhile.
  void ShowNoticeUntilShopOpens(const std::string& text);

 private:
  // What the HUD shows of the floor, the player and the price tags.
  void ListenToTheFloor();
  void ShowHeldCount();
  void ShowShopState();

  int noticeCount_ = 0;
  std::string untilOpenNotice_;
};

}  // namespace game
