#pragma once
// Loads a movie into the player screen and starts it. A file that cannot be
// played says so on the screen instead of showing black.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class VideoPlayer;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class VideoPlayerController : public engine::Component {
 public:
  static constexpr const char* kCannotPlay = "This movie cannot be played.";

  // The movie being shown; a new one for each file.
  std::unique_ptr<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::SceneObject> videoScreen;
  // The UI image the pictures go to.
  engine::Ref<engine::ui::Image> screenImage;
  engine::Ref<engine::ui::Text> messageText;

  VideoPlayerController();
  ~VideoPlayerController() override;

  void PlayVideo(const std::string& filePath);
  void ShowVideoPlayer(bool isActive);
};

}  // namespace game
