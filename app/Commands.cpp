/*
 * Ties the subcommands to the program's own flags. AddCommands declares the commands, notes which
 * program flags each one honours and adds those to its help. After parsing, RefusedFlag turns down
 * a flag the chosen command does not honour, and RunChosenCommand copies the honoured ones into
 * that command's request and runs it. The requests and the flag table are shared by these steps,
 * so AddCommands has to run before the other two.
 */
#include "app/Commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

#include "app/AutoplayCommand.h"
#include "app/CardsCommand.h"
#include "app/DesktopLoop.h"
#include "app/PrefsCommand.h"
#include "app/RunCommand.h"
#include "engine/services/Ads.h"
#include "engine/services/DataFolder.h"

namespace app {

namespace {
// These live for the whole program because CLI11 writes into them during parse, after AddCommands
// has returned.
PrefsRequest g_prefs;
CardsRequest g_cards;
RunRequest g_run;
AutoplayRequest g_autoplay;

// The program's own flags, given before or after a command's name.
constexpr const char* kProgramFlags[] = {"--headless", "--frames",     "--seconds", "--data-dir", "--seed",
                                         "--scene",    "--screenshot", "--ads",     "--size"};

// Which of the program's flags each command honours; it refuses the others.
struct CommandFlags {
  // Borrowed: the CLI::App that declared the command owns it, so the table is good while that app
  // lives.
  CLI::App* command;
  std::vector<std::string> flags;
};
std::vector<CommandFlags> g_commandFlags;

// The program's flags a command takes, for the end of its --help.
std::string Footer(const CLI::App& cli, CLI::App& own, const std::vector<std::string>& flags) {
  std::string text;
  for (const std::string& flag : flags) {
    // get_option throws for a name the program has not declared, so the flags must be on cli
    // before AddCommands is called.
    const CLI::Option* option = cli.get_option(flag);
    // A flag the command declares itself is already in its help: generate has its own --seed, so
    // its footer leaves the program's out.
    if (own.get_option_no_throw(flag)) continue;
    std::string name =
        flag + (option->get_type_name().empty() || flag == "--headless" ? "" : " " + option->get_type_name());
    text += fmt::format("  {:<26}{}\n", name, option->get_description());
  }
  return text.empty() ? text : "\nAlso takes, before or after the command:\n" + text;
}

void SetFooters(const CLI::App& cli, CLI::App* command, const std::vector<std::string>& flags) {
  // After the command's own footer (the script language of run).
  command->footer(command->get_footer() + Footer(cli, *command, flags));
  // The empty filter gives all subcommands; without an argument CLI11 lists the parsed ones, and
  // at this point nothing has been parsed.
  for (CLI::App* sub : command->get_subcommands({})) SetFooters(cli, sub, flags);
}

void ApplyAds(const PlayOptions& options) {
  if (auto fill = engine::ParseAdFill(options.ads)) engine::AdsFacility::SetDefaultFill(*fill);
}

}  // namespace

void AddCommands(CLI::App& cli, PlayOptions& options) {
  AddPrefsCommand(cli, g_prefs);
  AddCardsCommand(cli, g_cards);
  AddRunCommand(cli, g_run);
  AddAutoplayCommand(cli, g_autoplay);
  g_commandFlags = {
      {g_prefs.command, {"--data-dir"}},
      {g_cards.command, {"--seed"}},
      {g_run.command, {"--headless", "--data-dir", "--seed", "--ads", "--size"}},
      {g_autoplay.command, {"--headless", "--data-dir", "--seed", "--ads", "--size"}},
  };
  for (auto& c : g_commandFlags) SetFooters(cli, c.command, c.flags);
}

// Asks the program, not the command, for the count, so a flag of the command's own with the same
// name is not mistaken for the program's. With several misplaced flags, the first in kProgramFlags
// order is named.
std::string RefusedFlag(const CLI::App& cli) {
  for (const auto& c : g_commandFlags) {
    if (!c.command->parsed()) continue;
    for (const char* flag : kProgramFlags)
      if (cli.count(flag) > 0 && std::find(c.flags.begin(), c.flags.end(), flag) == c.flags.end())
        return fmt::format("{} is not an option of {}; see packs-pictures {} --help.", flag,
                           c.command->get_name(), c.command->get_name());
  }
  return {};
}

int RunChosenCommand(CLI::App& cli, const PlayOptions& options) {
  if (PrefsChosen(g_prefs)) {
    // Play is not reached when a command runs, so the folder has to be set here before the
    // preferences are touched.
    if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
    return RunPrefsCommand(g_prefs, std::cout, std::cerr);
  }
  if (RunChosen(g_run) || AutoplayChosen(g_autoplay)) {
    if (options.headless && (g_run.window || g_autoplay.window)) {
      std::cerr << "packs-pictures: --headless and --window cannot be given together; give one of them.\n";
      return 2;
    }
    // size has a default, so sizeGiven is what tells that the user asked for one.
    if (options.sizeGiven && !g_run.window && !g_autoplay.window) {
      std::cerr << "packs-pictures: --size sizes the window, which only --window opens; give --window too.\n";
      return 2;
    }
    g_run.size = g_autoplay.size = options.size;
    ApplyAds(options);
  }
  if (RunChosen(g_run)) {
    g_run.dataDir = options.dataDir;
    if (options.seedGiven) g_run.seed = options.seed;
    return RunScenarios(g_run, std::cout, std::cerr);
  }
  if (AutoplayChosen(g_autoplay)) {
    g_autoplay.dataDir = options.dataDir;
    // Copied just when given, so that autoplay otherwise keeps its own default seed of 7 and not
    // the 0 of PlayOptions.
    if (options.seedGiven) g_autoplay.seed = options.seed;
    return RunAutoplay(g_autoplay, std::cout, std::cerr);
  }
  // The command's own seed wins: "--seed 5 cards generate --seed 9" draws with 9.
  if (CardsChosen(g_cards)) {
    // "--seed N cards generate" as well as "cards generate --seed N".
    if (options.seedGiven && g_cards.generate->count("--seed") == 0) g_cards.seed = options.seed;
    return RunCardsCommand(g_cards, std::cout, std::cerr);
  }
  // Tells Run that no command was chosen and the game should be played.
  return -1;
}

DesktopLoopFn DesktopLoop() {
  return &RunDesktop;
}

}  // namespace app
