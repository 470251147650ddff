#pragma once
// The folder that holds everything the game keeps: the store, logs, analytics,
// recordings. `--data-dir` sets it; otherwise $XDG_DATA_HOME/packs-pictures,
// otherwise ~/.local/share/packs-pictures.
// Threads: Get may be called from any thread (a worker naming its file).
// Set and Reset are for start-up and tests: call them on the main thread,
// never while a worker writes under the old folder.
#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
 public:
  // The folder in use (resolved from the environment until Set is called).
  static std::filesystem::path Get();
  static void Set(std::filesystem::path folder);
  // Forgets a Set; Get resolves from the environment again.
  static void Reset();
  // The default from the environment alone.
  static std::filesystem::path FromEnvironment();
  // Creates the folder if needed; false (with an error logged) when it cannot.
  static bool Ensure();
};

}  // namespace engine
