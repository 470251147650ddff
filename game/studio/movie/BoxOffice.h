#pragma once
// What a movie earns on its opening weekend and what it is called: both from
// the take's score and the records of the staff who made it.
#include <cstdint>
#include <string>
#include <vector>

#include "game/studio/staff/StaffType.h"

namespace game {

// One of the hired staff, as the hire panel showed their record.
struct CrewMember {
  StaffType kind = StaffType::None;
  std::string name;
  int hits = 0;
  int flops = 0;
  // The record's own line (a writer's scripts, a director's awards, ...).
  std::string uniqueness;
};

// Whole dollars: 250 plus 4,000 a star of the score, times 1 + 0.04 for
// every hit over the flops of the whole crew (counted from -10 to +10).
inline constexpr int64_t kLowestOpeningWeekend = 150;
inline constexpr int64_t kHighestOpeningWeekend = 28'350;
int64_t OpeningWeekend(float score, const std::vector<CrewMember>& crew);

// A title from the writer's record: the name of the work it mentions, with a
// word that tells this movie from the last; without one, from the writer's
// name; without a writer, a plain one.
std::string MovieTitle(const std::vector<CrewMember>& crew, int movieNumber);

}  // namespace game
