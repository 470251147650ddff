#pragma once
// The four lists of staff records the hire panel draws from, read from the
// authored JSON:
//   {"writers": [{"characterName": "...", "experience": 4, "cash": 1200,
//                 "numberOfHits": 3, "numberOfFlops": 1, "StaffType": "Writer",
//                 "scriptsWritten": "..."}, ...],
//    "directors": [... "awardsWon"], "actors": [... "popularity"],
//    "productionTeams": [... "expertise"]}
// A malformed record is logged as an error naming it and left out; the rest load.
#include <string_view>
#include <vector>

#include "game/studio/staff/CharacterInfo.h"
#include "game/studio/staff/StaffType.h"

namespace game {

struct StaffCatalogue {
  std::vector<StaffRecord> actors, directors, writers, productionTeams;

  static StaffCatalogue FromJson(std::string_view text);
  const std::vector<StaffRecord>& List(StaffType type) const;
};

}  // namespace game
