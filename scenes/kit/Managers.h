#pragma once
// The run-long managers (audio, ads, analytics). Every scene places them, so
// that the game works from whichever scene it starts in; the first set wins
// and lives for the whole run, later copies remove themselves.
#include "engine/core/Scene.h"

namespace scenes {

void PlaceRunManagers(engine::Scene& scene);

}  // namespace scenes
