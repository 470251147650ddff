#pragma once
// The recordings list: one row per movie in the recordings folder, newest
// (last in name order) on top with the latest tag. Rebuilt each time it is
// shown, so a movie saved in this visit is listed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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
  // Opens the recordings folder in the desktop's file manager.
  void OpenRecordingsFolder();

  int rowCount() const { return rows_; }

 private:
  int rows_ = 0;
};

}  // namespace game
