/*
 * Simulates thrown pieces on the CPU. Play appends pieces in world space, OnUpdate moves and
 * expires them through Advance, and RenderSystem::BuildFrame collects them through AppendPieces.
 * Play reseeds the random state, so the order of the Draw01 calls decides how each piece turns
 * out.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// A small private generator (xorshift32): the game's own draws stay as they were.
float ParticleBurst::Draw01() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleBurst::Play() {
  ++plays_;
  // Seeded by the object and the burst: the same pieces on every run.
  random_ = static_cast<uint32_t>(std::hash<std::string>{}(object().name)) * 2654435761u + plays_ * 40503u;
  // Xorshift maps zero to zero, so a zero seed would make every draw 0.
  if (random_ == 0) random_ = 1;
  const Transform& t = transform();
  const glm::vec3 origin = t.position();
  const glm::vec3 up = glm::length(t.up()) > 1e-6f ? glm::normalize(t.up()) : glm::vec3(0, 1, 0);
  // Two axes across `up`, to lean each piece's way off it.
  glm::vec3 side = std::abs(up.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  // Because side is never close to parallel with up, this cross product has a length to normalize.
  const glm::vec3 a = glm::normalize(glm::cross(up, side));
  const glm::vec3 b = glm::cross(up, a);
  const float maxTilt = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  const int n = std::clamp(count, 0, 4096);
  pieces_.reserve(pieces_.size() + n);
  for (int i = 0; i < n; ++i) {
    // Even over the cap of directions, not bunched at its centre.
    float cosTilt = 1.0f - Draw01() * (1.0f - std::cos(maxTilt));
    // With spread 40, cosTilt lies between about 0.766 and 1; the max keeps rounding from giving
    // the square root a negative value.
    float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
    float around = Draw01() * 6.2831853f;
    glm::vec3 dir = up * cosTilt + (a * std::cos(around) + b * std::sin(around)) * sinTilt;
    Piece p;
    p.position = origin;
    // With the defaults, speed 4 and variation 0.35 give 2.6 to 5.4 m/s.
    p.velocity = dir * speed * (1.0f + speedVariation * (Draw01() * 2.0f - 1.0f));
    p.age = 0;
    p.life = std::max(0.05f, lifetime * (1.0f + lifetimeVariation * (Draw01() * 2.0f - 1.0f)));
    glm::vec3 axis(Draw01() - 0.5f, Draw01() - 0.5f, Draw01() - 0.5f);
    p.spinAxis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    p.spinSpeed = glm::radians(spin) * Draw01();
    p.angle = Draw01() * 6.2831853f;
    p.color = colors.empty() ? glm::vec4(1.0f) : colors[i % colors.size()];
    pieces_.push_back(p);
  }
}

void ParticleBurst::Clear() {
  pieces_.clear();
}

void ParticleBurst::Advance(float dt) {
  if (pieces_.empty() || dt <= 0) return;
  const glm::vec3 fall(0.0f, -gravity * dt, 0.0f);
  for (Piece& p : pieces_) {
    // Velocity changes before position, so a step already moves with its own gravity.
    p.velocity += fall;
    p.position += p.velocity * dt;
    p.angle += p.spinSpeed * dt;
    p.age += dt;
  }
  std::erase_if(pieces_, [](const Piece& p) { return p.age >= p.life; });
}

void ParticleBurst::AppendPieces(std::vector<ParticlePiece>& out) const {
  const int layer = object().layer();
  for (const Piece& p : pieces_) {
    ParticlePiece d;
    d.position = p.position;
    d.rotation = glm::angleAxis(p.angle, p.spinAxis);
    d.size = size;
    d.color = p.color;
    d.layer = layer;
    float left = p.life - p.age;
    // With fadeTime 0.35 and 0.07 seconds left, alpha is scaled by 0.2.
    if (fadeTime > 0 && left < fadeTime) d.color.a *= std::max(0.0f, left / fadeTime);
    out.push_back(d);
  }
}

void ParticleBurst::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<RenderSystem>().Add(*this);
  if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
  // Clearing here means a later enable starts with no old pieces in the air.
  Clear();
  if (Runtime::HasCurrent())
    if (auto* rs = Runtime::Current().Find<RenderSystem>()) rs->Remove(*this);
}

void ParticleBurst::OnUpdate() {
  if (Runtime::HasCurrent()) Advance(Runtime::Current().deltaTime);
}

}  // namespace engine
