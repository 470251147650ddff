#pragma once
// packs-pictures cards generate [--count N | --mix C,R,E,L] [--seed S]
// Prints new random card records as JSON, in the form the card catalogue
// reads ({"cards":[...]}). The same seed gives the same records.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace app {

struct CardsRequest {
  CLI::App* command = nullptr;
  CLI::App* generate = nullptr;
  std::string count = "40";
  uint32_t seed = 1;
  // "16,12,8,4": draw until there are this many cards of each rarity, with
  // no name twice.
  std::string mix;
};

void AddCardsCommand(CLI::App& cli, CardsRequest& request);
bool CardsChosen(const CardsRequest& request);
// 0 done, 2 misuse.
int RunCardsCommand(const CardsRequest& request, std::ostream& out, std::ostream& err);

}  // namespace app
