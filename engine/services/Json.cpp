/*
 * Reads and writes whole JSON documents, turning failures into a log entry and an empty or false
 * result. ReadJsonFile loads the text and leaves judging it to ParseJson, which names the file in
 * its warning.
 */
#include "engine/services/Json.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what) {
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a parse error comes back as a discarded value, which is not the same as a
  // valid JSON null.
  if (value.is_discarded()) {
    Log::Warning("{} is not valid JSON; it is ignored", what);
    return std::nullopt;
  }
  return value;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Cannot read {}: there is no such file or it cannot be opened", file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), file.string());
}

bool WriteJsonFile(const std::filesystem::path& file, const nlohmann::json& value, int indent) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temporary = file;
  // Beside the target, so the rename stays on one file system; the process id keeps two processes
  // off the same temporary file.
  temporary += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 in a string is replaced rather than thrown over.
    if (out) out << value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    // Flushed before the test, so an error held back by buffering is seen before the old file is
    // replaced.
    out.flush();
    if (!out) {
      Log::Error("Cannot write {}", file.string());
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    Log::Error("Cannot write {}: {}", file.string(), ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine
