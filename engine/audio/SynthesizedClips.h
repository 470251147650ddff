#pragma once
// Every clip the game plays, synthesized in code at start-up so the game ships
// no sound files. Deterministic: the same samples on every run.
//
//   ClipRef pong = SynthesizedClips::Shared().at("pong");
//
// One-shots are 44100 Hz mono and short; "hammerLoop" and the ~30 s "music"
// (22050 Hz mono) loop without a seam.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

using ClipLibrary = std::map<std::string, ClipRef, std::less<>>;

class SynthesizedClips {
 public:
  // "click", "pong", "whip", "pick", "checkout", "wrong", "addToCart", "laptop",
  // "coinDrop", "cashDrop", "interaction", "place", "pressed", "pop",
  // "hammerLoop", "music".
  static const std::vector<std::string>& Names();
  // Builds one clip; nullptr, with an error in the log, for an unknown name.
  static ClipRef Make(std::string_view name);
  // Builds all of them.
  static ClipLibrary Build();
  // Built on first use and kept for the process: clips never change.
  static const ClipLibrary& Shared();
};

}  // namespace engine
