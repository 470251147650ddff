#include "app/Commands.h"

#include <iostream>

#include "app/DesktopLoop.h"
#include "app/PrefsCommand.h"
#include "engine/services/DataFolder.h"

namespace app {

namespace {
PrefsRequest g_prefs;
}  // namespace

void AddCommands(CLI::App& cli, PlayOptions& options) { AddPrefsCommand(cli, g_prefs); }

int RunChosenCommand(CLI::App& cli, const PlayOptions& options) {
  if (PrefsChosen(g_prefs)) {
    if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
    return RunPrefsCommand(g_prefs, std::cout, std::cerr);
  }
  return -1;
}

DesktopLoopFn DesktopLoop() { return &RunDesktop; }

}  // namespace app
