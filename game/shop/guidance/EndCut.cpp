/*
 * Passes its own enabling on to the controller as completion.
 */
#include "game/shop/guidance/EndCut.h"

#include "game/shop/guidance/CutsceneController.h"

namespace game {

void EndCut::OnEnable() {
  if (cutsceneController) cutsceneController->OnCutsceneComplete();
}

}  // namespace game
