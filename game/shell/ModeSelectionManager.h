#pragma once
// The mode choice on the menu: the card shop or the movie studio.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class LoadingManager;

class ModeSelectionManager : public engine::Component {
 public:
  engine::Ref<LoadingManager> loadingManager;
  // Says so when a mode's scenes are not part of this build.
  engine::Ref<engine::ui::Text> noticeText;

  void LoadTradingCardMode();
  void LoadMovieProductionMode();
  void LoadSuperMarketMode();

 private:
  bool ShowNoticeIfMissing(const std::string& sceneName);
  void Load(const std::string& sceneName);
};

}  // namespace game
