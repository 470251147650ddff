#pragma once
// Watches each take as the recorder films it: once for every picture of the
// movie (30 a second of the take), it writes down the facts of that picture
// from what the game knows of the frame: the cast actor's bounds projected
// through the recorder's lens, whether its face is in the picture, turned to
// the lens and lit, whether a ray from the lens to it hits anything first,
// the action it plays and the shot in use. It also keeps the best-framed
// picture, read back without waiting, for the poster. The critics judge a
// take from these facts once the recorder reports it saved.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "game/studio/movie/BoxOffice.h"
#include "game/studio/movie/Critics.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class Building;
class CameraRecorder;
class ShotDirector;
class StageLights;

struct TakeRecord {
  std::vector<FrameFacts> samples;
  // The best-framed picture of the take (RGBA, top row first); null when
  // the actor was never seen or nothing was drawn.
  std::shared_ptr<engine::Image> poster;
  // The staff hired for it, as their records read when it started.
  std::vector<CrewMember> crew;
};

class TakeSampler : public engine::Component {
 public:
  static constexpr int kSamplesPerSecond = 30;

  engine::Ref<CameraRecorder> recorder;
  engine::Ref<engine::Camera> lens;
  engine::Ref<ShotDirector> director;
  engine::Ref<StageLights> lights;
  // The set the take is shot on; a take on an unfinished stage says so.
  engine::Ref<Building> soundStage;
  // The shoot's action buttons' names, by the actor's animation index.
  std::vector<std::string> actionNames;

  void OnLateUpdate() override;

  // The facts of the picture the lens would take now.
  FrameFacts Sample() const;
  // The take running (its samples so far), or the one that ran last.
  const TakeRecord* Take(int take) const;
  int currentTake() const { return take_; }
  bool isSetBuilt() const;
  // The staff hired in this cycle, as their records read.
  static std::vector<CrewMember> HiredCrew();
  // Forgets a judged take.
  void Forget(int take) { takes_.erase(take); }

 private:
  void KeepPoster(int take);

  std::map<int, TakeRecord> takes_;
  int take_ = 0;
  float bestFraming_ = -1.0f;
};

}  // namespace game
