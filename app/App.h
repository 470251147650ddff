#pragma once
// The command line and the choice of backends.
#include <cstdint>
#include <string>

namespace CLI {
class App;
}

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

// The program's flags, read as text and checked after parsing.
struct FlagTexts {
  std::string frames, seconds, seed, ads, size;
};

inline constexpr const char* kProgramSummary = "Packs & Pictures: a trading-card shop and a movie studio.";

int Run(int argc, char** argv);
// Every flag and command of the program: one table for --help and the manual page.
void DescribeCommandLine(CLI::App& cli, PlayOptions& play, FlagTexts& texts);
// Plays the game with these options; returns the process exit code.
int Play(const PlayOptions& options);

}  // namespace app
