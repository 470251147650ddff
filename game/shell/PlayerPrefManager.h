#pragma once
// The only door to the stored progress: cash, the two tutorial flags, the card
// collection and the served-customer count. Every write is flushed at once;
// cash is read from the store on every change, never cached.
#include <string>
#include <vector>

#include "engine/core/RunState.h"
#include "game/catalogue/CardData.h"
#include "game/shared/Money.h"

namespace game {

class PlayerPrefManager {
 public:
  static inline const std::string CashKey = "PlayerCash";
  static inline const std::string ServedCustomerKey = "ServedCustomer";
  static inline const std::string TutorialKey = "Tutorial";
  static inline const std::string SnopTutorialKey = "ShopTutorial";
  static inline const std::string PurchasedCardsKey = "PurchasedCards";
  static inline const std::string RecordingCountKey = "RecordingCount";

  // The stored cash. A cash stored as a float by an older game reads as its
  // nearest cent. Changes go through CashLedger, which records why.
  static Money GetCash();

  static void SetIsTutorialPlayed(int isTutorialPlayed);
  static int GetIsTutorialPlayed();
  static void SetIsShopTutorialPlayed(int isShopTutorialPlayed);
  static int GetIsShopTutorialPlayed();

  static void SavePurchasedCards();
  static void AddPurchasedCard(const CardRef& card);
  static void RemovePurchasedCard(const CardRef& card);
  // The collection as loaded in this run (read from the store once).
  static const std::vector<CardRef>& GetPurchasedCards();

  static void SetServedCustomer(float amount);
  static float GetServedCustomer();

  // The number of the last movie saved; never lowered.
  static void SetRecordingCount(int count);
  static int GetRecordingCount();

  // The collection as JSON {"cards":[{"id":...},...]}, and back. Elements whose
  // id the catalogue does not hold are left out of the list with a warning and
  // handed back as they were written (`unread`), so that a save carries them on
  // unchanged and a later catalogue that knows them shows them again; text that
  // is not valid JSON reads as an empty list with a warning.
  static std::string EncodeCards(const std::vector<CardRef>& cards,
                                 const std::vector<std::string>& unread = {});
  static std::vector<CardRef> DecodeCards(const std::string& text,
                                          std::vector<std::string>* unread = nullptr);

 private:
  friend class CashLedger;
  // Kept as dollars in a double, so the sqlite3 shell shows 200000.13.
  static void StoreCash(Money amount);
  static void EnsureLoaded();
  // The collection in memory, filled from the store on first change in a run.
  static inline engine::RunValue<std::vector<CardRef>> purchasedCards{{}};
  static inline engine::RunValue<bool> purchasedCardsLoaded{false};
  // Stored entries this catalogue cannot read, kept for every later save.
  static inline engine::RunValue<std::vector<std::string>> unreadCards{{}};
};

}  // namespace game
