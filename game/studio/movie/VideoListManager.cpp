/*
 * Rebuilds the list of recorded movies from the files on disk. Each load removes the old rows,
 * shows the empty notice as a default, then spawns one row per mp4 file and lets the row read its
 * own movie.
 */
#include "game/studio/movie/VideoListManager.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"
#include "engine/services/Files.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/VideoListItem.h"

namespace game {

void VideoListManager::OnStart() {
  LoadVideoList();
}

void VideoListManager::LoadVideoList() {
  savePath = CameraRecorder::RecordingsFolder().string();
  rows_ = 0;
  if (videoListContent) {
    // Collected first, so the child list is not being walked while its rows are switched off and
    // destroyed.
    std::vector<engine::SceneObject*> old;
    for (engine::Transform* child : videoListContent->transform().children()) old.push_back(&child->object());
    for (engine::SceneObject* row : old) {
      row->SetActive(false);  // gone from the layout at once; destroyed at the frame's end
      scene().Destroy(*row);
    }
  }
  // Set before the early return, so a missing folder shows the notice too.
  if (emptyNotice) emptyNotice->SetActive(true);
  if (!engine::Files::FolderExists(savePath) || !videoListContent) return;
  const auto files = engine::Files::ListFiles(savePath, "*.mp4");
  const int k = static_cast<int>(files.size());
  for (int i = 0; i < k; ++i) {
    engine::SceneObject& row = scene().Spawn(videoListItemPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                             &videoListContent->transform());
    // Each new row goes above the earlier ones: three files read 3, 2, 1 from the top, and i == 2
    // gets the tag.
    row.transform().SetAsFirstSibling();
    if (auto* item = row.GetComponent<VideoListItem>())
      item->Initialize(i + 1, files[i].stem().string(), files[i].string(), videoPlayerController.get(),
                       i == k - 1);
    ++rows_;
  }
  if (emptyNotice) emptyNotice->SetActive(k == 0);
}

void VideoListManager::OpenRecordingsFolder() {
  const auto folder = CameraRecorder::RecordingsFolder();
  engine::Files::CreateFolder(folder);
  engine::Application::OpenFolder(folder);
}

}  // namespace game
