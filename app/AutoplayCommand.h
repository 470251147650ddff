#pragma once
// packs-pictures autoplay shop [--minutes M] | studio [--cycles N] [--window [--size WxH]] [--report FILE]
// [--seed N] [--data-dir DIR [--continue]] [--verbose]
// A bot plays a mode (app/scenario/Bot.h, one strategy a mode) and prints
// what it did; the studio's game time is bounded by --minutes, 30 a cycle by default;
// --report writes the same figures as JSON.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/App.h"

namespace app {

struct AutoplayRequest {
  CLI::App* command = nullptr;
  std::string mode;
  std::string minutes = "10";
  std::string cycles = "1";
  bool window = false;
  WindowSize size;  // from the program's --size
  bool verbose = false;
  std::string report;
  bool continuing = false;  // --continue: go on with the world kept in --data-dir
  // From the program's --seed and --data-dir.
  unsigned seed = 7;
  std::filesystem::path dataDir;
};

void AddAutoplayCommand(CLI::App& cli, AutoplayRequest& request);
bool AutoplayChosen(const AutoplayRequest& request);
// 0 played (the report says how well), 1 it could not play or write the report, 2 misuse.
int RunAutoplay(const AutoplayRequest& request, std::ostream& out, std::ostream& err);

}  // namespace app
