#pragma once
// packs-pictures run FILE... [--window] [--report FILE]
// Plays scenario scripts (app/scenario/Runner.h) and prints each one's result
// and a closing "N passed, N failed"; exit 1 when any failed.
#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct RunRequest {
  CLI::App* command = nullptr;
  std::vector<std::string> files;
  bool window = false;
  std::string report;
};

void AddRunCommand(CLI::App& cli, RunRequest& request);
bool RunChosen(const RunRequest& request);
// 0 all passed, 1 any failed (or the report could not be written), 2 misuse.
int RunScenarios(const RunRequest& request, std::ostream& out, std::ostream& err);

}  // namespace app
