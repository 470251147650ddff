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
//
// Every change is also kept: a row of the store's cash ledger, written in the
// same transaction as the cash (and, while a mode keeps its world, as what the
// change paid for), so that the cash is always the sum of the kept changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RunState.h"
#include "engine/core/Signal.h"
#include "engine/services/KeyValueStore.h"
#include "game/shared/Money.h"

namespace game {

enum class CashReason {
  Order,          // stock ordered on the laptop
  Sale,           // a customer's bill, credited when the last item is bagged
  AdReward,       // the coins of a rewarded ad
  TutorialReset,  // a tutorial setting the cash to its starting amount
  MenuAdjust,     // the order menu's add- and subtract-money controls
  BoxOffice,      // a movie's takings
  CarriedOver,    // the cash an older store held, opening its ledger
  SetByHand,      // `prefs set PlayerCash`, from the command line or a script
};

const char* CashReasonName(CashReason reason);
// The reason of a name CashReasonName gives; false for any other text.
bool CashReasonFromName(const std::string& name, CashReason& reason);

struct CashChanged {
  Money before;
  Money after;
  CashReason reason;
  Money delta() const { return after - before; }
};

// One recorded change; `sequence` counts the kept ledger's changes from 1.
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

  // The sequence of the kept ledger's last change (0 while it has none).
  static int64_t LastSequence();
  // Sets the cash of a store opened by hand (the prefs command), with its change kept.
  static void SetIn(engine::KeyValueStore& store, Money balance, CashReason reason);

 private:
  static int64_t LastSequenceIn(engine::KeyValueStore& store);
  static void Record(engine::KeyValueStore& store, Money before, Money after, CashReason reason);
  static inline engine::RunValue<std::vector<LedgerEntry>> entries{{}};
};

// The ledger as the store keeps it, oldest first; false with the reason when
// a row cannot be read.
bool ReadKeptLedger(engine::KeyValueStore& store, std::vector<LedgerEntry>& entries, std::string& error);
// The proof that the kept cash is what its changes add up to: the cash is the
// sum of the ledger's amounts (a new player starts from nothing), each row's
// balance is the one before plus its amount, and the sequences run from 1
// without a gap. Empty when all holds; else what does not.
std::vector<std::string> CheckKeptLedger(engine::KeyValueStore& store);

}  // namespace game
