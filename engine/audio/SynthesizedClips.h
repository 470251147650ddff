#pragma once
// Every clip the game plays, synthesized in code at start-up so the game ships
// no sound files. Deterministic: the same samples on every run.
//
//   ClipRef pong = SynthesizedClips::Shared().at("pong");
//
// One-shots are 44100 Hz mono and short; "hammerLoop", the 30 s "music" (the
// shop and menu) and the 21 s "studioMusic" (both 22050 Hz mono) loop without
// a seam.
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
  // "cashRegister", "packTear", "cardFlip", "doorBell", "footstep", "hammer",
  // "hammerLoop", "music", "studioMusic".
  static const std::vector<std::string>& Names();
  // The clip of that name, made on first use and kept for the process (clips
  // never change); nullptr for an unknown name. Safe from any thread.
  static ClipRef Get(std::string_view name);
  // Builds one clip afresh; nullptr, with an error in the log, for an unknown name.
  static ClipRef Make(std::string_view name);
  // Builds all of them afresh.
  static ClipLibrary Build();
  // All of them, through Get.
  static const ClipLibrary& Shared();
};

}  // namespace engine
