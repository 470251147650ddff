/*
 * Moves and deletes check the state on disk first, so that each refusal can be logged with its own
 * reason, and then act. The two existence checks stay silent and answer false on an error.
 * ListFiles sorts with NaturalLess; the other functions do not depend on one another.
 */
#include "engine/services/Files.h"

#include <fnmatch.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

bool Files::CreateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The result is judged by the folder being there, not by ec, so a folder that already exists
  // counts as success.
  if (fs::is_directory(folder)) return true;
  Log::Error("Cannot create the folder {}: {}", folder.string(),
             ec ? ec.message() : std::string("a file of that name is in the way"));
  return false;
}

bool Files::FolderExists(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

bool Files::FileExists(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// Walks both names in step, taking a digit run as one number and other characters as unsigned
// bytes. "Movie_2" comes before "Movie_10" because 2 has fewer digits; no run is turned into an
// integer, so a long one cannot overflow. With "a1" and "a01" the numbers are equal and "a1" goes
// first.
bool Files::NaturalLess(std::string_view a, std::string_view b) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && isDigit(a[ei])) ++ei;
      while (ej < b.size() && isDigit(b[ej])) ++ej;
      // Compare the numbers without leading zeros: longer is larger, else by digits.
      size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      std::string_view na = a.substr(si, ei - si), nb = b.substr(sj, ej - sj);
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      if (ei - i != ej - j) return ei - i < ej - j;  // fewer leading zeros first
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  // One name has run out: the one with less left over is smaller, and equal names give false, as
  // std::sort requires.
  return a.size() - i < b.size() - j;
}

std::vector<fs::path> Files::ListFiles(const fs::path& folder, std::string_view pattern) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  std::string glob(pattern);
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    Log::Error("Cannot list the folder {}: {}", folder.string(), ec.message());
    return files;
  }
  for (; it != end; it.increment(ec)) {
    // Kept apart from ec, so an entry whose type cannot be read is skipped without being reported
    // as a listing error.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (fnmatch(glob.c_str(), name.c_str(), 0) == 0) files.push_back(it->path());
  }
  if (ec) Log::Error("Listing the folder {} stopped early: {}", folder.string(), ec.message());
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return NaturalLess(a.filename().string(), b.filename().string());
  });
  return files;
}

bool Files::MoveFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) {
    Log::Error("Cannot move {}: there is no such file", from.string());
    return false;
  }
  if (fs::exists(to, ec)) {
    Log::Error("Cannot move {} to {}: the destination already exists", from.string(), to.string());
    return false;
  }
  fs::rename(from, to, ec);
  if (!ec) return true;
  // rename cannot cross file systems, so the file is copied. Once the copy is complete the move
  // counts as done, even if the original cannot be removed.
  if (ec == std::errc::cross_device_link) {
    std::error_code copyError;
    if (fs::copy_file(from, to, copyError)) {
      fs::remove(from, ec);
      if (ec)
        Log::Warning("Moved {} to {} but could not remove the original: {}", from.string(), to.string(),
                     ec.message());
      return true;
    }
    fs::remove(to, ec);  // a partial copy is worth nothing
    ec = copyError;
  }
  Log::Error("Cannot move {} to {}: {}", from.string(), to.string(), ec.message());
  return false;
}

bool Files::DeleteFile(const fs::path& file) {
  std::error_code ec;
  // symlink_status does not follow links, so a link is deleted itself, even when its target is
  // missing or is a folder.
  auto status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) {
    Log::Warning("Cannot delete {}: there is no such file", file.string());
    return false;
  }
  if (fs::is_directory(status)) {
    Log::Error("Cannot delete {}: it is a folder", file.string());
    return false;
  }
  if (!fs::remove(file, ec)) {
    Log::Error("Cannot delete {}: {}", file.string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
