/*
 * Fills one row of the movie list, then reads the movie's length and picture through a player of
 * its own. Initialize writes the texts and starts the preparing; its callback stores the length
 * and asks for the middle frame. OnUpdate waits until that frame is the one shown, takes its
 * texture and drops the reader. A movie that fails to prepare loses its reader at once, which
 * leaves OnUpdate nothing to do.
 */
#include "game/studio/movie/VideoListItem.h"

#include "engine/core/Log.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/studio/movie/VideoPlayerController.h"

namespace game {

VideoListItem::VideoListItem() = default;
VideoListItem::~VideoListItem() = default;

void VideoListItem::Initialize(int videoNumber, const std::string& videoName, const std::string& filePath,
                               VideoPlayerController* controller, bool isLatest) {
  if (videoNumberText) videoNumberText->text = std::to_string(videoNumber);
  if (videoNameText) videoNameText->text = videoName;
  videoFilePath = filePath;
  videoPlayerController = controller;
  if (playButton) {
    engine::Ref<VideoListItem> self(*this);
    playButton->onClick.AddListener([self] {
      if (self) self->PlayVideo();
    });
  }
  if (latestTag) latestTag->SetActive(isLatest);

  reader_ = std::make_unique<engine::VideoPlayer>(filePath);
  engine::Ref<VideoListItem> self(*this);
  reader_->Prepare([self](bool ok, const std::string& error) {
    if (!self) return;
    if (!ok) {
      // The template's length stays; the player says why when it is chosen.
      self->unplayable_ = true;
      self->reader_.reset();
      return;
    }
    const double seconds = self->reader_->duration();
    // The casts cut fractions: 125.8 seconds gives 2 minutes and 5 seconds.
    const int minutes = static_cast<int>(seconds / 60.0) % 60;
    if (self->videoLengthText)
      self->videoLengthText->text = engine::ui::FormatMinutesSeconds(minutes, static_cast<int>(seconds) % 60);
    self->lengthKnown_ = true;
    self->thumbnailFrame_ = self->reader_->frameCount() / 2;
    self->reader_->SetFrame(self->thumbnailFrame_);
  });
}

void VideoListItem::OnUpdate() {
  // thumbnailFrame_ stays -1 until the callback has chosen a frame, so a reader still preparing is
  // left alone here.
  if (!reader_ || thumbnailFrame_ < 0 || reader_->shownFrame() != thumbnailFrame_) return;
  // The picture outlives the reader.
  if (thumbnail) thumbnail->texture = reader_->texture();
  thumbnailDone_ = true;
  reader_.reset();
}

void VideoListItem::PlayVideo() {
  if (videoPlayerController) videoPlayerController->PlayVideo(videoFilePath);
}

}  // namespace game
