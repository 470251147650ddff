#pragma once
// packs-pictures run FILE... [--window [--size WxH]] [--report FILE] [--data-dir DIR] [--seed N] [--ads ...]
// Plays scenario scripts (app/scenario/Runner.h) and prints each one's result
// and a closing "N passed, N failed"; exit 1 when any failed.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/App.h"

namespace app {

struct RunRequest {
  CLI::App* command = nullptr;
  std::vector<std::string> files;
  bool window = false;
  WindowSize size;  // from the program's --size
  std::string report;
  // From the program's --data-dir and --seed: each script's own "data" and "seed" come first.
  std::filesystem::path dataDir;
  uint32_t seed = 7;
};

void AddRunCommand(CLI::App& cli, RunRequest& request);
bool RunChosen(const RunRequest& request);
// 0 all passed, 1 any failed (or the report could not be written), 2 misuse.
int RunScenarios(const RunRequest& request, std::ostream& out, std::ostream& err);

}  // namespace app
