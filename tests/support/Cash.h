#pragma once
// Cash as a test sets it up and compares it, in dollars.
#include "game/shared/Money.h"
#include "game/shell/CashLedger.h"

namespace testsupport {

inline game::Money Dollars(double dollars) {
  return game::Money::FromDollars(dollars);
}

// What a player's earlier runs left in the store.
inline void SetCash(double dollars) {
  game::CashLedger::Set(Dollars(dollars), game::CashReason::MenuAdjust);
}

}  // namespace testsupport
