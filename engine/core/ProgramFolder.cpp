/*
 * Reads the Linux /proc/self/exe link to find the executable, then derives the data folder from
 * its parent's parent; a failed read gives empty paths.
 */
#include "engine/core/ProgramFolder.h"

#include <system_error>

namespace engine {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::filesystem::path ProgramDataFolder() {
  std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return {};
  return folder.parent_path() / "share" / "packs-pictures";
}

}  // namespace engine
