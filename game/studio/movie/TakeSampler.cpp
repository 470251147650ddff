/*
 * Gathers facts about the frame while the recorder runs, into one TakeRecord per take number.
 * OnLateUpdate opens a record when the number changes, adds at most one Sample a call, and asks
 * KeepPoster for a read-back when the framing beats the best so far. Sample projects a box round
 * the actor through the lens for size and position, then checks head, facing, obstruction, action
 * and light. Records stay in takes_ until Forget is called, so callers must copy what they need
 * from Take before that.
 */
#include "game/studio/movie/TakeSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/AnimationController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTarget.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/Building.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/ShotDirector.h"
#include "game/studio/movie/StageLights.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"

namespace game {

namespace {

// The body as a box round the actor: shoulders' width, a body's depth, from
// the feet to the top of the head (which comes down when it sits).
constexpr float kHalfWidth = 0.26f, kHalfDepth = 0.16f, kHeadRadius = 0.14f;
// A face turned more than 60 degrees from the lens is not facing it.
constexpr float kFacing = 0.5f;
constexpr size_t kPosterAfter = 3;

// Starts inside out and beyond the 0 to 1 picture, so a box that got no points fails the x1 > x0
// test in Sample.
struct Rect {
  float x0 = 2, y0 = 2, x1 = -1, y1 = -1;
  void Add(glm::vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};

// Gives the playing state's position in the actor's list of names, or -1 when it isn't listed or
// there is no animator.
int ActionOf(const engine::Transform& actor) {
  const auto* state = actor.object().GetComponent<AnimationState>();
  if (!state || !state->animator) return -1;
  const std::string& playing = state->animator->currentState();
  const auto& names = state->animationName;
  auto it = std::find(names.begin(), names.end(), playing);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

bool TakeSampler::isSetBuilt() const {
  return !soundStage || soundStage->isBuildingBuilt();
}

FrameFacts TakeSampler::Sample() const {
  FrameFacts f;
  if (director) {
    f.shot = director->currentShot;
    const auto& shots = director->shots;
    f.closeUp = f.shot >= 0 && f.shot < static_cast<int>(shots.size()) && shots[f.shot].isCloseUp;
  }
  engine::Transform* actor = ShotDirector::CastActor();
  // The shot and closeUp facts are already filled in; the rest keep their defaults when there is
  // no lens or no active actor.
  if (!lens || !actor || !actor->object().activeInHierarchy()) return f;
  const engine::Camera& camera = *lens;
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 face = ShotDirector::FacePoint(*actor);
  const glm::vec3 feet = actor->position();
  const glm::vec3 right = actor->right(), ahead = actor->forward();
  const float top = face.y + kHeadRadius - feet.y;

  // The body's corners through the lens; corners behind it clip the box.
  Rect body;
  bool behind = false;
  // The bits of i pick side, depth and height: 5 is binary 101, so the right side, the back and
  // the top of the head.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner = feet + right * ((i & 1) ? kHalfWidth : -kHalfWidth) +
                             ahead * ((i & 2) ? kHalfDepth : -kHalfDepth) +
                             glm::vec3(0, (i & 4) ? top : 0.0f, 0);
    const glm::vec3 v = camera.WorldToViewportPoint(corner);
    // A point at or behind the near plane has no usable projection. It is left out of the box, and
    // the head then counts as cut.
    if (v.z <= camera.nearClip) {
      behind = true;
      continue;
    }
    body.Add({v.x, v.y});
  }
  const float cx0 = std::clamp(body.x0, 0.0f, 1.0f), cx1 = std::clamp(body.x1, 0.0f, 1.0f);
  const float cy0 = std::clamp(body.y0, 0.0f, 1.0f), cy1 = std::clamp(body.y1, 0.0f, 1.0f);
  f.onScreen = body.x1 > body.x0 && cx1 > cx0 && cy1 > cy0;
  if (!f.onScreen) return f;
  // Only the part inside the picture counts: a box from 0.4 to 0.6 across and -0.1 to 0.8 up
  // covers 0.2 times 0.8, or 0.16.
  f.share = (cx1 - cx0) * (cy1 - cy0);

  const glm::vec3 head = camera.WorldToViewportPoint(face);
  // Measured along the camera's own up, so the radius holds when the camera tilts. It is in
  // picture heights; dividing by the aspect gives picture widths, so 0.09 at an aspect of 1.8
  // becomes 0.05.
  const glm::vec3 up = camera.WorldToViewportPoint(face + camera.transform().up() * kHeadRadius);
  const float radius = std::abs(up.y - head.y);
  const float across = radius / std::max(camera.aspect(), 1e-3f);
  f.headCut = behind || head.z <= camera.nearClip || head.x - across < 0 || head.x + across > 1 ||
              head.y - radius < 0 || head.y + radius > 1;
  f.offCentre = std::min(1.0f, std::abs(head.x - 0.5f) * 2.0f);
  const glm::vec3 toLens = eye - face;
  const float distance = glm::length(toLens);
  f.facing = distance > 1e-4f && glm::dot(ahead, toLens / distance) > kFacing;

  // Anything solid between the lens and the chest (the actor's own pick
  // volume is a trigger, which rays pass).
  const glm::vec3 chest = feet + glm::vec3(0, top * 0.6f, 0);
  const glm::vec3 toChest = chest - eye;
  // The ray stops 0.21 short of the chest, so it ends in front of the body. A reach of 0.05 or
  // less casts no ray and leaves occluded at its default.
  const float reach = glm::length(toChest) - kHalfDepth - 0.05f;
  engine::RaycastHit hit;
  if (reach > 0.05f)
    f.occluded = engine::Physics::Raycast(eye, toChest / glm::length(toChest), reach,
                                          engine::Layers::kEverything, hit);
  f.action = ActionOf(*actor);
  f.light = lights ? lights->LightOn(ahead) : 0.45f;
  return f;
}

void TakeSampler::OnLateUpdate() {
  if (!recorder || !recorder->isRecording) return;
  const int take = recorder->currentTake();
  if (take != take_) {
    take_ = take;
    takes_[take] = {};
    takes_[take].crew = HiredCrew();
    bestFraming_ = -1.0f;
  }
  TakeRecord& record = takes_[take];
  // One sample a picture of the movie, taken at most once a frame.
  const auto wanted = static_cast<size_t>(std::floor(recorder->elapsed() * kSamplesPerSecond)) + 1;
  // Half a second in, 16 samples are due: 15 plus the one at time zero. A slow frame still adds
  // just one, and later calls catch up while the count is behind.
  if (record.samples.size() >= wanted) return;
  record.samples.push_back(Sample());
  // The lens has drawn a few pictures of the take before one can be kept.
  if (record.samples.size() <= kPosterAfter) return;
  const float framing = FramingOf(record.samples.back());
  // A tie keeps the earlier picture, and a framing of zero or less is never kept.
  if (framing > bestFraming_ && framing > 0.0f) {
    bestFraming_ = framing;
    KeepPoster(take);
  }
}

void TakeSampler::KeepPoster(int take) {
  if (!lens) return;
  auto target = std::dynamic_pointer_cast<engine::RenderTarget>(lens->targetTexture);
  if (!target) return;
  engine::Ref<TakeSampler> self(*this);
  // The pixels may arrive after the sampler is gone or the take forgotten, so both are checked
  // again; indexing takes_ here would bring a forgotten take back.
  target->ReadPixelsAsync([self, take](std::shared_ptr<engine::Image> pixels, bool bottomRowFirst) {
    if (!self || !pixels || pixels->rgba.empty()) return;
    auto it = self->takes_.find(take);
    if (it == self->takes_.end()) return;
    if (bottomRowFirst) {
      const size_t row = static_cast<size_t>(pixels->width) * 4;
      std::vector<uint8_t> line(row);
      for (int y = 0; y < pixels->height / 2; ++y) {
        uint8_t* a = &pixels->rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &pixels->rgba[static_cast<size_t>(pixels->height - 1 - y) * row];
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
      }
    }
    it->second.poster = std::move(pixels);
  });
}

std::vector<CrewMember> TakeSampler::HiredCrew() {
  std::vector<CrewMember> crew;
  if (!StaffManager::Instance) return crew;
  const StaffManager& staff = *StaffManager::Instance;
  // The crew come out in this order, and a role with nobody hired is skipped, so the list can be
  // shorter than four or empty.
  for (StaffSpawner* spawner : {staff.writerSpawner.get(), staff.directorSpawner.get(),
                                staff.actorSpawner.get(), staff.productionSpawner.get()}) {
    if (!spawner || !spawner->hiredStaff) continue;
    const Staff& hired = *spawner->hiredStaff;
    const auto* record = dynamic_cast<const IStaffInfo*>(hired.staff.get());
    if (!record) continue;
    crew.push_back({spawner->staffType, record->Name(), record->NumberOfHits(), record->NumberOfFlops(),
                    record->Uniqueness()});
  }
  return crew;
}

const TakeRecord* TakeSampler::Take(int take) const {
  auto it = takes_.find(take);
  return it == takes_.end() ? nullptr : &it->second;
}

}  // namespace game
