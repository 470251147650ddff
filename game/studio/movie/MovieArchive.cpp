/*
 * Keeps the facts of all saved movies as one JSON object in the key-value store. Save reads the
 * whole object, sets one file's entry and writes everything back, while Find reads it anew on each
 * call, so there is no cache to keep in step.
 */
#include "game/studio/movie/MovieArchive.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"

namespace game {

namespace {

using nlohmann::json;

// The stored entries; null when the stored text is not an object.
json Stored(bool& readable) {
  const std::string text = engine::Store().GetString(MovieArchive::kKey, "");
  readable = true;
  if (text.empty()) return json::object();
  // With exceptions turned off, broken text parses to a discarded value, which is no object. Valid
  // JSON of another kind, such as an array, counts as unreadable too.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_object()) return doc;
  readable = false;
  return json::object();
}

}  // namespace

void MovieArchive::Save(const std::string& fileName, const MovieFacts& facts) {
  bool readable = true;
  json doc = Stored(readable);
  if (!readable) {
    engine::Log::Warning("The stored movie facts could not be read; they are kept as MovieFacts.unread.");
    // The copy has to be made before kKey is written below, which replaces the old text.
    engine::Store().SetString(std::string(kKey) + ".unread", engine::Store().GetString(kKey, ""));
  }
  json reviews = json::array();
  for (const Review& r : facts.reviews)
    reviews.push_back({{"critic", r.critic}, {"outlet", r.outlet}, {"stars", r.stars}, {"line", r.line}});
  // Replaces the file's earlier entry whole; other files' entries stay.
  doc[fileName] = {
      {"title", facts.title}, {"score", facts.score}, {"earnings", facts.earnings}, {"critics", reviews}};
  engine::Store().SetString(kKey, doc.dump());
  engine::Store().Flush();
}

std::optional<MovieFacts> MovieArchive::Find(const std::string& fileName) {
  bool readable = true;
  const json doc = Stored(readable);
  auto it = doc.find(fileName);
  if (it == doc.end() || !it->is_object()) return std::nullopt;
  const json& e = *it;
  MovieFacts facts;
  // value() uses its default for a missing key but throws on a wrong type, so a score stored as
  // text drops the whole entry, not just that field.
  try {
    facts.title = e.value("title", std::string());
    facts.score = e.value("score", 0.0f);
    facts.earnings = e.value("earnings", int64_t{0});
    if (auto critics = e.find("critics"); critics != e.end() && critics->is_array())
      for (const json& c : *critics) {
        if (!c.is_object()) continue;
        facts.reviews.push_back({c.value("critic", std::string()), c.value("outlet", std::string()),
                                 c.value("stars", 0), c.value("line", std::string())});
      }
  } catch (const json::exception&) {
    engine::Log::Warning("The stored facts of {} could not be read; it is listed without them.", fileName);
    return std::nullopt;
  }
  return facts;
}

}  // namespace game
