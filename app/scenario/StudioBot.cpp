/*
 * Plays the movie studio the way a player would, by clicking UI paths and reading the state dump
 * to decide what comes next. RunBot drives StudioStrategy, whose Turn takes one small step at a
 * time, chosen from the scene, the panels on show and a few flags. A cycle opens the studio, hires
 * people while the buildings go up, records and watches a movie, and ends once the lot is built.
 * Counters gather in the strategy's report, which PlayStudio joins with the run's general figures
 * for the JSON and summary line.
 */
#include "app/scenario/StudioBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/scenario/StateDump.h"
#include "engine/core/Screen.h"
#include "engine/services/KeyValueStore.h"
#include "game/studio/construction/StudioKeeper.h"

namespace app::scenario {

namespace {

using engine::SceneObject;

constexpr const char* kHirePanel = "HUD/Hire Panel/Labor Hire Panel";
constexpr const char* kSkip = "HUD/Progress Popup/Skip";
constexpr const char* kStaffPanel = "HUD/Hire Panel/Staff Hire Panel";
constexpr const char* kRecordPanel = "HUD/Cinema/Record Panel";
constexpr const char* kList = "HUD/Cinema/Video List";
constexpr const char* kPlayer = "HUD/Cinema/Video Player";
constexpr const char* kPremiere = "HUD/Cinema/Premiere";
constexpr const char* kShots = "HUD/Cinema/Shot Panel";
constexpr const char* kActions = "HUD/Cinema/Animation Panel";
constexpr const char* kKeepPlaying = "HUD/Tutorial Complete/Window/Keep Playing";
constexpr double kMenuSeconds = 3;

// Works as a state machine spread over turns: most knowledge is read afresh from the driver, and
// the flags below hold just what the screen cannot tell, such as whether this cycle's movie was
// already recorded.
class StudioStrategy : public BotStrategy {
 public:
  StudioStrategy(int cycles, bool continuing) : cycles_(cycles), continuing_(continuing) {}

  // Returns the reason when the run cannot start, or an empty string on success.
  std::string Begin(Driver& driver) override {
    d_ = &driver;
    engine::KeyValueStore& store = engine::Store();
    // Clearing comes before reading, so that "found" describes the world this run starts from and
    // not one it has discarded.
    if (!continuing_) game::ClearKeptStudio(store);
    const game::StudioWorldRead kept = game::ReadStudioWorld(store, 5);
    int built = 0;
    for (const auto& b : kept.world.buildings) built += b.state == 2;
    report_.found = {{"kept", kept.found},
                     {"buildingsBuilt", built},
                     {"laborCandidates", kept.found ? kept.world.laborCandidates : 5}};
    if (!driver.world().LoadScene("Menu")) return "the menu did not load";
    driver.Frames(2);
    return "";
  }

  bool Finished() const override { return report_.cyclesCompleted >= cycles_; }

  // The order of the checks is the priority: ads and resuming, then the menu, scene changes,
  // hiring panels, the shoot, and finally the building timer and idle waiting. A step that acts
  // returns at once, so the next turn decides from fresh state.
  void Turn(Driver& driver) override {
    d_ = &driver;
    if (WatchAd(driver) || Resume(driver)) return;
    const std::string scene = driver.scene().name();
    if (scene == "Menu") {
      // Set on the first turn in the menu and left alone afterwards; otherwise the wait in
      // OpenStudio would restart each turn and never end.
      if (!inMenu_) menuSince_ = driver.gameSeconds();
      inMenu_ = true;
      leaving_ = false;
      OpenStudio();
      return;
    }
    inMenu_ = false;
    // After Keep Playing, a scene name other than the one left shows that the next lot has loaded.
    // After going home leftScene_ is empty, so reaching the menu is what clears the flag.
    if (leaving_ && !leftScene_.empty() && scene != leftScene_) leaving_ = false;
    if (leaving_ || (scene != "Movie Set" && scene != "Gameplay")) {
      Wait(0.5);  // on the way home, or a load under way
      return;
    }
    // Must run before the steps below, which rely on the flags StartCycle resets.
    if (!sceneSeen_) StartCycle();
    if (Shown(kHirePanel)) {
      HireOrReject();
      return;
    }
    if (Shown(kStaffPanel)) {
      HireStaff();
      return;
    }
    if (Shoot()) return;
    // The count lives in the report and is not reset between cycles, so one timer is skipped in
    // the whole run. A click that misses leaves it at zero and is tried again.
    if (timersSkipped() == 0 && Shown(kSkip)) {
      Note("skips the building timer with an ad");
      if (Click(kSkip)) report_.timersSkipped++;
      Wait(0.5);
      return;
    }
    FrameBuildingGoingUp();
    Wait(1.0);
  }

