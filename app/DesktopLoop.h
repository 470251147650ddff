#pragma once
// The windowed game: an SDL2 window with OpenGL, SDL input and audio, and the
// frame loop of the engine at real frame times.
#include <string>

#include "app/App.h"
#include "engine/core/Runtime.h"

namespace app {

// Exit code 1, with one sentence, when no window or GL context can be had.
int RunDesktop(const PlayOptions& options, const engine::Runtime::Settings& settings, const std::string& firstScene);

}  // namespace app
