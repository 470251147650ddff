#pragma once
// The bot's strategy for the movie studio, as far as the studio plays today:
// from a fresh data folder it opens the studio from the menu (the tutorial
// lot "Movie Set" first), hires the five laborers (rejecting one first),
// frames each building going up with the overhead camera, zooms with the
// wheel, skips one building timer by watching an ad, hires each kind of
// staff, poses the actor, records, plays the newest movie from the list,
// scrubs it and closes the player; that is a cycle. After the tutorial it
// keeps playing into "Gameplay"; after a "Gameplay" cycle it goes home and
// opens the studio again.
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/scenario/Bot.h"

namespace app::scenario {

struct SavedMovie {
  std::string path;
  double duration = 0;
  int frames = 0;
  int width = 0;
  int height = 0;
  // As its premiere showed it.
  std::string title;
  double score = 0;
  long long earnings = 0;
};

struct StudioReport : BotRun {
  int cyclesCompleted = 0;
  int buildingsBuilt = 0;
  int laborersHired = 0;
  int laborersRejected = 0;
  int timersSkipped = 0;
  int staffHired = 0;
  int posesStruck = 0;
  std::vector<SavedMovie> movies;
  // What it found on starting: a kept lot and its buildings built.
  nlohmann::ordered_json found;
};

StudioReport PlayStudio(const BotOptions& options, std::ostream& out, bool verbose = false);

nlohmann::ordered_json ReportToJson(const StudioReport& report);

// `autoplay studio`: plays options.cycles and sums them up.
BotResult AutoplayStudio(const BotOptions& options, std::ostream& out, bool verbose);

}  // namespace app::scenario
