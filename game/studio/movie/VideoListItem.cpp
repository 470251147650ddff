/*
 * Fills one row in two steps. Initialize sets the number, name, tag and archive facts at once and
 * starts a probe of the file; OnProbed later adds the length and picture, or marks the file
 * unplayable. ShowFacts can be called again later and reads the archive afresh.
 */
#include "game/studio/movie/VideoListItem.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/studio/movie/Premiere.h"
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
    // The listener checks this reference, so a click after the row is gone does nothing.
    engine::Ref<VideoListItem> self(*this);
    playButton->onClick.AddListener([self] {
      if (self) self->PlayVideo();
    });
  }
  if (latestTag) latestTag->SetActive(isLatest);
  ShowFacts();

  engine::Ref<VideoListItem> self(*this);
  probe_ = engine::ProbeVideo(filePath, [self](const engine::VideoProbeResult& result) {
    if (self) self->OnProbed(result);
  });
}

void VideoListItem::OnProbed(const engine::VideoProbeResult& result) {
  if (!result.ok) {
    // The template's length stays; the player says why when it is chosen.
    unplayable_ = true;
    return;
  }
  const double seconds = result.info.duration;
  // 125 seconds become 2 minutes and 5 seconds; fractions are cut off.
  const int minutes = static_cast<int>(seconds / 60.0) % 60;
  if (videoLengthText)
    videoLengthText->text = engine::ui::FormatMinutesSeconds(minutes, static_cast<int>(seconds) % 60);
  lengthKnown_ = true;
  if (thumbnail && result.picture) {
    thumbnail->texture = result.picture;
    // The placeholder's dark colour would tint the picture.
    thumbnail->color = glm::vec4(1.0f);
  }
  // A readable file may still give no picture; the length is then known but the placeholder stays.
  thumbnailDone_ = result.picture != nullptr;
}

void VideoListItem::ShowFacts() {
  // The archive is searched by file name without the folder. With no entry the text is blanked.
  facts_ = MovieArchive::Find(std::filesystem::path(videoFilePath).filename().string());
  if (!factsText) return;
  factsText->text =
      facts_ ? StarsText(static_cast<int>(std::lround(facts_->score))) + "  " + DollarsText(facts_->earnings)
             : "";
}

void VideoListItem::PlayVideo() {
  if (videoPlayerController) videoPlayerController->PlayVideo(videoFilePath);
}

}  // namespace game
