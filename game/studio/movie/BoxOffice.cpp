/*
 * Turns a take's score and its crew's records into opening-weekend dollars and a movie title. The
 * two are worked out independently, with nothing kept between calls. For the title, the first
 * writer's record line is split into words and searched for a capitalised phrase, with the surname
 * as fallback.
 */
#include "game/studio/movie/BoxOffice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <sstream>

namespace game {

namespace {

bool Capitalised(const std::string& word) {
  return !word.empty() && std::isupper(static_cast<unsigned char>(word[0]));
}

// Small words a title keeps inside it ("Dust on the Ferry").
bool Joining(const std::string& word) {
  static const std::array<const char*, 11> small = {"of",  "on",   "the", "in", "a",  "an",
                                                    "and", "over", "at",  "to", "for"};
  return std::find_if(small.begin(), small.end(), [&](const char* s) { return word == s; }) != small.end();
}

std::string Trimmed(std::string word) {
  while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back())) && word.back() != '\'')
    word.pop_back();
  return word;
}

// The longest run of capitalised words after the record's first word,
// small words allowed between two capitalised ones.
std::string WorkNamed(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::vector<bool> endsClause;
  for (std::string w; in >> w;) {
    // Read before trimming, which would remove the mark.
    const bool stop =
        !w.empty() && (w.back() == ',' || w.back() == ':' || w.back() == '.' || w.back() == ';');
    words.push_back(Trimmed(w));
    endsClause.push_back(stop);
  }
  std::string best;
  size_t bestLength = 0;
  for (size_t i = 1; i < words.size(); ++i) {
    if (!Capitalised(words[i])) continue;
    // Moves only on capitalised words, so small words trailing a run are dropped: "Dust on the"
    // gives just "Dust".
    size_t end = i;  // one past the last capitalised word of the run
    size_t j = i;
    while (j < words.size()) {
      if (Capitalised(words[j])) {
        end = j + 1;
        if (endsClause[j]) break;
        ++j;
      } else if (Joining(words[j]) && !endsClause[j]) {
        ++j;
      } else {
        break;
      }
    }
    // Strictly longer, so the earliest of equal runs wins.
    if (end - i > bestLength) {
      bestLength = end - i;
      best.clear();
      for (size_t k = i; k < end; ++k) best += (k > i ? " " : "") + words[k];
    }
    // The loop's own increment then resumes at the first word past the run.
    i = end - 1;
  }
  // A lone capitalised word is not taken for a title.
  return bestLength >= 2 ? best : "";
}

}  // namespace

int64_t OpeningWeekend(float score, const std::vector<CrewMember>& crew) {
  int record = 0;
  for (const CrewMember& member : crew) record += member.hits - member.flops;
  record = std::clamp(record, -10, 10);
  const double stars = std::clamp(static_cast<double>(score), 0.0, 5.0);
  const double dollars = (250.0 + 4000.0 * stars) * (1.0 + 0.04 * record);
  // The formula's extremes meet these bounds, 250 x 0.6 = 150 and 20,250 x 1.4 = 28,350, so change
  // them together.
  return std::clamp<int64_t>(std::llround(dollars), kLowestOpeningWeekend, kHighestOpeningWeekend);
}

std::string MovieTitle(const std::vector<CrewMember>& crew, int movieNumber) {
  static const std::array<const char*, 6> again = {"Returns", "Rising", "Part Two",
                                                   "Forever", "Again",  "Unbound"};
  // A negative number counts as 0; the words repeat every six movies, so 7 gives "Rising".
  const char* word = again[static_cast<size_t>(std::max(movieNumber, 0)) % again.size()];
  auto writer =
      std::find_if(crew.begin(), crew.end(), [](const CrewMember& m) { return m.kind == StaffType::Writer; });
  if (writer == crew.end()) return "An Untitled Picture";
  const std::string work = WorkNamed(writer->uniqueness);
  if (!work.empty()) return work + " " + word;
  std::string surname = writer->name;
  // A name without a space is used whole; one ending in a space leaves nothing and gets the plain
  // title.
  if (const auto space = surname.find_last_of(' '); space != std::string::npos)
    surname = surname.substr(space + 1);
  return surname.empty() ? "An Untitled Picture" : surname + "'s Story " + word;
}

}  // namespace game
