// The kill test: the shop bot and the studio bot play in the real game while
// the process is killed with SIGKILL at random moments, each time started
// again on the same data folder (`autoplay MODE --continue`). After every
// kill the kept world is checked: for both, the cash is the sum of the kept
// cash ledger; for the shop, the ledger's orders and sales are what the shop
// counts as bought and sold, and every item bought is somewhere or sold or
// opened; for the studio, the lot reads whole and no building's work goes
// back. Prints kills, restarts and violations; exits 1 on any violation.
//
//   build/bench/bench_kill [--game build/app/packs-pictures] [--kills 100] [--mode shop|studio|both] [--seed
//   1]
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/KeyValueStore.h"
#include "game/shell/CashLedger.h"
#include "game/shop/ShopWorld.h"
#include "game/studio/construction/StudioKeeper.h"

namespace {

namespace fs = std::filesystem;

struct Tally {
  int kills = 0, restarts = 0, endedBeforeKill = 0, violations = 0;
};

// Starts the game's bot on the folder; returns its process id.
pid_t StartBot(const std::string& game, const std::string& mode, const fs::path& folder, unsigned seed) {
  const pid_t child = fork();
  if (child != 0) return child;
  const std::string dir = folder.string(), seedText = std::to_string(seed);
  std::vector<const char*> args = {game.c_str(), "autoplay",  mode.c_str(), "--continue",
                                   "--data-dir", dir.c_str(), "--seed",     seedText.c_str()};
  if (mode == "shop") {
    args.push_back("--minutes");
    args.push_back("60");
  } else {
    args.push_back("--cycles");
    args.push_back("20");
  }
  args.push_back(nullptr);
  // The bot's own report is not the figure here.
  if (FILE* devnull = std::fopen("/dev/null", "w")) {
    dup2(fileno(devnull), STDOUT_FILENO);
    dup2(fileno(devnull), STDERR_FILENO);
  }
  execv(game.c_str(), const_cast<char* const*>(args.data()));
  _exit(127);
}

// The studio's work so far: whole buildings, plus the seconds into the one going up.
double StudioWork(const game::StudioWorld& w) {
  double work = 0;
  for (const auto& b : w.buildings) work += b.state == 2 ? 1000.0 : b.elapsed;
  return work;
}

std::vector<std::string> Check(const std::string& mode, const fs::path& folder, double& lastWork) {
  engine::KeyValueStore store(folder / "prefs.sqlite");
  if (mode == "shop") return game::CheckKeptShop(store);
  std::vector<std::string> faults = game::CheckKeptLedger(store);
  game::StudioWorldRead read = game::ReadStudioWorld(store, 5);
  for (const game::AsideRow& row : read.aside) faults.push_back("a row does not read: " + row.reason);
  const double work = StudioWork(read.world);
  if (work + 1e-3 < lastWork)
    faults.push_back(fmt::format("the lot's work went back from {} to {}", lastWork, work));
  lastWork = work;
  return faults;
}

Tally Run(const std::string& game, const std::string& mode, int kills, unsigned seed) {
  Tally tally;
  const fs::path folder =
      fs::temp_directory_path() / fmt::format("pp-kill-{}-{}", mode, static_cast<long>(getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  std::mt19937 random(seed);
  // Long enough for the bot to start and play a while, short enough for many kills.
  std::uniform_int_distribution<int> wait(300, 3500);
  double lastWork = 0;
  const auto started = std::chrono::steady_clock::now();
  while (tally.kills < kills) {
    const pid_t bot = StartBot(game, mode, folder, seed + static_cast<unsigned>(tally.restarts));
    ++tally.restarts;
    std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
    int status = 0;
    if (waitpid(bot, &status, WNOHANG) == bot) {
      ++tally.endedBeforeKill;  // the bot stopped by itself: a start again all the same
    } else {
      kill(bot, SIGKILL);
      waitpid(bot, &status, 0);
      ++tally.kills;
    }
    for (const std::string& fault : Check(mode, folder, lastWork)) {
      ++tally.violations;
      fmt::print("  violation after kill {} ({}): {}\n", tally.kills, mode, fault);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // What the kills fell among: the changes of the cash the folder kept.
  {
    engine::KeyValueStore store(folder / "prefs.sqlite");
    std::vector<game::LedgerEntry> kept;
    std::string error;
    std::map<std::string, int> byReason;
    if (game::ReadKeptLedger(store, kept, error))
      for (const game::LedgerEntry& e : kept) ++byReason[game::CashReasonName(e.reason)];
    std::string counts;
    for (const auto& [reason, n] : byReason)
      counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", n, reason);
    fmt::print("{}: the kept ledger holds {}\n", mode, counts.empty() ? "no change" : counts);
  }
  fmt::print("{}: {} kills, {} restarts, {} bot runs ended by themselves, {} violations, {:.0f} s\n", mode,
             tally.kills, tally.restarts, tally.endedBeforeKill, tally.violations, seconds);
  fs::remove_all(folder, ec);
  return tally;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = "build/app/packs-pictures", mode = "both";
  int kills = 100;
  unsigned seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--game")
      game = value;
    else if (flag == "--kills")
      kills = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--mode")
      mode = value;
    else if (flag == "--seed")
      seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    else {
      fmt::print(stderr, "bench_kill: {} is not an option (--game, --kills, --mode, --seed)\n", flag);
      return 2;
    }
  }
  if (access(game.c_str(), X_OK) != 0) {
    fmt::print(stderr, "bench_kill: the game {} is not there; build it or give --game\n", game);
    return 2;
  }
  int violations = 0;
  for (const char* m : {"shop", "studio"})
    if (mode == "both" || mode == m) violations += Run(game, m, kills, seed).violations;
  return violations == 0 ? 0 : 1;
}
