#pragma once
// The command line and the choice of backends.
#include <cstdint>
#include <string>

namespace app {

// The window's size in pixels; the HUD lays out from 960 x 720 up.
struct WindowSize {
  int width = 1280;
  int height = 720;
};
inline constexpr WindowSize kSmallestWindow{960, 720};
inline constexpr WindowSize kLargestWindow{7680, 4320};

struct PlayOptions {
  bool headless = false;
  int frames = -1;        // run this many frames, then quit (-1: until closed)
  float seconds = -1.0f;  // or this many seconds of game time
  std::string dataDir;
  uint32_t seed = 0;
  bool seedGiven = false;
  std::string scene;
  std::string screenshot;  // write a PNG of the window at the end
  std::string ads = "fill";
  WindowSize size;
  bool sizeGiven = false;
};

int Run(int argc, char** argv);
// Plays the game with these options; returns the process exit code.
int Play(const PlayOptions& options);

}  // namespace app
