#pragma once
// The manual page (section 6), made from the same table of flags and
// commands as --help, so the two cannot drift apart.
#include <string>

namespace app {

std::string ManualPage();

}  // namespace app
