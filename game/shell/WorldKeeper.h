#pragma once
// Keeps a mode's world in the store while its scene runs. The mode gathers
// its tables; the keeper saves them when they change (looking at most once a
// second of game time), at once after any key write (so that a change of cash
// and what it paid for reach the file in one transaction), and when the scene
// is left or the game quits. Gathering is on the main loop; the writing is the
// store's writer thread's.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/services/KeyValueStore.h"

namespace game {

// A kept row that could not be brought back: kept in the store's "aside"
// table with the reason, never silently dropped.
struct AsideRow {
  std::string source;  // the table it came from
  std::string row;     // its cells, as JSON
  std::string reason;
};

// Raised once the kept world is back (or none was kept) and saving begins.
struct WorldRestored {
  bool kept = false;  // a world was kept and brought back
};

// A row's cells as a JSON array, for the aside table and the log.
std::string RowText(const engine::StoreRow& row);
// When the mode's world was last saved (UTC, "2027-01-04T10:20:00Z"), or empty.
std::string SavedAt(engine::KeyValueStore& store, const std::string& mode);

class WorldKeeper : public engine::Component {
 public:
  float interval = 1.0f;
  // Names the table of when it was saved: "<mode>_saved".
  std::string mode;

  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

  // Gathers the world and hands it to the writer now (once restored).
  void SaveNow();
  // Stops keeping this scene's world (a start over empties it): nothing more
  // of it is saved; the keys written so far still are.
  void Forget();
  // Puts a row aside with the next save.
  void KeepAside(AsideRow row);
  int savesSubmitted() const { return saves_; }
  engine::Signal<const WorldRestored&> restored;
  bool isRestored() const { return restored_; }

 protected:
  // The mode's tables as they stand; each replaces its table whole.
  virtual std::vector<engine::StoreTable> Gather() = 0;
  // The world is back as it was kept: saving may begin. Nothing is saved
  // before, so a scene that never finished restoring cannot overwrite it.
  void Restored(bool kept);

 private:
  void Leave();

  std::vector<engine::StoreTable> last_;
  std::vector<AsideRow> aside_;
  uint64_t seenWrites_ = 0;
  float sinceLook_ = 0;
  int saves_ = 0;
  int listener_ = 0;
  bool restored_ = false;
  bool left_ = false;
};

}  // namespace game
