/*
 * Writes the player's cash into its text whenever it is enabled, and again when the cash change it
 * starts listening for in OnStart arrives. It claims the single instance on creation and gives it
 * up on destruction.
 */
#pragma once
// The menu's cash display.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

namespace engine::ui {
class Text;
}

namespace game {

class TopBar : public engine::Component, public engine::SingleInstance<TopBar> {
 public:
  engine::Ref<engine::ui::Text> playerCashText;

  void OnCreate() override { ClaimInstance(this, engine::Duplicate::RemoveComponent); }
  void OnDestroy() override { ReleaseInstance(this); }
  void OnEnable() override { UpdatePlayerCash(); }
  void OnStart() override;

  void UpdatePlayerCash();
};

}  // namespace game
