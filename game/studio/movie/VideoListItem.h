#pragma once
// One row of the recordings list: number, name, length, a small picture from
// the middle of the movie, the latest tag and a play button. The length and
// the picture come from a probe of the file, decoded off the main loop on
// the media layer's shared workers.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoProbe.h"
#include "game/studio/movie/MovieArchive.h"

namespace engine {
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class VideoPlayerController;

class VideoListItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> videoNumberText;
  engine::Ref<engine::ui::Text> videoNameText;
  engine::Ref<engine::ui::Text> videoLengthText;
  engine::Ref<engine::ui::Button> playButton;
  engine::Ref<engine::SceneObject> latestTag;
  engine::Ref<engine::ui::Image> thumbnail;
  // The critics' stars and the box office, when the store knows the movie.
  engine::Ref<engine::ui::Text> factsText;
  engine::Ref<VideoPlayerController> videoPlayerController;
  std::string videoFilePath;

  VideoListItem();
  ~VideoListItem() override;

  void Initialize(int videoNumber, const std::string& videoName, const std::string& filePath,
                  VideoPlayerController* controller, bool isLatest);
  void PlayVideo();
  // Reads the movie's facts from the store (again, after its premiere kept them).
  void ShowFacts();
  const std::optional<MovieFacts>& facts() const { return facts_; }

  // Until the header has been read; a file that cannot be read stays unknown.
  bool isLengthKnown() const { return lengthKnown_; }
  bool isUnplayable() const { return unplayable_; }
  bool hasThumbnail() const { return thumbnailDone_; }

 private:
  void OnProbed(const engine::VideoProbeResult& result);

  engine::ProbeTicket probe_;
  bool lengthKnown_ = false;
  bool unplayable_ = false;
  bool thumbnailDone_ = false;
  std::optional<MovieFacts> facts_;
};

}  // namespace game
