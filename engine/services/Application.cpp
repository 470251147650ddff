/*
 * Links and folders are handed to the desktop through one launch path. OpenLink and OpenFolder
 * each check their argument, record it in LastLink, then call the function set by SetLinkLauncher
 * or, if that is empty, SpawnXdgOpen. The record is made before the launch, so it also shows what
 * failed to open.
 */
#include "engine/services/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

extern char** environ;

namespace engine::Application {

namespace {

std::string& LastLink() {
  static std::string link;
  return link;
}

std::function<bool(const std::string&)>& Launcher() {
  static std::function<bool(const std::string&)> launcher;
  return launcher;
}

// A variable that is set but empty counts as no desktop.
bool HasDesktop() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

// Just the text is lowered, and just in ASCII, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool SpawnXdgOpen(const std::string& url) {
  if (!HasDesktop()) {
    Log::Info("No desktop to open {} on; the link was not opened", url);
    return false;
  }
  // The link is one argument to xdg-open; no shell ever sees it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, hence strerror(rc) and not errno. Success means
  // the program was started, not that it opened the link: its exit status is collected and
  // dropped.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Warning("Cannot start xdg-open to open {}: {}", url, std::strerror(rc));
    return false;
  }
  // Reaped in the background so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

bool IsWebLink(std::string_view url) {
  if (url.size() > 2048) return false;
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  // The host runs to the first '/', '?' or '#'; it must not be empty.
  size_t end = url.find_first_of("/?#", rest);
  std::string_view authority =
      url.substr(rest, end == std::string_view::npos ? std::string_view::npos : end - rest);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  if (authority.empty() || authority.front() == ':') return false;
  return true;
}

bool OpenLink(std::string_view url) {
  std::string link(url);
  if (!IsWebLink(link)) {
    // Shown short and on one line: the text may be anything.
    std::string shown = link.substr(0, 80);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    Log::Warning("Not opening \"{}{}\": only http and https links are opened", shown,
                 link.size() > 80 ? "..." : "");
    return false;
  }
  LastLink() = link;
  Log::Info("Opening link {}", link);
  return Launcher() ? Launcher()(link) : SpawnXdgOpen(link);
}

bool OpenFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    Log::Warning("Not opening {}: it is not a folder", folder.string());
    return false;
  }
  // An absolute path starts with a slash, so xdg-open cannot take a folder named like "-x" for an
  // option.
  const std::string path = std::filesystem::absolute(folder, ec).lexically_normal().string();
  LastLink() = path;
  Log::Info("Opening folder {}", path);
  return Launcher() ? Launcher()(path) : SpawnXdgOpen(path);
}

// OpenFolder's path shows up here too. The reference is to the one static string, so its text
// changes with the next open.
const std::string& lastOpenedLink() {
  return LastLink();
}

void SetLinkLauncher(std::function<bool(const std::string&)> launcher) {
  Launcher() = std::move(launcher);
}

void Quit() {
  if (!Runtime::HasCurrent()) return;
  Log::Info("Quit requested");
  Runtime::Current().RequestQuit();
}

}  // namespace engine::Application
