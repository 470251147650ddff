/*
 * Carries the crew between the running scene and two store tables. On the way out, GatherCrew
 * combines the model's record with the staff standing in the scene, and CrewTables turns that into
 * rows; on the way back, ReadKeptCrew checks the rows and RestoreCrew places the people again.
 * Hires and waiting candidates share one table, told apart by the place column. Rows that cannot
 * be read are set aside with a reason.
 */
#include "game/studio/staff/StaffKeeping.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "game/studio/staff/StaffSpawner.h"

namespace game {

namespace {

const std::vector<std::string> kCrew{"step", "cycle", "cast"};
// StaffRow writes and ReadKeptCrew reads by position, so a change of order here must be made in
// both: 0 to 4 are place to female, 5 to 8 the outfit from shirt to shoes.
const std::vector<std::string> kStaff{"place", "kind", "name",    "record", "female",
                                      "shirt", "head", "glasses", "shoes"};
constexpr StaffType kKinds[] = {StaffType::Writer, StaffType::Director, StaffType::Actor,
                                StaffType::Production};

// The inverse of StaffTypeName over the four hireable kinds; None stands for an unknown name,
// which makes ReadKeptCrew set the row aside.
StaffType KindOf(const std::string& name) {
  for (StaffType kind : kKinds)
    if (StaffTypeName(kind) == name) return kind;
  return StaffType::None;
}

// Null for None and for a kind whose spawner is not set, so callers test the result.
StaffSpawner* SpawnerFor(StaffManager& manager, StaffType kind) {
  switch (kind) {
    case StaffType::Writer:
      return manager.writerSpawner.get();
    case StaffType::Director:
      return manager.directorSpawner.get();
    case StaffType::Actor:
      return manager.actorSpawner.get();
    case StaffType::Production:
      return manager.productionSpawner.get();
    case StaffType::None:
      break;
  }
  return nullptr;
}

engine::StoreRow StaffRow(const char* place, const CrewHire& h) {
  return {std::string(place),
          std::string(StaffTypeName(h.kind)),
          h.name,
          h.record,
          int64_t{h.female},
          int64_t{h.outfit[0]},
          int64_t{h.outfit[1]},
          int64_t{h.outfit[2]},
          int64_t{h.outfit[3]}};
}

}  // namespace

std::vector<engine::StoreTable> CrewTables(const KeptCrew& c) {
  std::vector<engine::StoreTable> t;
  // This table gets its one row even when nobody is hired, so an empty one on reading means that
  // no crew was kept.
  t.push_back({"studio_crew",
               kCrew,
               {{int64_t{static_cast<int>(c.record.step)}, int64_t{c.record.cycle}, c.record.cast}}});
  engine::StoreTable staff{"studio_staff", kStaff, {}};
  for (const CrewHire& h : c.record.hires) staff.rows.push_back(StaffRow("room", h));
  for (const CrewHire& h : c.candidates) staff.rows.push_back(StaffRow("row", h));
  t.push_back(std::move(staff));
  return t;
}

// found turns true once the header row is good. A bad header stops the reading before the staff;
// an unreadable staff table still gives the step, cycle and cast, with nobody hired or waiting.
KeptCrewRead ReadKeptCrew(engine::KeyValueStore& store) {
  KeptCrewRead out;
  std::vector<engine::StoreRow> header, rows;
  std::string error;
  if (!store.ReadTable("studio_crew", kCrew, header, error)) {
    out.aside.push_back({"studio_crew", "", "the table cannot be read: " + error});
    return out;
  }
  // A store kept before the crew was: the crew starts as a new visit's did.
  if (header.empty()) return out;
  const engine::StoreRow& h = header[0];
  const auto* step = h.size() > 0 ? std::get_if<int64_t>(&h[0]) : nullptr;
  const auto* cycle = h.size() > 1 ? std::get_if<int64_t>(&h[1]) : nullptr;
  const auto* cast = h.size() > 2 ? std::get_if<std::string>(&h[2]) : nullptr;
  // The range is checked before the cast, so no number outside HireWriter to WatchMovie becomes a
  // CrewStep.
  if (!step || *step < static_cast<int>(CrewStep::HireWriter) ||
      *step > static_cast<int>(CrewStep::WatchMovie) || !cycle || *cycle < 0 || !cast) {
    out.aside.push_back({"studio_crew", RowText(h), "the step, the cycle or the cast is not readable"});
    return out;
  }
  out.found = true;
  out.crew.record.step = static_cast<CrewStep>(*step);
  // Capped before narrowing to int: a kept 5,000,000,000 becomes 1,000,000,000, which also leaves
  // room for the increment in RestoreCrew.
  out.crew.record.cycle = static_cast<int>(std::min<int64_t>(*cycle, 1'000'000'000));
  out.crew.record.cast = *cast;
  if (!store.ReadTable("studio_staff", kStaff, rows, error)) {
    out.aside.push_back({"studio_staff", "", "the table cannot be read: " + error});
    rows.clear();
  }
  for (const engine::StoreRow& row : rows) {
    auto text = [&](size_t i) { return i < row.size() ? std::get_if<std::string>(&row[i]) : nullptr; };
    auto number = [&](size_t i) { return i < row.size() ? std::get_if<int64_t>(&row[i]) : nullptr; };
    const std::string* place = text(0);
    const std::string* kind = text(1);
    const std::string* name = text(2);
    const std::string* record = text(3);
    const int64_t* female = number(4);
    CrewHire hire;
    bool lookOk = true;
    for (size_t s = 0; s < 4; ++s) {
      const int64_t* item = number(5 + s);
      // Items 0 to 64 pass; a -1, a 65 or a missing column makes the whole row unreadable.
      if (!item || *item < 0 || *item > 64)
        lookOk = false;
      else
        hire.outfit[s] = static_cast<int>(*item);
    }
    std::string fault;
    // The first failed test names the fault, and each pointer is tested before it is followed.
    if (!place || (*place != "room" && *place != "row"))
      fault = "the place is not a room or the row";
    else if (!kind || KindOf(*kind) == StaffType::None)
      fault = "the kind is not a staff kind";
    else if (!name || name->empty() || name->size() > 200 || !record || !female || !lookOk)
      fault = "the name, the record or the look is not readable";
    if (!fault.empty()) {
      out.aside.push_back({"studio_staff", RowText(row), fault});
      continue;
    }
    hire.kind = KindOf(*kind);
    hire.name = *name;
    hire.record = *record;
    hire.female = *female != 0;
    (*place == "room" ? out.crew.record.hires : out.crew.candidates).push_back(std::move(hire));
  }
  return out;
}

// With no staff manager, or one that belongs to another scene, the result is the model's record
// alone, without candidates or refreshed looks.
KeptCrew GatherCrew(engine::Scene& scene) {
  KeptCrew kept;
  kept.record = StudioModel::Of(scene).crew.Record();
  StaffManager* manager = StaffManager::Instance;
  if (!manager || &manager->scene() != &scene) return kept;
  // Marks hires already matched to someone in the scene: of two writers with the same name, the
  // first one found updates the first hire and the next one the second.
  std::vector<bool> seen(kept.record.hires.size(), false);
  for (StaffType kind : kKinds) {
    StaffSpawner* spawner = SpawnerFor(*manager, kind);
    if (!spawner) continue;
    for (const auto& s : spawner->spawnedStaff) {
      // Leavers are skipped, or they would come back as candidates.
      if (!s || s->object().isDestroyed() || s->isLeaving) continue;
      const CrewHire who = s->Describe();
      // A hire's look as it is now; its record as the crew keeps it.
      bool hired = false;
      for (size_t i = 0; i < kept.record.hires.size(); ++i) {
        CrewHire& h = kept.record.hires[i];
        if (seen[i] || h.kind != who.kind || h.name != who.name) continue;
        seen[i] = hired = true;
        h.female = who.female;
        h.outfit = who.outfit;
        break;
      }
      // isHired alone would not tell: it is set when the glide ends, while OnHired tells the crew
      // before the glide begins. Someone hired who matches no entry goes into neither list.
      if (!hired && !s->isHired) {
        CrewHire candidate = who;
        candidate.record.clear();  // drawn afresh when presented
        kept.candidates.push_back(std::move(candidate));
      }
    }
  }
  return kept;
}

// The crew's record is restored first, then the hires are placed in their rooms, then a row is
// brought out, and Resume comes last. Does nothing unless the staff manager belongs to this scene.
void RestoreCrew(engine::Scene& scene, const KeptCrew& kept) {
  StaffManager* manager = StaffManager::Instance;
  if (!manager || &manager->scene() != &scene) return;
  Crew& crew = StudioModel::Of(scene).crew;
  CrewRecord record = kept.record;
  std::vector<CrewHire> row = kept.candidates;
  if (record.step == CrewStep::WatchMovie) {
    // Kept after the movie was saved: its staff have left; the next cycle's writers come.
    record.step = CrewStep::HireWriter;
    record.hires.clear();
    // Changes the local copy, not kept: cycle 3 at WatchMovie is restored as cycle 4 at
    // HireWriter.
    ++record.cycle;
    row.clear();
  }
  crew.Restore(record);
  for (const CrewHire& hire : record.hires) {
    StaffSpawner* spawner = SpawnerFor(*manager, hire.kind);
    if (!spawner) continue;
    // Stays null when no listed record has the kept name; the hire is placed all the same.
    StaffRecord info;
    for (const StaffRecord& r : manager->StaffList(hire.kind))
      if (r && r->characterName == hire.record) info = r;
    StaffRoom* room = StaffRoomManager::Instance ? StaffRoomManager::Instance->Room(hire.kind) : nullptr;
    Staff* staff = spawner->PlaceHired(hire, room, info);
    // Hires can include several actors, but the cast holds one: the actor whose name the record
    // gives, replacing any earlier entry as OnHired does.
    if (staff && hire.kind == StaffType::Actor && hire.name == record.cast && CinemaActors::Instance) {
      CinemaActors::Instance->characterCustomizations.clear();
      CinemaActors::Instance->AddActor(staff->GetComponent<CharacterCustomization>());
    }
  }
  bool rowOut = false;
  for (StaffType kind : kKinds) {
    std::vector<CrewHire> ofKind;
    for (const CrewHire& c : row)
      if (c.kind == kind) ofKind.push_back(c);
    StaffSpawner* spawner = SpawnerFor(*manager, kind);
    // A kept row whose kind has no spawner is passed over and does not count as brought out, so
    // the step's own row can still come below.
    if (ofKind.empty() || !spawner) continue;
    spawner->SpawnKept(ofKind);
    rowOut = true;
  }
  // No row was waiting: the one the step wants comes, as after the hire before it.
  if (!rowOut)
    if (StaffSpawner* spawner = SpawnerFor(*manager, Crew::KindFor(record.step))) spawner->SpawnStaffs();
  crew.Resume();
}

}  // namespace game
