/*
 * Turns the authored JSON text into four lists of typed staff records. FromJson parses the
 * document and runs ReadList once per kind; ReadList has ReadCommon check the shared fields, then
 * reads the one text field that only this kind has. Errors are returned as text up to ReadList,
 * which logs them and moves on, so one bad record or list does not stop the others.
 */
#include "game/studio/staff/StaffCatalogue.h"

#include <fmt/format.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace game {
namespace {

using nlohmann::json;

// Why the record cannot be read, or nothing when it can.
std::optional<std::string> ReadCommon(const json& r, StaffInfoRecord& out) {
  if (!r.is_object()) return "it is not an object";
  auto text = [&](const char* key, std::string& into) -> std::optional<std::string> {
    auto it = r.find(key);
    if (it == r.end() || !it->is_string()) return fmt::format("\"{}\" must be a text", key);
    into = it->get<std::string>();
    return std::nullopt;
  };
  auto count = [&](const char* key, int& into) -> std::optional<std::string> {
    auto it = r.find(key);
    // The range is tested as long long before the value is narrowed, so get<int> below cannot
    // overflow. 0 and 1000000 pass; -1, 4.0 and "4" are refused.
    if (it == r.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
        it->get<long long>() > 1000000)
      return fmt::format("\"{}\" must be a whole number from 0", key);
    into = it->get<int>();
    return std::nullopt;
  };
  // Fields are checked in this order and the first failure returns, leaving out partly filled; the
  // caller must drop it then.
  if (auto e = text("characterName", out.characterName)) return e;
  if (out.characterName.empty()) return "\"characterName\" is empty";
  if (auto e = count("experience", out.experience)) return e;
  auto cash = r.find("cash");
  // Unlike the counts, cash may have a fraction: 1200 and 1200.5 both pass, up to and including
  // 1e9.
  if (cash == r.end() || !cash->is_number() || cash->get<double>() < 0 || cash->get<double>() > 1e9)
    return "\"cash\" must be a number from 0";
  out.cash = cash->get<float>();
  if (auto e = count("numberOfHits", out.numberOfHits)) return e;
  if (auto e = count("numberOfFlops", out.numberOfFlops)) return e;
  // The text is stored unchecked; which list a record joins depends on the JSON key it stands
  // under, not on this field.
  if (auto e = text("StaffType", out.StaffType)) return e;
  return std::nullopt;
}

template <typename Kind>
void ReadList(const json& doc, const char* listName, const char* uniqueKey, std::string Kind::*unique,
              std::vector<StaffRecord>& into) {
  auto list = doc.find(listName);
  // A missing or mistyped list leaves only its own vector empty.
  if (list == doc.end()) {
    engine::Log::Error("The staff catalogue has no \"{}\" list", listName);
    return;
  }
  if (!list->is_array()) {
    engine::Log::Error("The staff catalogue's \"{}\" is not a list", listName);
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& r = (*list)[i];
    auto record = std::make_shared<Kind>();
    std::optional<std::string> error = ReadCommon(r, *record);
    if (!error) {
      auto it = r.find(uniqueKey);
      if (it == r.end() || !it->is_string())
        error = fmt::format("\"{}\" must be a text", uniqueKey);
      else
        (*record).*unique = it->get<std::string>();
    }
    if (error) {
      std::string name;
      // The name is looked up again with its own checks, because the record may not even be an
      // object. A third writer named "Ann" with experience -1 logs: Staff record writers[2]
      // ("Ann") is skipped: "experience" must be a whole number from 0.
      if (r.is_object() && r.contains("characterName") && r["characterName"].is_string())
        name = fmt::format(" (\"{}\")", r["characterName"].get<std::string>());
      engine::Log::Error("Staff record {}[{}]{} is skipped: {}", listName, i, name, *error);
      continue;
    }
    into.push_back(std::move(record));
  }
}

}  // namespace

StaffCatalogue StaffCatalogue::FromJson(std::string_view text) {
  StaffCatalogue catalogue;
  // With exceptions off, a syntax error yields a discarded value, which the next test catches.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Log::Error("The staff catalogue is not a JSON object; no staff records loaded");
    return catalogue;
  }
  ReadList<ActorInfo>(doc, "actors", "popularity", &ActorInfo::popularity, catalogue.actors);
  ReadList<DirectorInfo>(doc, "directors", "awardsWon", &DirectorInfo::awardsWon, catalogue.directors);
  ReadList<WriterInfo>(doc, "writers", "scriptsWritten", &WriterInfo::scriptsWritten, catalogue.writers);
  ReadList<ProductionTeamInfo>(doc, "productionTeams", "expertise", &ProductionTeamInfo::expertise,
                               catalogue.productionTeams);
  return catalogue;
}

const std::vector<StaffRecord>& StaffCatalogue::List(StaffType type) const {
  switch (type) {
    case StaffType::Director:
      return directors;
    case StaffType::Writer:
      return writers;
    case StaffType::Production:
      return productionTeams;
    // Actor and None both end up here.
    default:
      return actors;
  }
}

}  // namespace game
