#pragma once
// Subcommands (prefs, cards, run, autoplay) and the desktop loop, each in a
// file of its own, wired here.
#include <CLI/CLI.hpp>

#include "app/App.h"
#include "engine/core/Runtime.h"

namespace app {

// Adds every subcommand to the command line.
void AddCommands(CLI::App& cli, PlayOptions& options);
// Runs the subcommand that was chosen; -1 when none was.
int RunChosenCommand(CLI::App& cli, const PlayOptions& options);

using DesktopLoopFn = int (*)(const PlayOptions&, const engine::Runtime::Settings&, const std::string& firstScene);
// The windowed loop, or null in a build without one.
DesktopLoopFn DesktopLoop();

}  // namespace app
