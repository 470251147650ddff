#pragma once
// The recordings list: one row per movie in the recordings folder, the
// game's own newest first with the latest tag, other files below them.
// Read from the folder the first time it is shown in a visit (a long list is
// built a few rows a frame); a movie saved later in the visit is added on top
// as the latest without reading the folder again.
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
  // A movie saved in this visit: a new top row, the latest. Nothing before
  // the first reading, which lists it with the rest.
  void AddMovie(const std::string& path);
  bool isLoaded() const { return loaded_; }
  // Every row reads its movie's facts from the store again.
  void RefreshFacts();
  // Opens the recordings folder in the desktop's file manager.
  void OpenRecordingsFolder();

  int rowCount() const { return rows_; }
  static constexpr int kRowsPerFrame = 6;

 private:
  engine::Routine BuildRows(std::vector<std::filesystem::path> files);
  int rows_ = 0;
  int listed_ = 0;  // movies listed, the number the next one gets
  bool loaded_ = false;
  engine::RoutineHandle building_;
};

}  // namespace game
