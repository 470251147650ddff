/*
 * Builds the recordings list from the mp4 files in the recordings folder. LoadVideoList clears the
 * rows, sorts and counts the files, and hands them to BuildRows, a routine that spreads the
 * spawning over frames. AddMovie puts a single new movie on top without a reload. listed_ counts
 * the files as soon as they are found and numbers new rows, while rows_ counts rows spawned so
 * far, so the two can differ while the routine runs.
 */
#include "game/studio/movie/VideoListManager.h"

#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"
#include "engine/services/Files.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/VideoListItem.h"

namespace game {

namespace {

// Top to bottom: the game's own movies newest first (by the time the file
// was finished, then by number), then whatever else the folder holds.
std::vector<std::filesystem::path> ListedOrder(const std::vector<std::filesystem::path>& files) {
  struct Movie {
    std::filesystem::file_time_type written;
    int number;
    std::filesystem::path path;
  };
  std::vector<Movie> ours;
  std::vector<std::filesystem::path> others;
  for (const auto& file : files) {
    const int number = CameraRecorder::MovieNumber(file.filename().string());
    // Zero marks a file without a movie number; such files go after the game's movies in the order
    // given.
    if (number == 0) {
      others.push_back(file);
      continue;
    }
    std::error_code ec;
    // A failed time lookup sets ec instead of throwing and yields the earliest possible time, so
    // that movie sorts last among the numbered ones.
    ours.push_back({std::filesystem::last_write_time(file, ec), number, file});
  }
  std::stable_sort(ours.begin(), ours.end(), [](const Movie& a, const Movie& b) {
    return a.written != b.written ? a.written > b.written : a.number > b.number;
  });
  std::vector<std::filesystem::path> ordered;
  for (const Movie& m : ours) ordered.push_back(m.path);
  ordered.insert(ordered.end(), others.begin(), others.end());
  return ordered;
}

}  // namespace

void VideoListManager::OnStart() {
  // The list may have been loaded before the start; loading again would rebuild every row.
  if (!loaded_) LoadVideoList();
}

void VideoListManager::RefreshFacts() {
  if (!videoListContent) return;
  for (engine::Transform* child : videoListContent->transform().children())
    if (auto* item = child->object().GetComponent<VideoListItem>()) item->ShowFacts();
}

void VideoListManager::LoadVideoList() {
  savePath = CameraRecorder::RecordingsFolder().string();
  rows_ = 0;
  listed_ = 0;
  loaded_ = true;
  if (videoListContent) {
    // Collected first, so the child list isn't walked while its rows are being destroyed.
    std::vector<engine::SceneObject*> old;
    for (engine::Transform* child : videoListContent->transform().children()) old.push_back(&child->object());
    for (engine::SceneObject* row : old) {
      row->SetActive(false);  // gone from the layout at once; destroyed at the frame's end
      scene().Destroy(*row);
    }
  }
  if (emptyNotice) emptyNotice->SetActive(true);
  if (!engine::Files::FolderExists(savePath) || !videoListContent) return;
  std::vector<std::filesystem::path> files = ListedOrder(engine::Files::ListFiles(savePath, "*.mp4"));
  if (emptyNotice) emptyNotice->SetActive(files.empty());
  listed_ = static_cast<int>(files.size());
  // An earlier routine still spawning would mix its rows with the new ones.
  if (building_.valid()) StopRoutine(building_);
  building_ = StartRoutine(BuildRows(std::move(files)));
}

engine::Routine VideoListManager::BuildRows(std::vector<std::filesystem::path> files) {
  // A few rows a frame, the top ones first: a long list opens without a long frame.
  const int k = static_cast<int>(files.size());
  // The sort puts numbered movies first, so the first file alone tells whether there is one to tag
  // as latest.
  const bool anyOfOurs = k > 0 && CameraRecorder::MovieNumber(files[0].filename().string()) > 0;
  for (int i = 0; i < k; ++i) {
    if (i > 0 && i % kRowsPerFrame == 0) co_await engine::NextFrame{};
    engine::SceneObject& row = scene().Spawn(videoListItemPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                             &videoListContent->transform());
    row.transform().SetAsLastSibling();
    // Numbers count down from the top: with 5 files the rows read 5 to 1, and the next AddMovie
    // gets 6 from ++listed_.
    if (auto* item = row.GetComponent<VideoListItem>())
      item->Initialize(k - i, files[i].stem().string(), files[i].string(), videoPlayerController.get(),
                       i == 0 && anyOfOurs);
    ++rows_;
  }
}

void VideoListManager::AddMovie(const std::string& path) {
  // Before the first load there are no rows to add to, and that load reads the whole folder
  // anyway.
  if (!loaded_ || !videoListContent) return;
  for (engine::Transform* child : videoListContent->transform().children())
    if (auto* item = child->object().GetComponent<VideoListItem>())
      if (item->latestTag) item->latestTag->SetActive(false);
  const std::filesystem::path file(path);
  engine::SceneObject& row = scene().Spawn(videoListItemPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                           &videoListContent->transform());
  row.transform().SetAsFirstSibling();
  if (auto* item = row.GetComponent<VideoListItem>())
    item->Initialize(++listed_, file.stem().string(), file.string(), videoPlayerController.get(), true);
  ++rows_;
  if (emptyNotice) emptyNotice->SetActive(false);
}

void VideoListManager::OpenRecordingsFolder() {
  const auto folder = CameraRecorder::RecordingsFolder();
  // The folder may not exist before the first recording, so it is made before being opened.
  engine::Files::CreateFolder(folder);
  engine::Application::OpenFolder(folder);
}

}  // namespace game
