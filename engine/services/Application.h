#pragma once
// The application as a whole: opening a web link in the system browser, and
// quitting.
//
//   engine::Application::OpenLink("https://example.com/packs-pictures");
//   engine::Application::Quit();
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::Application {

// An absolute http or https link with a host and no spaces or control
// characters, at most 2048 characters.
bool IsWebLink(std::string_view url);

// Opens the link with xdg-open, started directly (no shell), without waiting
// for it. False, with a warning, for a link that is not a web link or when
// xdg-open cannot be started. Without a desktop (no DISPLAY or
// WAYLAND_DISPLAY) nothing is started and the link is only logged.
bool OpenLink(std::string_view url);
// Opens a folder of the game's own in the desktop's file manager, the same
// way (one argument, no shell). False, with a warning, for anything that is
// not an existing folder.
bool OpenFolder(const std::filesystem::path& folder);
// The last link OpenLink accepted ("" for none), for tests and scripts.
const std::string& lastOpenedLink();
// Replaces the launcher (tests); an empty function restores xdg-open.
void SetLinkLauncher(std::function<bool(const std::string& url)> launcher);

// Ends the run at the end of the current frame.
void Quit();

}  // namespace engine::Application