  // Adds the buildings of a cycle cut short. EndCycle clears sceneSeen_ after adding its own, so a
  // finished lot is not counted twice.
  void End(Driver& driver) override {
    d_ = &driver;
    if (sceneSeen_) report_.buildingsBuilt += BuiltCount();
  }

  StudioReport& report() { return report_; }

 private:
  // At least one frame passes even for a tiny wait, so game time moves on.
  void Wait(double seconds) { d_->Frames(std::max(1, engine::HeadlessWorld::FramesFor(seconds))); }
  void Note(const std::string& text) { BotStrategy::Note(*d_, text); }
  SceneObject* Shown(const std::string& path) { return d_->Shown(path); }
  // A failed click is noted and reported as false instead of stopping the run; callers raise their
  // counters only on true.
  bool Click(const std::string& path) {
    Outcome done = d_->Click(path);
    if (!done) Note(fmt::format("could not click: {}", done.why()));
    return static_cast<bool>(done);
  }
  int timersSkipped() const { return report_.timersSkipped; }

  // A player takes in the menu for a moment, long enough for its ad to load.
  void OpenStudio() {
    // Both conditions must be over, the loading screen and the three game seconds since the menu
    // was entered. The mode window is then opened and used on separate turns.
    if (Shown("Menu Canvas/Loading Screen") || d_->gameSeconds() - menuSince_ < kMenuSeconds) {
      Wait(0.5);
      return;
    }
    if (!Shown("Menu Canvas/ModeSelection")) {
      Click("Menu Canvas/Play");
      return;
    }
    Note("opens the movie studio");
    Click("Menu Canvas/ModeSelection/Window/MovieStudio");
    Wait(1.0);
  }

  // The lot's buildings as the state lists them, in construction order.
  struct BuildingView {
    std::string name, state;
  };
  // Takes a new snapshot per call and returns copies, so the result outlives the snapshot. Rows
  // without a text name and state are skipped, and a missing list gives an empty vector.
  std::vector<BuildingView> Buildings() {
    std::vector<BuildingView> out;
    State s = d_->Now();
    const State* list = StateAt(s, "studio.buildings");
    if (!list || !list->is_array()) return out;
    for (const State& b : *list)
      if (b.contains("name") && b["name"].is_string() && b.contains("state") && b["state"].is_string())
        out.push_back({b["name"].get<std::string>(), b["state"].get<std::string>()});
    return out;
  }

  // Staff are hired through the detail panel: a candidate dragged onto its
  // room lands only when the drop hits the room's screen rect, which the
  // overhead camera moves, so the panel is the reliable hand here.
  void HireStaff() {
    const std::string kind = Text("studio.staff.kind");
    Note(fmt::format("hires the {} {}", kind, d_->TextAt(std::string(kStaffPanel) + "/Name")));
    if (Click(std::string(kStaffPanel) + "/Hire")) report_.staffHired++;
    Wait(0.5);
  }

  // The snapshot stays in a local because StateAt points into it. A missing or non-text value
  // reads as an empty string.
  std::string Text(const std::string& key) {
    State s = d_->Now();
    const State* v = StateAt(s, key);
    return v && v->is_string() ? v->get<std::string>() : "";
  }
  // A missing or non-boolean value counts as false, so the shoot simply moves past that check.
  bool Flag(const std::string& key) {
    State s = d_->Now();
    const State* v = StateAt(s, key);
    return v && v->is_boolean() && v->get<bool>();
  }

