#pragma once
// The bot's strategy for the card shop:
//
//   orders stock it can afford on the laptop, stocks shelves from delivery
//   boxes, prices each kind a little above cost, opens the shop, serves the
//   queue at the counter (card keypad and cash register), closes the ads,
//   and opens packs and lays their cards out on the display tables.
//
// It starts past the first visit's tutorial ("ShopTutorial" = 1) with the
// 500 the tutorial gives a new player, and plays all the minutes it is given.
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/scenario/Bot.h"

namespace app::scenario {

struct BotReport : BotRun {
  double minutes = 0;  // game minutes played
  int served = 0;
  double revenue = 0;  // cash taken from sales
  double spent = 0;    // cash paid for stock
  double cashStart = 0;
  double cashEnd = 0;
  int packsOpened = 0;
  int cardsLaid = 0;
  int ordersPlaced = 0;
  // What it found on starting: a kept shop, its boxes and shelved items, the cash.
  nlohmann::ordered_json found;
  // When the queue stalled: every customer's place and state at that moment.
  nlohmann::ordered_json stalledCustomers;
};

// Plays one session; notes on what it does go to `out` when `verbose`.
BotReport PlayShop(const BotOptions& options, std::ostream& out, bool verbose = false);

nlohmann::ordered_json ReportToJson(const BotReport& report);

// `autoplay shop`: plays options.minutes and sums them up.
BotResult AutoplayShop(const BotOptions& options, std::ostream& out, bool verbose);

}  // namespace app::scenario
