#pragma once
// What is known of each saved movie beyond its file: its title, the critics'
// stars and lines, its score and what it earned. Kept in the store under one
// key, "MovieFacts", as JSON by file name ("Movie_3.mp4"), so a restart shows
// them again; a movie file without an entry (copied in by hand) has none.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/studio/movie/Critics.h"

namespace game {

struct MovieFacts {
  std::string title;
  std::vector<Review> reviews;
  float score = 0.0f;
  int64_t earnings = 0;  // whole dollars
};

class MovieArchive {
 public:
  static constexpr const char* kKey = "MovieFacts";

  // Writes the store at once. Stored text that cannot be read is kept under
  // "MovieFacts.unread" before the first new entry replaces it.
  static void Save(const std::string& fileName, const MovieFacts& facts);
  static std::optional<MovieFacts> Find(const std::string& fileName);
};

}  // namespace game
