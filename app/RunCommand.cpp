/*
 * Plays scenario scripts one after another, prints each result and the totals, and can write them
 * all as JSON. AddRunCommand binds the script files, --window and --report to a RunRequest; the
 * window size, data folder and seed are not bound here, so the caller sets them before
 * RunScenarios. The scenes are registered and the window, if asked for, is opened once, and every
 * script then plays in that same window.
 */
#include "app/RunCommand.h"

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/scenario/Runner.h"
#include "app/scenario/WindowView.h"
#include "scenes/SceneRegistry.h"

namespace app {

void AddRunCommand(CLI::App& cli, RunRequest& r) {
  r.command = cli.add_subcommand("run", "Play scenario scripts and check what they expect");
  r.command->add_option("FILE", r.files, "Scenario scripts (.scn)")->required();
  r.command->add_flag("--window", r.window, "Show the scenarios in the game window");
  r.command->add_option("--report", r.report, "Write the results as JSON to this file");
  r.command->fallthrough();
  r.command->footer(scenario::ScriptHelp());
}

bool RunChosen(const RunRequest& r) {
  return r.command && r.command->parsed();
}

int RunScenarios(const RunRequest& r, std::ostream& out, std::ostream& err) {
  scenes::RegisterAll();
  std::unique_ptr<scenario::FrameView> view;
  if (!scenario::OpenWindowIfAsked(r.window, r.size.width, r.size.height, view, err)) return 1;
  int passed = 0, failed = 0;
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  for (const std::string& file : r.files) {
    scenario::ScenarioResult result = scenario::RunScenario(file, out, view.get(), {r.seed, r.dataDir});
    // Flushed so that a result is on screen before the next script, which may run long, begins. A
    // failed script does not stop those after it.
    out << scenario::DescribeResult(result) << "\n" << std::flush;
    (result.passed ? passed : failed)++;
    results.push_back({{"file", result.file},
                       {"passed", result.passed},
                       {"line", result.line},
                       {"command", result.command},
                       {"message", result.message},
                       {"commands", result.commands},
                       {"frames", result.frames},
                       {"gameSeconds", result.gameSeconds},
                       {"wallSeconds", result.wallSeconds}});
  }
  out << fmt::format("{} passed, {} failed\n", passed, failed);
  if (!r.report.empty()) {
    nlohmann::ordered_json report = {{"passed", passed}, {"failed", failed}, {"scenarios", results}};
    std::ofstream file(r.report, std::ios::binary);
    // A file that did not open fails this write too, so one test covers both. The exit code is
    // then 1 even when every scenario passed.
    if (!(file << report.dump(2) << "\n")) {
      err << fmt::format("packs-pictures: the report \"{}\" could not be written\n", r.report);
      return 1;
    }
  }
  return failed > 0 ? 1 : 0;
}

}  // namespace app
