#include "game/shell/TopBar.h"

#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/AdsManager.h"
#include "game/shell/PlayerPrefManager.h"

namespace game {

// A reward lands after the ad has been watched; show it when it does.
void TopBar::OnStart() {
  AdsManager::ListenForCashChange(*this, [this] { UpdatePlayerCash(); });
}

void TopBar::UpdatePlayerCash() {
  if (playerCashText) playerCashText->text = engine::ui::Format0_hash_hash(PlayerPrefManager::GetCash());
}

}  // namespace game
