#pragma once
// Where an installed program finds what it reads at run time: beside the
// program, never through the source tree or the working directory.
#include <filesystem>

namespace engine {

// The folder of the running executable (empty when it cannot be told).
std::filesystem::path ProgramFolder();
// The program's own read-only files, `<prefix>/share/packs-pictures` for a
// program installed as `<prefix>/bin/packs-pictures`.
std::filesystem::path ProgramDataFolder();

}  // namespace engine
