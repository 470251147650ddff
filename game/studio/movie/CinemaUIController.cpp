/*
 * Passes record, stop and play presses straight to the recorder or the player, and ignores a press
 * when the one it needs is not set.
 */
#include "game/studio/movie/CinemaUIController.h"

#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/VideoPlayerController.h"

namespace game {

void CinemaUIController::OnRecordButtonPressed() {
  if (cameraRecorder) cameraRecorder->StartRecording();
}

void CinemaUIController::OnStopRecordButtonPressed() {
  if (cameraRecorder) cameraRecorder->StopRecording();
}

void CinemaUIController::OnPlayVideoButtonPressed(const std::string& filePath) {
  if (videoPlayback) videoPlayback->PlayVideo(filePath);
}

}  // namespace game