  // The shoot, one step a turn: open the recorder, pose the actor, record,
  // wait for the save, open the list, play the newest movie, scrub, close.
  bool Shoot() {
    // Returning true means the turn is used up; false lets Turn go on to timers and buildings. The
    // premiere is read before Continue is clicked, while its state is still there.
    if (Shown(kPremiere)) {
      ReadPremiere();
      Click(std::string(kPremiere) + "/Window/Continue");
      Wait(0.5);
      return true;
    }
    if (Shown(kPlayer)) {
      WatchMovie();
      return true;
    }
    if (Shown(kList)) {
      // The list is met twice: before the movie is watched it leads to the player, and afterwards
      // it only needs closing.
      if (played_) {
        Click(std::string(kList) + "/Window/Close");
        return true;
      }
      const std::string length = Text("studio.recordings.0.length");
      if (length.empty() || length == "--:--") {
        Wait(0.5);  // the newest row is still being read
        return true;
      }
      Note(fmt::format("plays {} ({})", Text("studio.recordings.0.name"), length));
      Click(std::string(kList) + "/Window/Rows/Content/Video Row/Play");
      Wait(0.5);
      return true;
    }
    // The short wait below makes Direct look about four times a second, close enough to hit its
    // cut times.
    if (Flag("studio.recorder.recording")) {
      Direct();
      Wait(0.25);
      return true;
    }
    if (Flag("studio.recorder.saving")) {
      Wait(0.5);
      return true;
    }
    if (played_) {
      if (!AllBuilt()) return false;  // the lot is finished before the cycle ends
      if (Shown(kKeepPlaying)) {
        EndCycle();
        return true;
      }
      // In this scene the cycle ends through the Keep Playing panel, so its absence means waiting;
      // in the other one the cycle ends straight away.
      if (d_->scene().name() == "Movie Set") {
        Wait(0.5);  // the tutorial's end panel is on its way
        return true;
      }
      EndCycle();
      return true;
    }
    if (!recorded_ && Shown("HUD/Cinema/Open Recorder")) {
      Note("opens the recorder");
      Click("HUD/Cinema/Open Recorder");
      Wait(0.2);
      return true;
    }
    if (Shown(kRecordPanel)) {
      // The same panel serves before and after the take, and recorded_ decides whether it leads to
      // the list of movies or to a new recording.
      if (recorded_) {
        Note("opens the list of movies");
        Click(std::string(kRecordPanel) + "/Movies");
        Wait(0.5);
        return true;
      }
      // The pose is struck before Record is clicked, so the take opens with the actor already in
      // it.
      if (Shown("HUD/Cinema/Animation Panel/Greet")) {
        Note("poses the actor: Greet");
        if (Click("HUD/Cinema/Animation Panel/Greet")) report_.posesStruck++;
      }
      Note("records");
      // Set only when the click landed, so a missed Record is tried again on the next turn.
      if (Click(std::string(kRecordPanel) + "/Record")) recorded_ = true;
      Wait(0.5);
      return true;
    }
    return false;
  }

  // A director's take: Greet on the wide shot, then a cut to the medium
  // shot for Sit, then one to the close-up for Play, a cut every second and
  // a half or so.
  void Direct() {
    // Time and shot index come from one snapshot, so they belong to the same moment.
    State s = d_->Now();
    const State* elapsed = StateAt(s, "studio.recorder.elapsed");
    const State* shot = StateAt(s, "studio.takes.shotIndex");
    if (!elapsed || !elapsed->is_number() || !shot || !shot->is_number()) return;
    const double t = elapsed->get<double>();
    const int now = shot->get<int>();
    auto cut = [&](const char* shotName, const char* action) {
      Note(fmt::format("cuts to the {} shot: {}", shotName, action));
      Click(std::string(kShots) + "/" + shotName);
      if (Click(std::string(kActions) + "/" + action)) report_.posesStruck++;
    };
    // `now` is not refreshed after a cut, so one call makes at most one. At shot 0 and t = 1.5 it
    // cuts to Medium; a later turn that reads shot 1 and t = 3.2 or more cuts to Close. If the
    // shot did not change, the next turn tries again.
    if (now == 0 && t >= 1.5) cut("Medium", "Sit");
    if (now == 1 && t >= 3.2) cut("Close", "Play");
  }

  void ReadPremiere() {
    State s = d_->Now();
    const State* p = StateAt(s, "studio.premiere");
    if (!p || !p->is_object()) return;
    // The file, duration and size stay blank here; WatchMovie fills those from the player and
    // takes just the title, score and earnings from this record.
    premiere_ = {
        "", 0, 0, 0, 0, p->value("title", std::string()), p->value("score", 0.0), p->value("earnings", 0LL)};
    Note(fmt::format("premiere of \"{}\": {:.2f} stars, ${} at the box office", premiere_.title,
                     premiere_.score, premiere_.earnings));
    if (const auto critics = p->find("critics"); critics != p->end() && critics->is_array())
      for (const State& c : *critics)
        Note(fmt::format("  {} gives {}: {}", c.value("critic", std::string()), c.value("stars", 0),
                         c.value("line", std::string())));
  }

