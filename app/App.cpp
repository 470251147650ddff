#include "app/App.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <random>

#include "app/Commands.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DataFolder.h"
#include "scenes/SceneRegistry.h"

namespace app {

namespace {

// CLI11 reports in several lines; a user gets one sentence and exit code 2.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "packs-pictures: %s (see --help)\n", message.c_str());
  return 2;
}

void ApplyDataDir(const std::string& dir) {
  if (!dir.empty()) engine::DataFolder::Set(dir);
}

}  // namespace

int Play(const PlayOptions& options) {
  ApplyDataDir(options.dataDir);
  if (!engine::DataFolder::Ensure()) return 1;
  engine::Log::SetFile((engine::DataFolder::Get() / "logs" / "game.log").string());

  scenes::RegisterAll();
  std::string first = options.scene.empty() ? scenes::kFirstScene : options.scene;
  if (!engine::Runtime::SceneExists(first)) {
    std::fprintf(stderr, "packs-pictures: there is no scene named \"%s\"\n", first.c_str());
    return 2;
  }

  engine::Runtime::Settings settings;
  settings.seed = options.seedGiven ? options.seed : std::random_device{}();
  if (options.headless) settings.fixedDeltaTime = 1.0f / 60.0f;

  if (!options.headless) {
    if (auto* desktop = DesktopLoop()) return desktop(options, settings, first);
    std::fprintf(stderr, "packs-pictures: this build has no window; use --headless\n");
    return 1;
  }

  engine::Runtime runtime(settings);
  scenes::InstallHeadless(runtime);
  runtime.LoadSceneNow(first);
  int frames = options.frames;
  if (frames < 0 && options.seconds >= 0) frames = static_cast<int>(options.seconds * 60.0f + 0.5f);
  if (frames < 0) frames = 600;  // a headless run without a limit plays ten seconds
  for (int i = 0; i < frames && !runtime.quitRequested(); ++i) runtime.Frame();
  return 0;
}

int Run(int argc, char** argv) {
  CLI::App cli{"Packs & Pictures: a trading-card shop and a movie studio.", "packs-pictures"};
  cli.set_help_flag("-h,--help", "Show this help");
  PlayOptions play;
  cli.add_flag("--headless", play.headless, "Run without a window or sound");
  auto* framesOpt = cli.add_option("--frames", play.frames, "Quit after this many frames")
                        ->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", play.seconds, "Quit after this many seconds of game time")
      ->check(CLI::NonNegativeNumber)
      ->excludes(framesOpt);
  cli.add_option("--data-dir", play.dataDir, "Where progress is kept");
  auto* seedOpt = cli.add_option("--seed", play.seed, "Seed for random draws");
  cli.add_option("--scene", play.scene, "Start in this scene");
  cli.add_option("--screenshot", play.screenshot, "Write a PNG of the window when quitting");
  cli.add_option("--ads", play.ads, "Whether ads load: fill, nofill or off")
      ->check(CLI::IsMember({"fill", "nofill", "off"}));

  AddCommands(cli, play);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", cli.help().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  play.seedGiven = seedOpt->count() > 0;
  if (int code = RunChosenCommand(cli, play); code >= 0) return code;
  return Play(play);
}

}  // namespace app
