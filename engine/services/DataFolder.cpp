#include "engine/services/DataFolder.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}
}  // namespace

std::filesystem::path DataFolder::FromEnvironment() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "packs-pictures";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "packs-pictures";
  return std::filesystem::current_path() / "packs-pictures-data";
}

std::filesystem::path DataFolder::Get() {
  return Override() ? *Override() : FromEnvironment();
}
void DataFolder::Set(std::filesystem::path folder) {
  Override() = std::move(folder);
}
void DataFolder::Reset() {
  Override().reset();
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