  void WatchMovie() {
    // The first turn in the player records the movie's data and scrubs; a later one closes it.
    if (!scrubbed_) {
      Wait(1.0);
      State s = d_->Now();
      const State* p = StateAt(s, "studio.player");
      // A player that reports no frames adds no movie to the report, yet the bot still scrubs and
      // closes so that the cycle can go on.
      if (p && p->is_object() && p->value("frameCount", 0) > 0) {
        SavedMovie m{p->value("file", std::string()),
                     p->value("duration", 0.0),
                     p->value("frameCount", 0),
                     p->value("width", 0),
                     p->value("height", 0),
                     premiere_.title,
                     premiere_.score,
                     premiere_.earnings};
        Note(fmt::format("watches {}: {:.2f} s, {} frames, {} x {}", m.path, m.duration, m.frames, m.width,
                         m.height));
        report_.movies.push_back(m);
      }
      Note("scrubs to the middle");
      if (Outcome done = d_->SetSlider(std::string(kPlayer) + "/Controls/Progress", 0.5f); !done)
        Note(done.why());
      // Set even when the slider could not be moved; trying again would add the same movie to the
      // report a second time.
      scrubbed_ = true;
      Wait(1.0);
      return;
    }
    Note("closes the player");
    // played_ waits for a successful close, so a missed click brings the bot back here next turn.
    if (Click(std::string(kPlayer) + "/Controls/Close")) played_ = true;
    Wait(0.5);
  }

  void StartCycle() {
    const std::vector<BuildingView> buildings = Buildings();
    // Without buildings the lot could never count as finished, so the run stops here with a reason
    // instead of waiting for it.
    if (buildings.empty())
      throw Stopped{fmt::format("\"{}\" shows no buildings to put up", d_->scene().name())};
    sceneSeen_ = true;
    // Cleared together, since the new cycle has its own movie to record, scrub and close.
    recorded_ = scrubbed_ = played_ = false;
    framed_.clear();
    Note(fmt::format("plays \"{}\": {} buildings to put up", d_->scene().name(), buildings.size()));
    // A notch closer, as a player looks at the lot.
    d_->Wheel({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}, 1);
  }

  // all_of is true for an empty list, so the emptiness check keeps an unreadable state from
  // passing as a finished lot.
  bool AllBuilt() {
    const std::vector<BuildingView> buildings = Buildings();
    return !buildings.empty() && std::all_of(buildings.begin(), buildings.end(),
                                             [](const BuildingView& b) { return b.state == "built"; });
  }
  int BuiltCount() {
    int built = 0;
    for (const BuildingView& b : Buildings()) built += b.state == "built";
    return built;
  }

  void HireOrReject() {
    const std::string name = d_->TextAt(std::string(kHirePanel) + "/Name");
    // The rejection count spans the run, so the first laborer is turned down and the later ones
    // are hired, in later cycles too. If the Reject click misses, the next turn tries to reject
    // again.
    if (report_.laborersRejected == 0) {
      Note(fmt::format("rejects {}", name));
      if (Click(std::string(kHirePanel) + "/Reject")) report_.laborersRejected++;
    } else {
      Note(fmt::format("hires {}", name));
      if (Click(std::string(kHirePanel) + "/Hire")) report_.laborersHired++;
    }
    Wait(0.5);
  }

  // A building going up is looked at once.
  void FrameBuildingGoingUp() {
    // Takes the first building under construction not yet seen in this cycle and leaves the others
    // for later turns.
    for (const BuildingView& b : Buildings()) {
      if (b.state != "constructing" || framed_.count(b.name)) continue;
      // Remembered before the lookup, so a building that is not on show is passed over from then
      // on instead of holding up the others.
      framed_.insert(b.name);
      if (SceneObject* building = Shown(b.name)) {
        Note(fmt::format("looks at {} going up", b.name));
        if (Outcome looked = d_->Look(*building); !looked) Note(looked.why());
      }
      return;
    }
  }

