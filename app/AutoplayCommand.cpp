#include "app/AutoplayCommand.h"

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <ostream>

#include "app/CommandNumbers.h"
#include "app/scenario/Bot.h"
#include "app/scenario/WindowView.h"
#include "scenes/SceneRegistry.h"

namespace app {

void AddAutoplayCommand(CLI::App& cli, AutoplayRequest& r) {
  r.command = cli.add_subcommand("autoplay", "Let a bot play the game and report how it went");
  r.command->add_option("MODE", r.mode, "What to play: shop")->required()->check(CLI::IsMember({"shop"}));
  r.command->add_option("--minutes", r.minutes, "Game minutes to play, 0.01 to 1440 (default 10)")
      ->type_name("M");
  r.command->add_flag("--window", r.window, "Show the bot's game in the window");
  r.command->add_option("--report", r.report, "Write the figures as JSON to this file");
  r.command->add_flag("--verbose", r.verbose, "Print each thing the bot does");
  r.command->fallthrough();
}

bool AutoplayChosen(const AutoplayRequest& r) {
  return r.command && r.command->parsed();
}

int RunAutoplay(const AutoplayRequest& r, std::ostream& out, std::ostream& err) {
  std::string error;
  auto minutes = ReadNumber("--minutes", r.minutes, 0.01, 24.0 * 60.0, error);
  if (!minutes) {
    err << "packs-pictures: " << error << ".\n";
    return 2;
  }
  scenes::RegisterAll();
  std::unique_ptr<scenario::FrameView> view;
  if (!scenario::OpenWindowIfAsked(r.window, view, err)) return 1;
  // Found out before the bot plays, not after.
  std::ofstream file;
  if (!r.report.empty()) {
    file.open(r.report, std::ios::binary);
    if (!file) {
      err << fmt::format("packs-pictures: the report \"{}\" cannot be written\n", r.report);
      return 1;
    }
  }
  scenario::BotOptions options;
  options.minutes = *minutes;
  options.seed = r.seed;
  options.dataDir = r.dataDir;
  options.view = view.get();
  const scenario::BotReport report = scenario::PlayShop(options, out, r.verbose);
  out << fmt::format(
      "autoplay shop: {:.1f} game minutes, {} served, revenue ${:.2f}, cash ${:.2f} -> ${:.2f}, {} packs "
      "opened, "
      "{} errors, {} warnings, {:.1f} s wall time ({:.0f}x)\n",
      report.minutes, report.served, report.revenue, report.cashStart, report.cashEnd, report.packsOpened,
      report.errors, report.warnings, report.wallSeconds, report.ratio);
  for (const std::string& line : report.errorLines) out << "error: " << line << "\n";
  if (!report.stoppedBy.empty()) out << "stopped: " << report.stoppedBy << "\n";
  if (!r.report.empty()) {
    if (!(file << scenario::ReportToJson(report).dump(2) << "\n" << std::flush)) {
      err << fmt::format("packs-pictures: the report \"{}\" could not be written\n", r.report);
      return 1;
    }
  }
  return 0;
}

}  // namespace app
