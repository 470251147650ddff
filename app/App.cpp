/*
 * Takes the program from its command line to an exit code. Run declares the flags, parses them,
 * checks their texts, and then either hands over to a subcommand or starts the game through Play.
 * The steps build on each other: CheckPlayFlags moves the flag texts into PlayOptions, and the
 * commands and Play read their values from there. Play sets up the data folder, the log and the
 * scenes, then gives the run to the windowed loop or steps a headless runtime itself. Misuse ends
 * with code 2, a failed start with 1.
 */
#include "app/App.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>

#include "app/CommandNumbers.h"
#include "app/Commands.h"
#include "app/Version.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Ads.h"
#include "engine/services/DataFolder.h"
#include "scenes/SceneRegistry.h"

namespace app {

namespace {

// A user gets one sentence and exit code 2, never CLI11's multi-line report.
int UsageError(const std::string& sentence) {
  std::fprintf(stderr, "packs-pictures: %s\n", sentence.c_str());
  return 2;
}

// CLI11's own wording, made into one sentence that points at --help.
std::string ParseErrorSentence(const CLI::ParseError& e) {
  // The tail is trimmed before inner line breaks become blanks, otherwise a final newline would
  // leave a blank in front of "; see --help.". The example below comes out as "--frames needs a
  // value; see --help.", since the text up to the first ": " is the flag's name.
  std::string text = e.what();
  while (!text.empty() && (text.back() == '\n' || text.back() == '.')) text.pop_back();
  for (char& c : text)
    if (c == '\n') c = ' ';
  // "--frames: 1 required N missing" says only that the value is absent.
  if (auto colon = text.find(": "); colon != std::string::npos && text.rfind("--", 0) == 0 &&
                                    text.find(" required ") != std::string::npos &&
                                    text.ends_with(" missing"))
    return text.substr(0, colon) + " needs a value; see --help.";
  return text + "; see --help.";
}

constexpr int kFramesPerSecond = 60;
// Held as int64_t to match ReadWhole's bounds; a frame count within it fits PlayOptions::frames.
constexpr int64_t kMaxFrames = std::numeric_limits<int>::max();
// Whole-number division: 2147483647 / 60 gives 35791394, and 35791394 * 60 = 2147483640 still fits
// an int when Play turns seconds into frames.
constexpr double kMaxSeconds = static_cast<double>(kMaxFrames / kFramesPerSecond);

// Checks the play flags given as text; an empty result means they are sound.
std::string CheckPlayFlags(const CLI::App& cli, const std::string& frames, const std::string& seconds,
                           const std::string& seed, const std::string& ads, const std::string& size,
                           PlayOptions& play) {
  // Asks whether the flag was given, not what it holds, so "--frames 0" counts as a limit while a
  // missing flag leaves the -1 default that means no limit.
  bool hasFrames = cli.count("--frames") > 0, hasSeconds = cli.count("--seconds") > 0;
  if (play.headless && cli.count("--screenshot") > 0)
    return "--screenshot pictures the window, which --headless does not open; leave one of them out.";
  if (hasFrames && hasSeconds) return "--frames and --seconds cannot be given together; give one of them.";
  std::string error;
  if (hasFrames) {
    // The range given here is what makes the cast to int below lossless. ReadWhole leaves its
    // sentence without a full stop, so one is added on refusal.
    auto n = ReadWhole("--frames", frames, 0, kMaxFrames, error);
    if (!n) return error + ".";
    play.frames = static_cast<int>(*n);
  }
  if (hasSeconds) {
    auto value = ReadNumber("--seconds", seconds, 0, kMaxSeconds, error);
    if (!value) return error + ".";
    play.seconds = static_cast<float>(*value);
  }
  if (cli.count("--seed") > 0) {
    auto n = ReadWhole("--seed", seed, 0, std::numeric_limits<uint32_t>::max(), error);
    if (!n) return error + ".";
    play.seed = static_cast<uint32_t>(*n);
    // Kept apart from the value because 0 is a valid seed and also the default.
    play.seedGiven = true;
  }
  if (cli.count("--ads") > 0) {
    if (ads != "fill" && ads != "nofill" && ads != "off")
      return fmt::format("--ads must be fill, nofill or off, not '{}'.", ads);
    play.ads = ads;
  }
  if (cli.count("--size") > 0) {
    // Width and height have separate ranges, 960 to 7680 and 720 to 4320, so 1000x700 is refused
    // for its height. The text is read before the --headless check, so a malformed size is
    // reported first.
    auto extent = ReadExtent("--size", size, {kSmallestWindow.width, kSmallestWindow.height},
                             {kLargestWindow.width, kLargestWindow.height}, error);
    if (!extent) return error + ".";
    if (play.headless)
      return "--size sizes the window, which --headless does not open; leave one of them out.";
    play.size = {static_cast<int>(extent->width), static_cast<int>(extent->height)};
    play.sizeGiven = true;
  }
  if (cli.count("--data-dir") > 0) {
    // Never the real save folder by accident.
    if (play.dataDir.empty()) return "--data-dir needs a folder; an empty one is refused.";
    // The overloads that take ec report failure through it instead of throwing. create_directories
    // also returns false for a folder that already exists, which is why it is called just when
    // exists says no.
    std::error_code ec;
    if (std::filesystem::exists(play.dataDir, ec) && !std::filesystem::is_directory(play.dataDir, ec))
      return fmt::format("--data-dir \"{}\" is a file, not a folder.", play.dataDir);
    // Made here, so a folder that cannot exist is refused before a scene loads.
    if (!std::filesystem::exists(play.dataDir, ec) && !std::filesystem::create_directories(play.dataDir, ec))
      return fmt::format("--data-dir \"{}\" cannot be made: {}.", play.dataDir, ec.message());
  }
  return {};
}

// An empty name leaves the folder already in force untouched.
void ApplyDataDir(const std::string& dir) {
  if (!dir.empty()) engine::DataFolder::Set(dir);
}

}  // namespace

// Returns 1 when the data folder or the window is not to be had and 2 for an unknown scene; a
// windowed run returns the desktop loop's own code.
int Play(const PlayOptions& options) {
  // Comes first because Ensure and the log path below both work on the folder chosen here.
  ApplyDataDir(options.dataDir);
  if (auto fill = engine::ParseAdFill(options.ads)) engine::AdsFacility::SetDefaultFill(*fill);
  if (!engine::DataFolder::Ensure()) return 1;
  engine::Log::SetFile((engine::DataFolder::Get() / "logs" / "game.log").string());

  // SceneExists and the scene loading below rely on this registration.
  scenes::RegisterAll();
  std::string first = options.scene.empty() ? scenes::kFirstScene : options.scene;
  if (!engine::Runtime::SceneExists(first)) {
    std::fprintf(stderr, "packs-pictures: there is no scene named \"%s\".\n", first.c_str());
    return 2;
  }

  engine::Runtime::Settings settings;
  // Without --seed each run draws a fresh seed, so its random draws differ from run to run.
  settings.seed = options.seedGiven ? options.seed : std::random_device{}();
  // A headless run advances by the same step each frame, however fast the machine is.
  if (options.headless) settings.fixedDeltaTime = 1.0f / 60.0f;

  if (!options.headless) {
    if (auto* desktop = DesktopLoop()) return desktop(options, settings, first);
    std::fprintf(stderr, "packs-pictures: this build has no window; use --headless.\n");
    return 1;
  }

  engine::Runtime runtime(settings);
  // The renderer and the headless services go in before the first scene loads, so the scene starts
  // with its backends in place.
  runtime.Get<engine::RenderSystem>().SetRenderer(std::make_unique<engine::HeadlessRenderer>());
  scenes::InstallHeadless(runtime);
  runtime.LoadSceneNow(first);
  int frames = options.frames;
  // --frames wins over seconds here. Rounding matters because 0.7 as a float times 60 is slightly
  // under 42; cutting it off would play 41 frames.
  if (frames < 0 && options.seconds >= 0)
    frames = static_cast<int>(std::lround(static_cast<double>(options.seconds) * kFramesPerSecond));
  if (frames < 0) frames = 600;  // a headless run without a limit plays ten seconds
  // A quit request is looked at before each frame, so it ends the run early, still with code 0. A
  // limit of 0 plays no frame.
  for (int i = 0; i < frames && !runtime.quitRequested(); ++i) runtime.Frame();
  return 0;
}

// CLI11 keeps references to the fields of play and texts and fills them during parse, so both must
// live until parsing is done. AddCommands goes last because the help footers it builds look up the
// flags declared above it.
void DescribeCommandLine(CLI::App& cli, PlayOptions& play, FlagTexts& texts) {
  cli.set_help_flag("-h,--help", "Show this help");
  cli.set_version_flag("--version", VersionLine(), "Print the version and the commit it was built from");
  cli.add_flag("--headless", play.headless, "Run without a window or sound");
  // Numbers are taken as text and checked here, so each mistake gets a plain sentence.
  cli.add_option("--frames", texts.frames, "Quit after this many frames")->type_name("N");
  cli.add_option("--seconds", texts.seconds, "Quit after this many seconds of game time")->type_name("S");
  cli.add_option("--data-dir", play.dataDir, "Where progress is kept")->type_name("DIR");
  cli.add_option("--seed", texts.seed, "Seed for random draws")->type_name("N");
  cli.add_option("--scene", play.scene, "Start in this scene")->type_name("NAME");
  cli.add_option("--screenshot", play.screenshot, "Write a PNG of the window when quitting")
      ->type_name("FILE");
  cli.add_option("--ads", texts.ads, "Whether ads load: fill, nofill or off")->type_name("fill|nofill|off");
  cli.add_option("--size", texts.size, "Window size in pixels, 960x720 up (default 1280x720)")
      ->type_name("WxH");
  AddCommands(cli, play);
}

int Run(int argc, char** argv) {
  CLI::App cli{kProgramSummary, "packs-pictures"};
  PlayOptions play;
  FlagTexts texts;
  DescribeCommandLine(cli, play, texts);

  try {
    // CLI11 reports --version and --help as exceptions too. They and ExtrasError derive from
    // ParseError, so the general handler has to stay last or it would turn them into usage errors.
    cli.parse(argc, argv);
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    return 0;
  } catch (const CLI::CallForHelp&) {
    // The help of the command it was asked of.
    const CLI::App* asked = &cli;
    while (!asked->get_subcommands().empty()) asked = asked->get_subcommands().front();
    // For "cards generate --help" the walk above has gone from the program to cards to generate.
    // It follows get_subcommands(), which lists the commands that were parsed.
    std::printf("%s", asked->help().c_str());
    return 0;
  } catch (const CLI::ExtrasError& e) {
    // true collects leftovers from the subcommands as well; the first one is enough for a
    // one-sentence message.
    std::vector<std::string> extra = cli.remaining(true);
    if (extra.empty()) return UsageError(ParseErrorSentence(e));
    return UsageError(
        fmt::format("'{}' is not an option or command of packs-pictures; see --help.", extra.front()));
  } catch (const CLI::ParseError& e) {
    return UsageError(ParseErrorSentence(e));
  }
  if (std::string problem =
          CheckPlayFlags(cli, texts.frames, texts.seconds, texts.seed, texts.ads, texts.size, play);
      !problem.empty())
    return UsageError(problem);
  if (std::string refused = RefusedFlag(cli); !refused.empty()) return UsageError(refused);
  // A negative code means no command was chosen, so the game itself is played; 0 and up is a
  // command's exit code.
  if (int code = RunChosenCommand(cli, play); code >= 0) return code;
  return Play(play);
}

}  // namespace app
