#pragma once
// The game's one door to usage analytics: each notable action sends one fixed
// event, with integer parameters where it has any. Lives from the first scene
// for the whole run; a later duplicate removes its own object.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace game {

class GameAnalytics : public engine::Component, public engine::SingleInstance<GameAnalytics> {
 public:
  void OnCreate() override;
  void OnDestroy() override;

  void LogPlayEvent();
  // 0 card shop, 1 movie studio.
  void LogModeEvent(int mode);
  void LogDeckOpenEvent();
  void LogDeliveryBoxPickedEvent();
  void LogPickCardPackFromRackEvent();
  void LogBoxPlacedAtRackEvent();
  void LogOpenShopEvent();
  void LogCustomerServedEvent();
  void LogCardPlacedOnTableEvent();
  void LogPlayedOnTableEvent();
  void LogCustomerLeavedWithNoPurchasedEvent();
  void LogRewardContinueEvent();
  void CharacterSelected(int currentLevel);
  void LogRestartEvent(int currentLevel);
};

}  // namespace game
