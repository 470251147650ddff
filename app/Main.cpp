// packs-pictures: the game, and the tools that share its code.
#include <cstdio>
#include <exception>

#include "app/App.h"

int main(int argc, char** argv) {
  try {
    return app::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "packs-pictures: %s\n", e.what());
    return 1;
  }
}
