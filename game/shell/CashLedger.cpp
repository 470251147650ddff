#include "game/shell/CashLedger.h"

#include <algorithm>

#include "game/shell/PlayerPrefManager.h"

namespace game {

const char* CashReasonName(CashReason reason) {
  switch (reason) {
    case CashReason::Order:
      return "order";
    case CashReason::Sale:
      return "sale";
    case CashReason::AdReward:
      return "ad reward";
    case CashReason::TutorialReset:
      return "tutorial reset";
    case CashReason::MenuAdjust:
      return "menu adjust";
    case CashReason::BoxOffice:
      return "box office";
  }
  return "?";
}

Money CashLedger::Balance() {
  return PlayerPrefManager::GetCash();
}

void CashLedger::Add(Money amount, CashReason reason) {
  const Money before = Balance();
  Money after = before + amount;
  after = Money::Cents(std::clamp(after.cents(), -Money::kLimit, Money::kLimit));
  Record(before, after, reason);
}

void CashLedger::Take(Money amount, CashReason reason) {
  Add(-amount, reason);
}

void CashLedger::Set(Money balance, CashReason reason) {
  Record(Balance(), balance, reason);
}

void CashLedger::Record(Money before, Money after, CashReason reason) {
  PlayerPrefManager::StoreCash(after);
  auto& list = entries.get();
  if (list.size() >= kKeptEntries) list.erase(list.begin(), list.begin() + (list.size() - kKeptEntries + 1));
  list.push_back({++sequence.get(), reason, after - before, after});
  cashChanged.Raise(CashChanged{before, after, reason});
}

}  // namespace game
