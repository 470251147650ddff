#pragma once
// A short burst of small flat-shaded pieces thrown from the object: each
// flies off within `spread` degrees of the object's up at about `speed`,
// falls with `gravity`, turns as it goes, and fades out over the last
// `fadeTime` of its `lifetime`. Pieces live in world space, so moving the
// object later does not drag them along. Drawn by the renderer for every
// camera whose mask holds the object's layer; the null renderer skips them
// (they are still simulated, so a headless run counts the same pieces).
//
//   auto& burst = object.AddComponent<engine::ParticleBurst>();
//   burst.count = 48;
//   burst.colors = {{1, 0.8f, 0.2f, 1}, {0.9f, 0.9f, 0.9f, 1}};
//   burst.Play();              // or enable the object: playOnEnable
//
// Play adds a burst; pieces of an earlier one keep flying. Disabling the
// component (or its object) clears them. Pieces follow scaled time, so a
// paused game holds them in the air. Each burst draws its own random
// numbers, never the game's.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// One piece as the renderer draws it.
struct ParticlePiece {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float size = 0.1f;
  glm::vec4 color{1.0f};  // alpha carries the fade
  int layer = 0;          // the burst's object's
};

class ParticleBurst : public Component {
 public:
  int count = 32;
  float speed = 4.0f;              // m/s when thrown
  float speedVariation = 0.35f;    // each piece's speed is off by up to this fraction
  float spread = 40.0f;            // degrees from the object's up
  float gravity = 9.81f;           // m/s², down
  float lifetime = 1.0f;           // seconds
  float lifetimeVariation = 0.3f;  // fraction, as for speed
  float fadeTime = 0.35f;          // the last seconds of a piece's life
  float size = 0.12f;              // m, the edge of a piece
  float spin = 360.0f;             // degrees per second, at most
  // Each piece takes one of these (in turn); empty means white.
  std::vector<glm::vec4> colors{
      {1.0f, 0.85f, 0.3f, 1.0f}, {0.95f, 0.95f, 0.9f, 1.0f}, {0.9f, 0.5f, 0.2f, 1.0f}};
  bool playOnEnable = false;

  void Play();
  void Clear();
  bool isPlaying() const { return !pieces_.empty(); }
  int aliveCount() const { return static_cast<int>(pieces_.size()); }
  int playCount() const { return plays_; }
  // Appends the live pieces as drawn now.
  void AppendPieces(std::vector<ParticlePiece>& out) const;
  // Advances the pieces by dt seconds (OnUpdate does, with the frame's time).
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  struct Piece {
    glm::vec3 position, velocity, spinAxis;
    float age, life, spinSpeed, angle;
    glm::vec4 color;
  };
  std::vector<Piece> pieces_;
  uint32_t random_ = 0;
  int plays_ = 0;
  float Draw01();
};

}  // namespace engine
