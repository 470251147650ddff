#include "game/shell/TopBar.h"

#include "engine/ui/Text.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"

namespace game {

// A reward lands after the ad has been watched; show it when it does.
void TopBar::OnStart() {
  CashLedger::cashChanged.Listen(*this, [this](const CashChanged&) { UpdatePlayerCash(); });
}

void TopBar::UpdatePlayerCash() {
  if (playerCashText) playerCashText->text = PlayerPrefManager::GetCash().ToShort();
}

}  // namespace game
