#pragma once
// Keeps the studio's lot between visits: each building's state, stage and
// progress, the laborers at work on it and the laborer candidates still
// waiting, and the crew (StaffKeeping). A visit continues where the last one
// left off.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/shell/WorldKeeper.h"
#include "game/studio/staff/StaffKeeping.h"

namespace game {

class Labor;

struct StudioWorld {
  struct KeptBuilding {
    int state = 0;  // 0 waiting, 1 constructing, 2 built
    int stage = 0;
    float elapsed = 0;  // seconds of work done
    int laborers = 0;   // hired laborers working at it or on their way
    bool operator==(const KeptBuilding&) const = default;
  };
  std::vector<KeptBuilding> buildings;  // in construction order
  int laborCandidates = 5;              // laborers still waiting to be hired
  bool operator==(const StudioWorld&) const = default;
};

// 2: the crew's tables beside the lot's (a version 1 store has no crew kept).
inline constexpr int kStudioWorldVersion = 2;

std::vector<engine::StoreTable> StudioWorldTables(const StudioWorld& world);
struct StudioWorldRead {
  bool found = false;
  StudioWorld world;
  std::vector<AsideRow> aside;
  std::string savedAt;
};
StudioWorldRead ReadStudioWorld(engine::KeyValueStore& store, int buildingCount);
void ClearKeptStudio(engine::KeyValueStore& store);

class StudioKeeper : public WorldKeeper {
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  StudioWorld GatherStudio();
  bool wasKept() const { return read_.found; }
  const std::string& keptAt() const { return read_.savedAt; }
  const std::vector<AsideRow>& notLoaded() const { return notLoaded_; }

 protected:
  std::vector<engine::StoreTable> Gather() override;

 private:
  StudioWorldRead read_;
  KeptCrewRead crew_;
  std::vector<AsideRow> notLoaded_;
  std::vector<std::pair<engine::Ref<Labor>, int>> toSend_;
  bool sent_ = false;
};

}  // namespace game
