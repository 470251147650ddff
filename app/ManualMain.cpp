// Prints the manual page; run by the build, not installed.
#include <cstdio>

#include "app/Manual.h"

int main() {
  std::fputs(app::ManualPage().c_str(), stdout);
  return 0;
}
