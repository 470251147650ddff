#include "app/Commands.h"

namespace app {

void AddCommands(CLI::App& cli, PlayOptions& options) {}

int RunChosenCommand(CLI::App& cli, const PlayOptions& options) { return -1; }

DesktopLoopFn DesktopLoop() { return nullptr; }

}  // namespace app
