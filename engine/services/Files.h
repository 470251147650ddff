#pragma once
// File helpers for the game's own files (recordings and the like), on paths
// the caller gives, usually under DataFolder::Get(). None of them throws:
// a failure is logged and reported by the result.
//
//   auto folder = engine::DataFolder::Get() / "Recordings";
//   engine::Files::CreateFolder(folder);
//   for (auto& movie : engine::Files::ListFiles(folder, "Movie_*.mp4")) ...
// Threads: any thread; each call stands alone.
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // Creates the folder and any missing parents; true when it exists afterwards.
  static bool CreateFolder(const std::filesystem::path& folder);
  static bool FolderExists(const std::filesystem::path& folder);
  // A regular file (not a folder).
  static bool FileExists(const std::filesystem::path& file);
  // The regular files directly in `folder` whose names match `pattern`
  // ('*' any run, '?' one character, [...] a class), in natural name order
  // (Movie_2 before Movie_10). A missing folder gives an empty list.
  static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder,
                                                      std::string_view pattern = "*");
  // Moves a file; never replaces an existing destination. Works across file
  // systems (copy, then delete).
  static bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Deletes a file; a folder is refused.
  static bool DeleteFile(const std::filesystem::path& file);
  // Natural order of two names: digit runs compare as numbers.
  static bool NaturalLess(std::string_view a, std::string_view b);
};

}  // namespace engine
