#pragma once
// Scenario frames shown in the game window, at about 60 frames a second, so
// a watcher sees what the script does. Input still comes from the script.
#include <memory>
#include <ostream>
#include <string>

#include "app/scenario/Runner.h"

namespace app::scenario {

// Null, with the reason, when no window can be opened.
std::unique_ptr<FrameView> OpenWindowView(int width, int height, std::string& error);

// For a command's --window: false, with the sentence on `err`, when asked for
// a window that does not open; `view` stays null when none was asked for.
bool OpenWindowIfAsked(bool window, int width, int height, std::unique_ptr<FrameView>& view,
                       std::ostream& err);

}  // namespace app::scenario
