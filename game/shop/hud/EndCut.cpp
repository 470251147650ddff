/*
 * Reports the cutscene's end to its controller when this object is enabled.
 */
#include "game/shop/hud/EndCut.h"

#include "game/shop/hud/CutsceneController.h"

namespace game {

void EndCut::OnEnable() {
  if (cutsceneController) cutsceneController->OnCutsceneComplete();
}

}  // namespace game
