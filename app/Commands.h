#pragma once
// Subcommands (prefs, cards, run, autoplay) and the desktop loop, each in a
// file of its own, wired here.
#include <CLI/CLI.hpp>
#include <string>

#include "app/App.h"
#include "engine/core/Runtime.h"

namespace app {

// Adds every subcommand to the command line.
void AddCommands(CLI::App& cli, PlayOptions& options);
// A sentence refusing a flag of the program that the chosen command does not
// take ("--frames is not an option of run; ..."); empty when there is none.
std::string RefusedFlag(const CLI::App& cli);
// Runs the subcommand that was chosen, with the program's flags it takes; -1 when none was.
int RunChosenCommand(CLI::App& cli, const PlayOptions& options);

using DesktopLoopFn = int (*)(const PlayOptions&, const engine::Runtime::Settings&,
                              const std::string& firstScene);
// The windowed loop, or null in a build without one.
DesktopLoopFn DesktopLoop();

}  // namespace app
