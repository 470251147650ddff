#include "game/shop/ordering/ShopManager.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "game/shell/PointerLock.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/model/ShopModel.h"

namespace game {
namespace {

CustomerSpawner* Spawner(const engine::Ref<CustomerSpawner>& set) {
  return set ? set.get() : CustomerSpawner::Instance;
}

glm::vec3 PlateAngles() {
  return {0, ShopManager::isShopOpen ? ShopManager::kOpenYaw : ShopManager::kClosedYaw, 0};
}

}  // namespace

void ShopManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void ShopManager::OnStart() {
  UpdatePlateRotation();
  // The open state outlives the scene; a new scene's spawner starts idle, so
  // an open shop sends it to work, and the sign and the customers agree.
  if (isShopOpen)
    if (CustomerSpawner* spawner = Spawner(customerSpawner)) spawner->StartSpawning();
}

void ShopManager::OnDestroy() {
  ReleaseInstance(this);
}

void ShopManager::OnUpdate() {
  // The keyboard itself, not the on-screen controls; nothing behind a panel or an ad.
  if (engine::Input::GetKeyDown(engine::Key::O) && !IsWorldCovered()) ToggleShopState();
}

void ShopManager::ToggleShopState() {
  if (isAnimating) return;
  toggling_ = true;
  if (isShopOpen)
    CloseShop();
  else
    OpenShop();
  toggling_ = false;
  UpdatePlateRotationWithTween();
}

void ShopManager::OpenShop() {
  ShopModel::Of(scene()).SetShopOpen(true, toggling_);
  isShopOpen = true;
  if (CustomerSpawner* spawner = Spawner(customerSpawner)) spawner->StartSpawning();
}

void ShopManager::CloseShop() {
  ShopModel::Of(scene()).SetShopOpen(false, toggling_);
  isShopOpen = false;
  if (CustomerSpawner* spawner = Spawner(customerSpawner)) spawner->StopSpawning();
}

void ShopManager::UpdatePlateRotation() {
  if (plateObject) plateObject->transform().SetLocalEulerAngles(PlateAngles());
}

void ShopManager::UpdatePlateRotationWithTween() {
  if (!plateObject) return;
  isAnimating = true;
  engine::Ref<ShopManager> self = *this;
  // The spawner may have asked for the same turn a moment ago.
  engine::Tweens::Kill(plateObject->transform());
  engine::Tweens::LocalTurn(plateObject->transform(), PlateAngles(), kTurnSeconds)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self] {
        if (self) self->isAnimating = false;
      });
}

}  // namespace game
