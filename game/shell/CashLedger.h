#pragma once
// The one door through which the player's cash changes. Each change is
// written to the store at once, recorded with its reason, and raised as a
// CashChanged event that the cash labels listen to.
//
//   CashLedger::Add(bill, CashReason::Sale);
//   CashLedger::Take(total, CashReason::Order);        // no lower bound: test first
//   CashLedger::Set(Money::WholeDollars(500), CashReason::TutorialReset);
//   CashLedger::cashChanged.Listen(*this, [this](const CashChanged& e) { Show(e.after); });
//
// The balance is read from the store every time (never cached), so a value
// written from outside the game (`prefs set`) is what the next change starts from.
#include <cstdint>
#include <vector>

#include "engine/core/RunState.h"
#include "engine/core/Signal.h"
#include "game/shared/Money.h"

namespace game {

enum class CashReason {
  Order,          // stock ordered on the laptop
  Sale,           // a customer's bill, credited when the last item is bagged
  AdReward,       // the coins of a rewarded ad
  TutorialReset,  // a tutorial setting the cash to its starting amount
  MenuAdjust,     // the order menu's add- and subtract-money controls
  BoxOffice,      // a movie's takings
};

const char* CashReasonName(CashReason reason);

struct CashChanged {
  Money before;
  Money after;
  CashReason reason;
  Money delta() const { return after - before; }
};

// One recorded change; `sequence` counts every change of the run from 1.
struct LedgerEntry {
  int64_t sequence = 0;
  CashReason reason = CashReason::Sale;
  Money amount;   // what the change added (negative: took)
  Money balance;  // the cash after it
};

class CashLedger {
 public:
  static Money Balance();
  static void Add(Money amount, CashReason reason);
  static void Take(Money amount, CashReason reason);
  static void Set(Money balance, CashReason reason);

  // Raised after every change, once the store holds the new balance.
  static inline engine::Signal<const CashChanged&> cashChanged;

  // The changes of this run, oldest first; the oldest go past kKeptEntries.
  static const std::vector<LedgerEntry>& Entries() { return entries.get(); }
  static constexpr size_t kKeptEntries = 1000;

 private:
  static void Record(Money before, Money after, CashReason reason);
  static inline engine::RunValue<std::vector<LedgerEntry>> entries{{}};
  static inline engine::RunValue<int64_t> sequence{0};
};

}  // namespace game
