#pragma once
// Record, stop and play for screens that need no sounds or panels.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CameraRecorder;
class VideoPlayerController;

class CinemaUIController : public engine::Component {
 public:
  engine::Ref<CameraRecorder> cameraRecorder;
  engine::Ref<VideoPlayerController> videoPlayback;

  void OnRecordButtonPressed();
  void OnStopRecordButtonPressed();
  void OnPlayVideoButtonPressed(const std::string& filePath);
};

}  // namespace game