  void EndCycle() {
    // Counted first, because the number is read from the live scene and leaving it would lose the
    // lot.
    report_.buildingsBuilt += BuiltCount();
    report_.cyclesCompleted++;
    // Makes the next lot's first turn run StartCycle, and keeps End from adding these buildings
    // again.
    sceneSeen_ = false;
    Note(fmt::format("cycle {} done: the movie is watched", report_.cyclesCompleted));
    if (Finished()) return;
    if (Shown(kKeepPlaying)) {
      Note("keeps playing in the studio");
      leftScene_ = d_->scene().name();  // before the click, whose frame may load the next lot
      leaving_ = Click(kKeepPlaying);
      Wait(1.0);
      return;
    }
    Note("goes home for the next cycle");
    // Home is pressed only if the pause menu click landed, and leaving_ becomes true only if both
    // did; otherwise Turn would wait for a departure that never comes.
    leaving_ = Click("HUD/Pause") && Click("HUD/PauseMenu/Window/Home");
    leftScene_.clear();
    Wait(1.0);
  }

  Driver* d_ = nullptr;
  int cycles_;
  bool continuing_ = false;
  StudioReport report_;
  // True from StartCycle to EndCycle, that is, while a cycle is in progress.
  bool sceneSeen_ = false;
  bool inMenu_ = false;
  bool leaving_ = false;                                       // home was pressed; the lot is left behind
  bool recorded_ = false, scrubbed_ = false, played_ = false;  // this cycle's movie
  std::string leftScene_;                                      // left by a button that loads another lot
  double menuSince_ = 0;
  // Names of buildings already looked at; StartCycle empties it, so they are looked at again in a
  // new cycle.
  std::set<std::string> framed_;
  SavedMovie premiere_;  // the last premiere's title, score and earnings
};

}  // namespace

StudioReport PlayStudio(const BotOptions& options, std::ostream& out, bool verbose) {
  StudioStrategy strategy(options.cycles, options.continuing);
  BotRun run = RunBot(strategy, options, out, verbose);
  StudioReport report = strategy.report();
  // The strategy's report holds its own counters while RunBot returns the general run figures.
  // Assigning through the base reference fills in those inherited fields and leaves the studio's
  // counters as they are.
  static_cast<BotRun&>(report) = std::move(run);
  return report;
}

nlohmann::ordered_json ReportToJson(const StudioReport& r) {
  nlohmann::ordered_json j;
  j["cyclesCompleted"] = r.cyclesCompleted;
  j["buildingsBuilt"] = r.buildingsBuilt;
  j["laborersHired"] = r.laborersHired;
  j["laborersRejected"] = r.laborersRejected;
  j["timersSkipped"] = r.timersSkipped;
  j["staffHired"] = r.staffHired;
  j["posesStruck"] = r.posesStruck;
  j["found"] = r.found;
  nlohmann::ordered_json movies = nlohmann::ordered_json::array();
  // Durations are rounded to hundredths: 3.456 is scaled to 345.6, rounded to 346 and written as
  // 3.46.
  for (const SavedMovie& m : r.movies)
    movies.push_back({{"path", m.path},
                      {"duration", std::round(m.duration * 100.0) / 100.0},
                      {"frames", m.frames},
                      {"width", m.width},
                      {"height", m.height},
                      {"title", m.title},
                      {"score", m.score},
                      {"earnings", m.earnings}});
  j["movies"] = std::move(movies);
  AddRunFields(r, j);
  return j;
}

BotResult AutoplayStudio(const BotOptions& options, std::ostream& out, bool verbose) {
  const StudioReport r = PlayStudio(options, out, verbose);
  std::string movies;
  // The first movie opens the bracket and later ones follow a semicolon, so with no movies the
  // summary has no empty brackets.
  for (const SavedMovie& m : r.movies)
    movies +=
        fmt::format("{}\"{}\" {:.2f} stars ${}", movies.empty() ? " (" : "; ", m.title, m.score, m.earnings);
  if (!movies.empty()) movies += ")";
  return {fmt::format(
              "autoplay studio: {} of {} cycles, {} buildings built, {} laborers hired, {} movies saved{}, "
              "{} errors, {} warnings, {:.1f} game minutes in {:.1f} s wall time ({:.0f}x)",
              r.cyclesCompleted, options.cycles, r.buildingsBuilt, r.laborersHired, r.movies.size(), movies,
              r.errors, r.warnings, r.frames * static_cast<double>(Driver::kFrameTime) / 60.0, r.wallSeconds,
              r.ratio),
          ReportToJson(r), r};
}

}  // namespace app::scenario
