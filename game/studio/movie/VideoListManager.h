#pragma once
// The recordings list: one row per movie in the recordings folder, the
// game's own newest first with the latest tag, other files below them.
// Rebuilt each time it is shown, so a movie saved in this visit is listed;
// a long list is built a few rows a frame.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace game {

class VideoPlayerController;

class VideoListManager : public engine::Component {
 public:
  std::string savePath;
  // Builds one row; its root carries a VideoListItem.
  engine::Template videoListItemPrefab;
  engine::Ref<engine::SceneObject> videoListContent;
  engine::Ref<VideoPlayerController> videoPlayerController;
  // Shown when the folder holds no movie; optional.
  engine::Ref<engine::SceneObject> emptyNotice;

  void OnStart() override;
  void LoadVideoList();
  // Every row reads its movie's facts from the store again.
  void RefreshFacts();
  // Opens the recordings folder in the desktop's file manager.
  void OpenRecordingsFolder();

  int rowCount() const { return rows_; }
  static constexpr int kRowsPerFrame = 6;

 private:
  engine::Routine BuildRows(std::vector<std::filesystem::path> files);
  int rows_ = 0;
  engine::RoutineHandle building_;
};

}  // namespace game
