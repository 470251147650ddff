/*
 * Lets a strategy play a headless game and gathers what happened into a BotRun. RunBot calls
 * Begin, then gives out turns until the strategy has finished or something throws; meanwhile the
 * afterFrames hook prints new log lines and lets the strategy keep its books. A thrown stop
 * becomes stoppedBy, after which End runs and the whole game log is sorted into counts. WatchAd
 * and Resume are moves for a strategy to make within its turn.
 */
#include "app/scenario/Bot.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ostream>

#include "game/shell/AdsManager.h"

namespace app::scenario {

void BotStrategy::Note(const Driver& driver, const std::string& text) {
  if (notes_) *notes_ << fmt::format("[{:7.1f} s] {}\n", driver.gameSeconds(), text);
}

// True means an ad was up, not that it is gone: one call either waits a little or closes it, so a
// strategy asks again next turn.
bool WatchAd(Driver& driver) {
  if (!driver.Shown("Ads/Advertisement")) return false;
  const std::string countdown = driver.TextAt("Ads/Advertisement/Countdown");
  // Close is tried once the text no longer starts with "Ends in". While it does, or when the click
  // is refused, half a second passes, so the turn still moves the game on towards the frame limit.
  if (countdown.rfind("Ends in", 0) == 0 || !driver.Click("Ads/Advertisement/Close"))
    driver.Frames(engine::HeadlessWorld::FramesFor(0.5));
  return true;
}

bool Resume(Driver& driver) {
  if (!driver.Shown("HUD/PauseMenu")) return false;
  (void)driver.Click("HUD/PauseMenu/Window/Resume");
  return true;
}

BotRun RunBot(BotStrategy& strategy, const BotOptions& options, std::ostream& out, bool verbose) {
  const auto started = std::chrono::steady_clock::now();
  BotRun run;
  engine::HeadlessWorld::Options world;
  world.seed = options.seed;
  world.dataDir = options.dataDir;
  Driver driver(world, options.view);
  // The limit is in frames, so the minutes are game time however fast the machine runs.
  driver.SetFrameLimit(static_cast<long long>(std::llround(options.minutes * 60.0 / Driver::kFrameTime)));
  strategy.SetNotes(verbose ? &out : nullptr);
  size_t seenLines = 0;
  driver.afterFrames = [&] {
    if (verbose) {
      auto lines = driver.world().log().Lines();
      // Starts after the lines seen last time, so each is printed once. Info lines are left out
      // unless they mention an interstitial; the missing first letter lets either case match.
      for (size_t i = seenLines; i < lines.size(); ++i)
        if (lines[i].level != engine::LogLevel::Info ||
            lines[i].text.find("nterstitial") != std::string::npos)
          out << fmt::format("[{:7.1f} s] the game logged {}: {}\n", driver.gameSeconds(),
                             engine::LogLevelName(lines[i].level), lines[i].text);
      seenLines = lines.size();
    }
    strategy.AfterFrames(driver);
  };
  try {
    run.stoppedBy = strategy.Begin(driver);
    if (run.stoppedBy.empty())
      while (!strategy.Finished()) strategy.Turn(driver);
  } catch (const Stopped& stopped) {
    // Stays empty when the frame limit was reached, which counts as having played to the end.
    run.stoppedBy = stopped.reason;
  } catch (const std::exception& e) {
    run.stoppedBy = fmt::format("the game stopped with an error: {}", e.what());
  }
  driver.afterFrames = nullptr;
  strategy.End(driver);
  strategy.SetNotes(nullptr);
  run.frames = driver.frames();
  for (auto& line : driver.world().log().Lines()) {
    if (line.level == engine::LogLevel::Error && line.text == game::AdsManager::kNotReadyLine) {
      ++run.adsNotReady;
    } else if (line.level == engine::LogLevel::Error) {
      ++run.errors;
      // The count goes on past ten while the texts stop there: 25 errors give errors = 25 and ten
      // lines.
      if (run.errorLines.size() < 10) run.errorLines.push_back(line.text);
    } else if (line.level == engine::LogLevel::Warning) {
      ++run.warnings;
      if (run.warningLines.size() < 10) run.warningLines.push_back(line.text);
    }
  }
  const double game = driver.gameSeconds();
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.ratio = run.wallSeconds > 0 ? game / run.wallSeconds : 0;
  return run;
}

void AddRunFields(const BotRun& r, nlohmann::ordered_json& j) {
  j["adsNotReady"] = r.adsNotReady;
  j["errors"] = r.errors;
  j["warnings"] = r.warnings;
  j["errorLines"] = r.errorLines;
  j["warningLines"] = r.warningLines;
  j["stoppedBy"] =
      r.stoppedBy.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.stoppedBy);
  j["frames"] = r.frames;
  // Rounded to hundredths: 12.3456 becomes 1235 / 100, so 12.35.
  j["wallSeconds"] = std::round(r.wallSeconds * 100.0) / 100.0 + 0.0;
  j["simulatedPerWallSecond"] = std::round(r.ratio * 10.0) / 10.0;
}

}  // namespace app::scenario
