#pragma once
// Keeps the studio's crew between visits in the store's studio tables: the
// cycle's step and count, the cast, the hired staff (who stand in their
// rooms again) and the candidates' row as it stood, each with its name and
// look. A visit goes on with the same hires and the same objective line.
#include <string>
#include <vector>

#include "game/shell/WorldKeeper.h"
#include "game/studio/model/Crew.h"

namespace engine {
class Scene;
}

namespace game {

struct KeptCrew {
  CrewRecord record;
  // The candidates waiting, in their row's order.
  std::vector<CrewHire> candidates;
  bool operator==(const KeptCrew&) const = default;
};

std::vector<engine::StoreTable> CrewTables(const KeptCrew& crew);
struct KeptCrewRead {
  bool found = false;
  KeptCrew crew;
  std::vector<AsideRow> aside;
};
KeptCrewRead ReadKeptCrew(engine::KeyValueStore& store);

// The scene's crew as it stands: the model's record, with each hire's look as
// it is now (the actor may have been dressed since), and the row waiting.
KeptCrew GatherCrew(engine::Scene& scene);
// Puts a kept crew back: the hires in their rooms, the cast, the row (or a new
// row of the kind the step wants), then the model's CrewResumed. A crew kept
// after its movie was saved goes on with the next cycle's writers.
void RestoreCrew(engine::Scene& scene, const KeptCrew& crew);

}  // namespace game
