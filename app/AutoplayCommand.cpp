/*
 * Declares the autoplay command and runs the bot it asks for. AddAutoplayCommand binds the options
 * to an AutoplayRequest, which parsing fills; RunAutoplay then checks the texts, opens the window
 * and the report file, and passes BotOptions to the strategy found in Modes. Everything that can
 * be refused is dealt with before the bot starts, since a game may take long. The bot's result
 * goes to the output stream, to the JSON report if one was asked for, and into the exit code.
 */
#include "app/AutoplayCommand.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <fstream>
#include <map>
#include <memory>
#include <ostream>

#include "app/CommandNumbers.h"
#include "app/scenario/ShopBot.h"
#include "app/scenario/StudioBot.h"
#include "app/scenario/WindowView.h"
#include "scenes/SceneRegistry.h"

namespace app {

namespace {

using PlayMode = scenario::BotResult (*)(const scenario::BotOptions&, std::ostream&, bool);

// Each mode's bot strategy, by the name `autoplay MODE` takes.
const std::map<std::string, PlayMode>& Modes() {
  // One table feeds the help text, the check on MODE and the lookup in RunAutoplay, so a mode
  // added here reaches all three. Being a std::map, it lists the names in alphabetical order.
  static const std::map<std::string, PlayMode> modes = {{"shop", scenario::AutoplayShop},
                                                        {"studio", scenario::AutoplayStudio}};
  return modes;
}

}  // namespace

void AddAutoplayCommand(CLI::App& cli, AutoplayRequest& r) {
  r.command = cli.add_subcommand("autoplay", "Let a bot play the game and report how it went");
  std::vector<std::string> names;
  for (auto& [name, play] : Modes()) names.push_back(name);
  r.command->add_option("MODE", r.mode, "What to play: " + fmt::format("{}", fmt::join(names, ", ")))
      ->required()
      ->check(CLI::IsMember(names));
  r.command->add_option("--minutes", r.minutes, "Game minutes to play, 0.01 to 1440 (default 10)")
      ->type_name("M");
  r.command->add_option("--cycles", r.cycles, "Studio: whole movie cycles to play, 1 to 100 (default 1)")
      ->type_name("N");
  r.command->add_flag("--window", r.window, "Show the bot's game in the window");
  r.command->add_option("--report", r.report, "Write the figures as JSON to this file");
  r.command->add_flag("--verbose", r.verbose, "Print each thing the bot does");
  r.command->add_flag("--continue", r.continuing,
                      "Go on with the shop or lot kept in --data-dir instead of starting it afresh");
  // Lets flags the command does not know, such as --seed or --data-dir, pass up to the program
  // when they follow the command's name.
  r.command->fallthrough();
}

bool AutoplayChosen(const AutoplayRequest& r) {
  return r.command && r.command->parsed();
}

int RunAutoplay(const AutoplayRequest& r, std::ostream& out, std::ostream& err) {
  std::string error;
  // The default "10" goes through the same reading as a given text, so minutes has a value from
  // here on.
  auto minutes = ReadNumber("--minutes", r.minutes, 0.01, 24.0 * 60.0, error);
  if (!minutes) {
    err << "packs-pictures: " << error << ".\n";
    return 2;
  }
  auto cycles = ReadWhole("--cycles", r.cycles, 1, 100, error);
  if (!cycles) {
    err << "packs-pictures: " << error << ".\n";
    return 2;
  }
  const bool minutesGiven = r.command && r.command->count("--minutes") > 0;
  // count tells a given --cycles from its default "1"; without that, each shop run would be
  // refused.
  if (r.mode != "studio" && r.command && r.command->count("--cycles") > 0) {
    err << "packs-pictures: --cycles is for autoplay studio; the shop plays --minutes.\n";
    return 2;
  }
  if (r.continuing && r.dataDir.empty()) {
    err << "packs-pictures: --continue goes on in a data folder; give it with --data-dir.\n";
    return 2;
  }
  scenes::RegisterAll();
  // Owned here and lent to the bot as a plain pointer, so it has to outlive the call that plays.
  // It is passed on as null if no view was made.
  std::unique_ptr<scenario::FrameView> view;
  if (!scenario::OpenWindowIfAsked(r.window, r.size.width, r.size.height, view, err)) return 1;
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
  // A studio run without --minutes gets 30 minutes a cycle: --cycles 3 gives 90. With --minutes 45
  // --cycles 3 the bound is 45.
  options.minutes = r.mode == "studio" && !minutesGiven ? 30.0 * static_cast<double>(*cycles) : *minutes;
  options.cycles = static_cast<int>(*cycles);
  options.seed = r.seed;
  options.dataDir = r.dataDir;
  options.continuing = r.continuing;
  options.view = view.get();
  // at throws for an unknown name; the IsMember check at parsing keeps such a mode from getting
  // this far by the command line.
  const scenario::BotResult result = Modes().at(r.mode)(options, out, r.verbose);
  out << result.summary << "\n";
  for (const std::string& line : result.run.errorLines) out << "error: " << line << "\n";
  if (!result.run.stoppedBy.empty()) out << "stopped: " << result.run.stoppedBy << "\n";
  if (!r.report.empty()) {
    // The flush is part of the test, so a write that fails late, as on a full disk, shows here and
    // not unnoticed when the file closes.
    if (!(file << result.report.dump(2) << "\n" << std::flush)) {
      err << fmt::format("packs-pictures: the report \"{}\" could not be written\n", r.report);
      return 1;
    }
  }
  // A bot that had to stop early (a stalled queue, a refused payment) failed.
  return result.run.stoppedBy.empty() ? 0 : 1;
}

}  // namespace app
