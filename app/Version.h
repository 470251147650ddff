#pragma once
// The version of the program and the commit it was built from.
#include <string>

namespace app {

extern const char* const kVersion;
extern const char* const kCommit;

// "packs-pictures 0.1.0 (commit 0f8bc86b2a)", as --version prints it.
std::string VersionLine();

}  // namespace app
