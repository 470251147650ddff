#pragma once
// A bot that runs the card shop the way a good player would, through the
// player's own input only: keys, taps on what it sees, UI clicks by path.
// It decides from the state dump and the texts on screen, never by calling
// the game's components.
//
//   orders stock it can afford on the laptop, stocks shelves from delivery
//   boxes, prices each kind a little above cost, opens the shop, serves the
//   queue at the counter (card keypad and cash register), closes the ads,
//   and opens packs and lays their cards out on the display tables.
//
// It starts past the first visit's tutorial ("ShopTutorial" = 1) with the
// 500 the tutorial gives a new player.
#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/scenario/Runner.h"

namespace app::scenario {

struct BotOptions {
  double minutes = 10;  // game minutes to play
  uint32_t seed = 7;
  float startCash = 500;
  std::filesystem::path dataDir;  // empty: a fresh temporary folder
  FrameView* view = nullptr;      // the window, or none (headless)
};

struct BotReport {
  double minutes = 0;  // game minutes played
  int served = 0;
  double revenue = 0;  // cash taken from sales
  double spent = 0;    // cash paid for stock
  double cashStart = 0;
  double cashEnd = 0;
  int packsOpened = 0;
  int cardsLaid = 0;
  int ordersPlaced = 0;
  int errors = 0;
  int warnings = 0;
  std::vector<std::string> errorLines;  // the first few of each
  std::vector<std::string> warningLines;
  std::string stoppedBy;  // empty when it played to the end
  long long frames = 0;
  double wallSeconds = 0;
  double ratio = 0;  // simulated seconds per wall second
};

// Plays one session; notes on what it does go to `out` when `verbose`.
BotReport PlayShop(const BotOptions& options, std::ostream& out, bool verbose = false);

nlohmann::ordered_json ReportToJson(const BotReport& report);

}  // namespace app::scenario
