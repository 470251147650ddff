/*
 * Turns the studio's lot into store tables and back, and rebuilds the scene from them when a visit
 * starts. OnCreate reads and checks the tables, OnStart restores the buildings and brings back
 * their laborers and the crew, and the next OnUpdate sends the laborers to work. Gather goes the
 * other way, from the live lot and crew to tables. A row that fails its checks is put aside with a
 * reason while the rest still loads. When there are laborers to send, Restored is called only
 * after they have been told to move.
 */
#include "game/studio/construction/StudioKeeper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/Labor.h"
#include "game/studio/construction/LaborSpawner.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"

namespace game {

namespace {

// These column lists serve writing and reading alike. The reader picks values by position, so a
// column added or moved here needs the same change in StudioWorldTables and ReadStudioWorld.
const std::vector<std::string> kHeader{"version", "labor_candidates"};
const std::vector<std::string> kBuildings{"building", "state", "stage", "elapsed", "laborers"};

const char* StateName(int state) {
  return state == 2 ? "built" : state == 1 ? "constructing" : "waiting";
}

// Inverse of StateName for the three known words. Other text gives -1, which ReadStudioWorld turns
// into a refused row instead of a waiting building.
int StateOf(const std::string& name) {
  return name == "built" ? 2 : name == "constructing" ? 1 : name == "waiting" ? 0 : -1;
}

BuildingManager* Manager(engine::Scene& scene) {
  return scene.FindObjectOfType<BuildingManager>(true);
}

}  // namespace

std::vector<engine::StoreTable> StudioWorldTables(const StudioWorld& w) {
  std::vector<engine::StoreTable> t;
  t.push_back({"studio", kHeader, {{int64_t{kStudioWorldVersion}, int64_t{w.laborCandidates}}}});
  engine::StoreTable buildings{"studio_buildings", kBuildings, {}};
  for (size_t i = 0; i < w.buildings.size(); ++i) {
    const StudioWorld::KeptBuilding& b = w.buildings[i];
    // The position in the list identifies the building in the store, so the construction order has
    // to stay the same between visits. A third building under construction at stage 1, with 12.5
    // seconds done and two laborers, becomes {2, "constructing", 1, 12.5, 2}.
    buildings.rows.push_back({static_cast<int64_t>(i), std::string(StateName(b.state)), int64_t{b.stage},
                              static_cast<double>(b.elapsed), int64_t{b.laborers}});
  }
  t.push_back(std::move(buildings));
  return t;
}

StudioWorldRead ReadStudioWorld(engine::KeyValueStore& store, int buildingCount) {
  StudioWorldRead out;
  std::vector<engine::StoreRow> header, rows;
  std::string error;
  if (!store.ReadTable("studio", kHeader, header, error)) {
    // A header table that fails to read still counts as a kept studio, so the buildings below are
    // tried as well and the failure is reported through aside.
    out.found = true;
    out.aside.push_back({"studio", "", "the table cannot be read: " + error});
  }
  if (header.empty() && !out.found) return out;
  out.found = true;
  out.savedAt = SavedAt(store, "studio");
  // One default entry per building in the scene: a building without a usable row comes back
  // waiting at stage 0 with no progress.
  out.world.buildings.assign(static_cast<size_t>(std::max(0, buildingCount)), {});
  if (!header.empty()) {
    const auto* version = header[0].size() > 0 ? std::get_if<int64_t>(&header[0][0]) : nullptr;
    const auto* candidates = header[0].size() > 1 ? std::get_if<int64_t>(&header[0][1]) : nullptr;
    // Versions 1 and 2 are both accepted. If either value is refused, laborCandidates keeps its
    // default of 5 and the building rows are still read.
    if (!version || *version < 1 || *version > kStudioWorldVersion || !candidates || *candidates < 0 ||
        *candidates > 5)
      out.aside.push_back({"studio", RowText(header[0]), "the version or the candidates are not readable"});
    else
      out.world.laborCandidates = static_cast<int>(*candidates);
  }
  if (!store.ReadTable("studio_buildings", kBuildings, rows, error)) {
    out.aside.push_back({"studio_buildings", "", "the table cannot be read: " + error});
    rows.clear();
  }
  for (const engine::StoreRow& row : rows) {
    auto integer = [&](size_t i) -> const int64_t* {
      return i < row.size() ? std::get_if<int64_t>(&row[i]) : nullptr;
    };
    const int64_t* index = integer(0);
    const std::string* state = row.size() > 1 ? std::get_if<std::string>(&row[1]) : nullptr;
    const int64_t* stage = integer(2);
    // NaN marks a missing or wrongly typed value and fails the isfinite check below. A whole
    // number is accepted too, so 12 and 12.0 read the same.
    double elapsed = NAN;
    if (row.size() > 3) {
      if (auto* d = std::get_if<double>(&row[3])) elapsed = *d;
      if (auto* n = std::get_if<int64_t>(&row[3])) elapsed = static_cast<double>(*n);
    }
    const int64_t* laborers = integer(4);
    std::string fault;
    // The tests run in column order and the first to fail gives the reason. Each pointer is
    // checked before it is dereferenced, so a short row is refused, not read past its end. With
    // three buildings, index 3 is refused.
    if (!index || *index < 0 || *index >= buildingCount)
      fault = "the lot has no such building";
    else if (!state || StateOf(*state) < 0)
      fault = "the state is not waiting, constructing or built";
    else if (!stage || *stage < 0 || *stage > 10)
      fault = "the stage is not one";
    else if (!std::isfinite(elapsed) || elapsed < 0 || elapsed > 86400)
      fault = "the progress is not a time";
    else if (!laborers || *laborers < 0 || *laborers > 5)
      fault = "the laborers are not from 0 to 5";
    if (!fault.empty()) {
      out.aside.push_back({"studio_buildings", RowText(row), fault});
      continue;
    }
    // If two rows name the same building, the later one wins.
    out.world.buildings[static_cast<size_t>(*index)] = {
        StateOf(*state), static_cast<int>(*stage), static_cast<float>(elapsed), static_cast<int>(*laborers)};
  }
  return out;
}

void ClearKeptStudio(engine::KeyValueStore& store) {
  // Default values supply the table names and columns without listing them again. The rows are
  // then dropped, the header row included, because ReadStudioWorld takes a header row as the sign
  // of a kept studio.
  std::vector<engine::StoreTable> empty = StudioWorldTables(StudioWorld{});
  for (engine::StoreTable& t : CrewTables(KeptCrew{})) empty.push_back(std::move(t));
  for (engine::StoreTable& t : empty) t.rows.clear();
  store.SubmitBatch({std::move(empty), {}});
  store.WaitForWrites();
}

void StudioKeeper::OnCreate() {
  if (mode.empty()) mode = "studio";
  WorldKeeper::OnCreate();
  BuildingManager* manager = Manager(scene());
  // Without a manager the count is 0, so each kept building row is put aside as having no building
  // on the lot.
  read_ = ReadStudioWorld(engine::Store(), manager ? static_cast<int>(manager->buildings.size()) : 0);
  for (AsideRow& row : read_.aside) {
    // Copied before the next line moves the row away; OnStart's warning reads the copy.
    notLoaded_.push_back(row);
    KeepAside(std::move(row));
  }
  read_.aside.clear();
  if (read_.found) crew_ = ReadKeptCrew(engine::Store());
  for (AsideRow& row : crew_.aside) {
    notLoaded_.push_back(row);
    KeepAside(std::move(row));
  }
  crew_.aside.clear();
  // Before the spawner puts its row out: only the candidates still waiting.
  if (read_.found)
    if (LaborSpawner* spawner = scene().FindObjectOfType<LaborSpawner>(true))
      spawner->laborCount = read_.world.laborCandidates;
}

void StudioKeeper::OnStart() {
  if (!notLoaded_.empty())
    engine::Log::Warning(
        "The kept studio was loaded without {} part{} that could not be read ({}: {}); {} kept aside in the "
        "store",
        notLoaded_.size(), notLoaded_.size() == 1 ? "" : "s", notLoaded_.front().source,
        notLoaded_.front().reason, notLoaded_.size() == 1 ? "it is" : "they are");
  BuildingManager* manager = Manager(scene());
  if (!read_.found || !manager) {
    Restored(read_.found);
    return;
  }
  LaborSpawner* spawner = scene().FindObjectOfType<LaborSpawner>(true);
  Building* current = nullptr;
  // Has to come before the loop: Lot::Restore ignores an index the lot does not hold.
  manager->PlaceInLot();
  Lot& lot = StudioModel::Of(scene()).lot;
  for (size_t i = 0; i < manager->buildings.size() && i < read_.world.buildings.size(); ++i) {
    Building* b = manager->buildings[i].get();
    if (!b) continue;
    const StudioWorld::KeptBuilding& kept = read_.world.buildings[i];
    // A building kept while under construction waits for its laborers to start it again.
    lot.Restore(b->Index(), kept.state == 2 ? BuildingState::Built : BuildingState::Waiting, kept.stage,
                kept.elapsed);
    // The stage reached stands, and no other.
    b->ShowReachedStage();
    // The first building in construction order that is not built becomes the current one.
    if (!b->isBuildingBuilt() && !current) current = b;
    if (b->isBuildingBuilt() || !spawner || !spawner->laborPrefab) continue;
    // At most one laborer per gate comes back: five kept laborers and three gates give three. An
    // empty gate reference falls back to the building's own position.
    for (int n = 0; n < kept.laborers && n < static_cast<int>(b->gatePosition.size()); ++n) {
      glm::vec3 at = b->gatePosition[n] ? b->gatePosition[n]->position() : b->transform().position();
      engine::SceneObject& o = scene().Spawn(spawner->laborPrefab, at);
      if (Labor* labor = o.GetComponent<Labor>()) {
        labor->SetTargetBuilding(b);
        toSend_.emplace_back(*labor, static_cast<int>(i));
      }
    }
  }
  if (current) manager->SetCurrentBuilding(current);
  // Staff come once the writers' office stands, as when it is finished: the
  // kept crew in its rooms and its row, or (kept before the crew was) new writers.
  if (!manager->buildings.empty() && manager->buildings[0] && manager->buildings[0]->isBuildingBuilt()) {
    if (crew_.found)
      RestoreCrew(scene(), crew_.crew);
    else if (StaffManager* staff = StaffManager::Instance; staff && staff->writerSpawner)
      staff->writerSpawner->SpawnStaffs();
  }
  if (toSend_.empty()) Restored(read_.found);
}

void StudioKeeper::OnUpdate() {
  if (sent_ || toSend_.empty()) return;
  // Once they have started: back to work at their gates.
  sent_ = true;
  for (auto& [labor, index] : toSend_)
    if (labor) labor->MoveToBuilding();
  toSend_.clear();
  Restored(read_.found);
}

StudioWorld StudioKeeper::GatherStudio() {
  StudioWorld w;
  BuildingManager* manager = Manager(scene());
  // Without a manager the result has no buildings and the default 5 candidates.
  if (!manager) return w;
  manager->PlaceInLot();
  const Lot& lot = StudioModel::Of(scene()).lot;
  // Capped because ReadStudioWorld refuses a number above 5, and the next visit would lose the
  // value. The laborers below are capped for the same reason.
  w.laborCandidates = std::min(5, lot.candidates());
  for (const auto& ref : manager->buildings) {
    // A null reference still adds a default entry; leaving it out would shift the index of the
    // buildings after it.
    StudioWorld::KeptBuilding kept;
    if (Building* b = ref.get()) {
      const LotBuilding& s = b->State();
      kept.state = s.built() ? 2 : s.constructing() ? 1 : 0;
      kept.stage = s.currentStage;
      kept.elapsed = s.elapsed;
      kept.laborers = std::min(5, lot.LaborersFor(b->Index()));
    }
    w.buildings.push_back(kept);
  }
  return w;
}

std::vector<engine::StoreTable> StudioKeeper::Gather() {
  std::vector<engine::StoreTable> tables = StudioWorldTables(GatherStudio());
  for (engine::StoreTable& t : CrewTables(GatherCrew(scene()))) tables.push_back(std::move(t));
  return tables;
}

}  // namespace game
