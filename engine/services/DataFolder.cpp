/*
 * Picks the folder for the game's data: the one given to Set if there is one, else one worked out
 * from the environment at each call of Get. The mutex guards just the override, and Get returns a
 * copy, so no caller holds a reference that Set could change.
 */
#include "engine/services/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Workers read the folder while the main thread may set it.
std::mutex g_mutex;
std::optional<std::filesystem::path> g_override;
}  // namespace

std::filesystem::path DataFolder::FromEnvironment() {
  // An empty variable is passed over like a missing one; with neither usable, the folder lies
  // under the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "packs-pictures";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "packs-pictures";
  return std::filesystem::current_path() / "packs-pictures-data";
}

std::filesystem::path DataFolder::Get() {
  {
    std::lock_guard lock(g_mutex);
    if (g_override) return *g_override;
  }
  return FromEnvironment();
}
void DataFolder::Set(std::filesystem::path folder) {
  std::lock_guard lock(g_mutex);
  g_override = std::move(folder);
}
void DataFolder::Reset() {
  std::lock_guard lock(g_mutex);
  g_override.reset();
}

bool DataFolder::Ensure() {
  std::error_code ec;
  std::filesystem::create_directories(Get(), ec);
  if (ec) {
    Log::Error("Cannot create the data folder {}: {}", Get().string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
