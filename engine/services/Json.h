#pragma once
// JSON is nlohmann-json. These helpers read and write it without throwing:
// a missing file or invalid text gives a logged warning and no value.
//
//   if (auto doc = engine::ReadJsonFile(path)) useIt(*doc);
//   auto cards = engine::ParseJson(text, "the card collection").value_or(nlohmann::json::object());
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

// `what` names the text in the warning ("the card collection").
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what);
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file);
// Writes through a temporary file and a rename, so a crash leaves the old
// file or the new one, never half of one. indent < 0: compact, one line.
bool WriteJsonFile(const std::filesystem::path& file, const nlohmann::json& value, int indent = 2);

}  // namespace engine
