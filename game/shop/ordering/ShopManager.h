#pragma once
// The shop door: opens and closes the shop (the door, or the O key) and turns
// the sign plate to show which. A turning plate ignores further requests.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "game/shop/floor/IInteractable.h"

namespace game {

class CustomerSpawner;

class ShopManager : public engine::Component,
                    public IInteractable,
                    public engine::SingleInstance<ShopManager> {
 public:
  static constexpr float kTurnSeconds = 0.5f;
  static constexpr float kOpenYaw = 0.0f;
  static constexpr float kClosedYaw = 180.0f;

  // The scene's spawner; the running one when the scene sets none.
  engine::Ref<CustomerSpawner> customerSpawner;
  engine::Ref<engine::SceneObject> plateObject;
  float forwardDistance = 0;
  // Lasts the whole run: the next load of the shop finds it as it was left.
  static inline engine::RunValue<bool> isShopOpen{false};
  bool isAnimating = false;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void Interact() override { ToggleShopState(); }
  void ToggleShopState();
  void OpenShop();
  void CloseShop();
  void UpdatePlateRotation();
  void UpdatePlateRotationWithTween();

 private:
  bool toggling_ = false;  // the player's turn of the sign, told to the model
};

}  // namespace game
