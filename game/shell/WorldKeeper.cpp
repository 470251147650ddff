/*
 * Moves a scene's world into the store as it changes. Once a derived keeper calls Restored,
 * OnLateUpdate calls SaveNow after a key write or when the interval has passed, and SaveNow
 * submits a batch if the tables, the keys or the rows put aside call for one. Leaving the scene
 * saves one last time through Leave, while Forget ends the keeping without that save; left_ makes
 * either of them final.
 */
#include "game/shell/WorldKeeper.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace game {

std::string RowText(const engine::StoreRow& row) {
  nlohmann::json cells = nlohmann::json::array();
  for (const engine::StoreCell& cell : row) {
    if (auto* i = std::get_if<int64_t>(&cell))
      cells.push_back(*i);
    else if (auto* d = std::get_if<double>(&cell))
      cells.push_back(*d);
    else if (auto* t = std::get_if<std::string>(&cell))
      cells.push_back(*t);
    else
      cells.push_back(nullptr);
  }
  // Invalid UTF-8 is replaced instead of raising an exception, so a damaged row can still be
  // written out. A row of 3, "a" and a null cell gives [3,"a",null].
  return cells.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string SavedAt(engine::KeyValueStore& store, const std::string& mode) {
  std::vector<engine::StoreRow> rows;
  std::string error;
  if (!store.ReadTable(mode + "_saved", {"at"}, rows, error) || rows.empty() || rows[0].empty()) return {};
  auto* at = std::get_if<std::string>(&rows[0][0]);
  return at ? *at : std::string();
}

void WorldKeeper::OnCreate() {
  engine::KeyValueStore& store = engine::Store();
  store.DeferWrites(true);
  seenWrites_ = store.writeCount();
  listener_ = engine::Runtime::Current().sceneUnloading.AddListener([this](engine::Scene& scene) {
    if (&scene == &this->scene()) Leave();
  });
}

void WorldKeeper::OnDestroy() {
  engine::Runtime::Current().sceneUnloading.RemoveListener(listener_);
  Leave();
}

void WorldKeeper::Restored(bool kept) {
  // Set first, since SaveNow returns early without it.
  restored_ = true;
  sinceLook_ = 0;
  SaveNow();
  restored.Raise(WorldRestored{kept});
}

void WorldKeeper::KeepAside(AsideRow row) {
  aside_.push_back(std::move(row));
}

void WorldKeeper::SaveNow() {
  if (!restored_ || left_) return;
  engine::KeyValueStore& store = engine::Store();
  std::vector<engine::StoreTable> tables = Gather();
  const uint64_t writes = store.writeCount();
  const bool keysWritten = writes != seenWrites_;
  // The first save goes out even when the tables equal the empty last_. The time of saving is
  // added to the batch only, not to last_, or every look would find a difference.
  if (!keysWritten && aside_.empty() && tables == last_ && saves_ > 0) return;
  engine::StoreBatch batch;
  batch.replace = tables;
  batch.replace.push_back({mode + "_saved", {"at"}, {{engine::UtcTimestamp()}}});
  if (!aside_.empty()) {
    engine::StoreTable aside{"aside", {"at", "source", "row", "reason"}, {}};
    const std::string at = engine::UtcTimestamp();
    for (AsideRow& row : aside_) aside.rows.push_back({at, row.source, row.row, row.reason});
    batch.append.push_back(std::move(aside));
    aside_.clear();
  }
  store.SubmitBatch(std::move(batch));
  last_ = std::move(tables);
  seenWrites_ = writes;
  ++saves_;
}

void WorldKeeper::OnLateUpdate() {
  if (!restored_ || left_) return;
  sinceLook_ += engine::Time::deltaTime();
  // A key written (cash above all) goes at once with the world it paid for.
  if (engine::Store().writeCount() != seenWrites_ || sinceLook_ >= interval) {
    sinceLook_ = 0;
    SaveNow();
  }
}

void WorldKeeper::Forget() {
  if (left_) return;
  left_ = true;
  engine::KeyValueStore& store = engine::Store();
  store.WaitForWrites();
  store.DeferWrites(false);
}

void WorldKeeper::Leave() {
  if (left_) return;
  // Has to come before left_ is set, because SaveNow does nothing afterwards.
  SaveNow();
  left_ = true;
  engine::KeyValueStore& store = engine::Store();
  store.WaitForWrites();
  store.DeferWrites(false);
}

}  // namespace game
