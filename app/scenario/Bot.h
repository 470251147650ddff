#pragma once
// The bot's harness: a headless world (or the window), the player's driver,
// the game log and the clock, around a strategy that plays one mode the way
// a good player would, through the player's own input only. A strategy
// decides from the state dump and the texts on screen, never by calling the
// game's components.
//
//   ShopStrategy strategy;               // app/scenario/ShopBot.h
//   BotRun run = RunBot(strategy, options, std::cout, verbose);
#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/scenario/Driver.h"
#include "app/scenario/Runner.h"

namespace app::scenario {

struct BotOptions {
  double minutes = 10;  // game minutes at most
  int cycles = 1;       // whole rounds, for a mode that plays in rounds
  uint32_t seed = 7;
  std::filesystem::path dataDir;  // empty: a fresh temporary folder
  // Go on with the world kept in dataDir; otherwise the mode starts afresh there.
  bool continuing = false;
  FrameView* view = nullptr;  // the window, or none (headless)
};

// What every run reports, whatever it played.
struct BotRun {
  // The one error line that is normal play (AdsManager::kNotReadyLine),
  // counted here and not among the errors.
  int adsNotReady = 0;
  int errors = 0;
  int warnings = 0;
  std::vector<std::string> errorLines;  // the first few of each
  std::vector<std::string> warningLines;
  std::string stoppedBy;  // empty when it played to the end
  long long frames = 0;
  double wallSeconds = 0;
  double ratio = 0;  // simulated seconds per wall second
};

class BotStrategy {
 public:
  virtual ~BotStrategy() = default;
  // Before the first frame: the store as the strategy wants it, the first
  // scene loaded. A sentence stops the run before it starts.
  virtual std::string Begin(Driver& driver) = 0;
  // One decision and what it does. Throwing Stopped with a reason gives up.
  virtual void Turn(Driver& driver) = 0;
  // Everything asked for has been played.
  virtual bool Finished() const { return false; }
  // After each run of frames, for the strategy's bookkeeping; no frames here.
  virtual void AfterFrames(Driver& driver) { (void)driver; }
  // After the last frame, however the run ended; no frames here.
  virtual void End(Driver& driver) { (void)driver; }

  void SetNotes(std::ostream* out) { notes_ = out; }

 protected:
  // "[  12.3 s] text", when the run is verbose.
  void Note(const Driver& driver, const std::string& text);
  bool verbose() const { return notes_ != nullptr; }

 private:
  std::ostream* notes_ = nullptr;
};

// What every mode's player does first. An ad that is up is watched to its
// end and closed (false when none is up); a pause menu that is up is left
// with Resume.
bool WatchAd(Driver& driver);
bool Resume(Driver& driver);

// Plays until the strategy has finished or gives up, the minutes run out or
// the window closes. Notes go to `out` when `verbose`, with the game's
// warnings and errors as they are logged.
BotRun RunBot(BotStrategy& strategy, const BotOptions& options, std::ostream& out, bool verbose = false);

// The run's figures after a mode's own, in one order for every mode.
void AddRunFields(const BotRun& run, nlohmann::ordered_json& report);

// What a mode's bot played, as `autoplay MODE` prints and writes it.
struct BotResult {
  std::string summary;  // one line
  nlohmann::ordered_json report;
  BotRun run;
};

}  // namespace app::scenario
