#pragma once
// The studio's state and rules, one per studio scene: the lot (buildings,
// their construction, the laborers and their hires). Plain C++; components
// reach it with StudioModel::Of(scene), the scene builder wires presentation
// to its events.
#include "engine/core/Component.h"
#include "game/studio/model/Crew.h"
#include "game/studio/model/Lot.h"

namespace engine {
class Scene;
}

namespace game {

class StudioModel {
 public:
  Lot lot;
  Crew crew;

  // The scene's model. A scene built without one (a bare test lot) gets one
  // made on first use, so every component of a scene shares the same.
  static StudioModel& Of(engine::Scene& scene);
};

// Owns the scene's model; the studio builder puts it on the first object.
class StudioModelHost : public engine::Component {
 public:
  StudioModel model;
};

}  // namespace game
