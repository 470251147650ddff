#include "app/Commands.h"

#include <iostream>

#include "app/AutoplayCommand.h"
#include "app/DesktopLoop.h"
#include "app/CardsCommand.h"
#include "app/PrefsCommand.h"
#include "app/RunCommand.h"
#include "engine/services/DataFolder.h"

namespace app {

namespace {
PrefsRequest g_prefs;
CardsRequest g_cards;
RunRequest g_run;
AutoplayRequest g_autoplay;
}  // namespace

void AddCommands(CLI::App& cli, PlayOptions& options) {
  AddPrefsCommand(cli, g_prefs);
  AddCardsCommand(cli, g_cards);
  AddRunCommand(cli, g_run);
  AddAutoplayCommand(cli, g_autoplay);
}

int RunChosenCommand(CLI::App& cli, const PlayOptions& options) {
  if (PrefsChosen(g_prefs)) {
    if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
    return RunPrefsCommand(g_prefs, std::cout, std::cerr);
  }
  if (RunChosen(g_run)) return RunScenarios(g_run, std::cout, std::cerr);
  if (AutoplayChosen(g_autoplay)) return RunAutoplay(g_autoplay, std::cout, std::cerr);
  if (CardsChosen(g_cards)) return RunCardsCommand(g_cards, std::cout, std::cerr);
  return -1;
}

DesktopLoopFn DesktopLoop() {
  return &RunDesktop;
}

}  // namespace app
