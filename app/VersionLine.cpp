/*
 * Puts kVersion and kCommit into one line, also used by the manual page.
 */
#include <fmt/format.h>

#include "app/Version.h"

namespace app {

std::string VersionLine() {
  return fmt::format("packs-pictures {} (commit {})", kVersion, kCommit);
}

}  // namespace app
