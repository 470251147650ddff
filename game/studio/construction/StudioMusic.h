#pragma once
// The studio plays its own music; the run-long audio manager gets the
// studio's clip while the scene lasts and its own back afterwards.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

class StudioMusic : public engine::Component {
 public:
  std::string clipName = "studioMusic";

  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::ClipRef previous_;
  bool switched_ = false;
};

}  // namespace game
