/*
 * Turns each change of the player's cash into one stored ledger row, and checks the stored rows
 * against the cash. Add, Take, Set and SetIn all end in Record, which writes the cash and its row,
 * then updates the cached sequence and this run's entries, and raises cashChanged last.
 * ReadKeptLedger turns stored rows back into entries, and CheckKeptLedger replays them.
 */
#include "game/shell/CashLedger.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "game/shell/PlayerPrefManager.h"

namespace game {

namespace {

// Record fills its row in this order and ReadKeptLedger reads it by index, so the three must
// change together.
const std::vector<std::string> kLedgerColumns{"sequence", "at", "reason", "cents", "balance_cents"};

// A reason left out here is still written, but ReadKeptLedger then rejects its row.
constexpr CashReason kReasons[] = {CashReason::Order,         CashReason::Sale,       CashReason::AdReward,
                                   CashReason::TutorialReset, CashReason::MenuAdjust, CashReason::BoxOffice,
                                   CashReason::CarriedOver,   CashReason::SetByHand};

// The kept ledger's last sequence, counted once for the store it was counted in.
struct Counted {
  std::string file;
  // -1 means not counted yet; 0 is a real count, that of an empty ledger.
  int64_t last = -1;
};

Counted& Kept() {
  static engine::RunValue<Counted> counted{Counted{}};
  return counted.get();
}

}  // namespace

// These texts are what the ledger rows store, so renaming one makes rows already kept under the
// old name unreadable.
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
    case CashReason::CarriedOver:
      return "carried over";
    case CashReason::SetByHand:
      return "set by hand";
  }
  return "?";
}

bool CashReasonFromName(const std::string& name, CashReason& reason) {
  for (CashReason r : kReasons)
    if (name == CashReasonName(r)) {
      reason = r;
      return true;
    }
  return false;
}

Money CashLedger::Balance() {
  return PlayerPrefManager::GetCash();
}

void CashLedger::Add(Money amount, CashReason reason) {
  const Money before = Balance();
  Money after = before + amount;
  // Record derives the amount from the clamped balance: 500 cents added when 300 below the limit
  // is kept as 300, so the rows still add up to the cash.
  after = Money::Cents(std::clamp(after.cents(), -Money::kLimit, Money::kLimit));
  Record(engine::Store(), before, after, reason);
}

void CashLedger::Take(Money amount, CashReason reason) {
  Add(-amount, reason);
}

void CashLedger::Set(Money balance, CashReason reason) {
  Record(engine::Store(), Balance(), balance, reason);
}

void CashLedger::SetIn(engine::KeyValueStore& store, Money balance, CashReason reason) {
  // The old balance comes from the given store, which need not be the one Balance reads.
  Record(store, Money::FromDollars(store.GetDouble(PlayerPrefManager::CashKey, 0.0)), balance, reason);
}

int64_t CashLedger::LastSequence() {
  return LastSequenceIn(engine::Store());
}

int64_t CashLedger::LastSequenceIn(engine::KeyValueStore& store) {
  Counted& c = Kept();
  // A different file forces a new count, so going from one store to another never carries a
  // sequence across.
  if (c.last < 0 || c.file != store.file().string()) {
    c.file = store.file().string();
    // Sequences run from 1 without a gap, so the row count is the last sequence: 12 rows make the
    // next change 13.
    c.last = store.CountRows(engine::KeyValueStore::kLedgerTable);
  }
  return c.last;
}

void CashLedger::Record(engine::KeyValueStore& store, Money before, Money after, CashReason reason) {
  const int64_t sequence = LastSequenceIn(store) + 1;
  // The cash and its change reach the file together (with the world it paid
  // for, while a keeper defers the writes to its next save).
  store.SetDoubleWithRows(PlayerPrefManager::CashKey, after.Dollars(),
                          {engine::KeyValueStore::kLedgerTable,
                           kLedgerColumns,
                           {{sequence, engine::UtcTimestamp(), std::string(CashReasonName(reason)),
                             (after - before).cents(), after.cents()}}});
  Kept().last = sequence;
  auto& list = entries.get();
  // Makes room before the push: at 1000 entries one is dropped, and the push brings the list back
  // to 1000.
  if (list.size() >= kKeptEntries) list.erase(list.begin(), list.begin() + (list.size() - kKeptEntries + 1));
  list.push_back({sequence, reason, after - before, after});
  cashChanged.Raise(CashChanged{before, after, reason});
}

bool ReadKeptLedger(engine::KeyValueStore& store, std::vector<LedgerEntry>& entries, std::string& error) {
  entries.clear();
  std::vector<engine::StoreRow> rows;
  if (!store.ReadTable(engine::KeyValueStore::kLedgerTable, kLedgerColumns, rows, error)) return false;
  for (const engine::StoreRow& row : rows) {
    auto integer = [&](size_t i) { return i < row.size() ? std::get_if<int64_t>(&row[i]) : nullptr; };
    const std::string* name = row.size() > 2 ? std::get_if<std::string>(&row[2]) : nullptr;
    LedgerEntry e;
    if (!integer(0) || !integer(3) || !integer(4) || !name || !CashReasonFromName(*name, e.reason)) {
      // Each earlier row added one entry, so size plus one is this row's number, counted from 1.
      // Those entries stay in the list on failure.
      error = fmt::format("the ledger's row {} is not a change of the cash", entries.size() + 1);
      return false;
    }
    e.sequence = *integer(0);
    e.amount = Money::Cents(*integer(3));
    e.balance = Money::Cents(*integer(4));
    entries.push_back(e);
  }
  return true;
}

std::vector<std::string> CheckKeptLedger(engine::KeyValueStore& store) {
  std::vector<std::string> faults;
  std::vector<LedgerEntry> kept;
  std::string error;
  if (!ReadKeptLedger(store, kept, error)) return {"the cash ledger does not read: " + error};
  Money sum, balance;
  int64_t expected = 1;
  for (const LedgerEntry& e : kept) {
    if (e.sequence != expected)
      faults.push_back(fmt::format("the ledger's change {} comes where {} should", e.sequence, expected));
    // Goes on from the sequence found, so a gap is reported once: 1, 2, 5, 6 gives one fault, at
    // 5.
    expected = e.sequence + 1;
    sum += e.amount;
    if (e.balance != balance + e.amount)
      faults.push_back(fmt::format("the ledger's change {} leaves {} where {} + {} is {}", e.sequence,
                                   e.balance.ToF2(), balance.ToF2(), e.amount.ToF2(),
                                   (balance + e.amount).ToF2()));
    // Takes the row's own balance, so one wrong balance does not fault all the rows after it.
    balance = e.balance;
  }
  const Money cash = Money::FromDollars(store.GetDouble(PlayerPrefManager::CashKey, 0.0));
  if (cash != sum)
    faults.push_back(fmt::format("the cash is {}, but the ledger's {} changes add up to {}", cash.ToF2(),
                                 kept.size(), sum.ToF2()));
  return faults;
}

}  // namespace game
