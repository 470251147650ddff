/*
 * Plays one movie file at a time on a UI image. PlayVideo makes a new player for the path, points
 * the image at its texture and turns the screen on before asking the player to prepare; if
 * preparation fails, the callback swaps the picture for a dark panel and a message.
 */
#include "game/studio/movie/VideoPlayerController.h"

#include "engine/core/Log.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Defined here, where engine::VideoPlayer is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete it.
VideoPlayerController::VideoPlayerController() = default;
VideoPlayerController::~VideoPlayerController() = default;

namespace {
// White shows the movie's picture untinted; a movie that cannot be shown
// leaves a dark panel for its message.
constexpr glm::vec4 kPictureTint{1, 1, 1, 1}, kNoPicture{0.1f, 0.1f, 0.12f, 1};
}  // namespace

void VideoPlayerController::PlayVideo(const std::string& filePath) {
  videoPlayer = std::make_unique<engine::VideoPlayer>(filePath);
  if (screenImage) {
    screenImage->texture = videoPlayer->texture();
    screenImage->color = kPictureTint;
  }
  if (messageText) messageText->object().SetActive(false);
  ShowVideoPlayer(true);
  // The callback tests this Ref before use, as it can run when the component is already gone.
  engine::Ref<VideoPlayerController> self(*this);
  videoPlayer->Prepare([self, filePath](bool ok, const std::string& error) {
    if (ok || !self) return;
    engine::Log::Warning("Cannot play {}: {}", filePath, error);
    if (self->screenImage) {
      self->screenImage->texture = nullptr;
      self->screenImage->color = kNoPicture;
    }
    if (self->messageText) {
      self->messageText->text = kCannotPlay;
      self->messageText->object().SetActive(true);
    }
  });
  videoPlayer->Play();
}

void VideoPlayerController::ShowVideoPlayer(bool isActive) {
  if (videoScreen) videoScreen->SetActive(isActive);
}

}  // namespace game
