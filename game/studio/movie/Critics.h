#pragma once
// What the critics make of a take. Each recorded picture leaves a FrameFacts,
// taken from what the game knows of that frame (where the cast actor stands
// in the picture, whether it faces the lens, what it is doing, the shot in
// use, the light on it); MeasureTake sums a take's facts up in plain
// measures, and ReviewTake has three critics of different tastes each give
// 0 to 5 stars and one sentence drawn from those measures. The movie's score
// is the mean of their stars. Plain functions of their inputs, so the same
// take always gets the same reviews.
#include <string>
#include <vector>

namespace game {

struct FrameFacts {
  // Some of the actor's body is in the picture.
  bool onScreen = false;
  // Part of the body's bounds in the picture, over the picture's area (0 to 1).
  float share = 0.0f;
  // How far the face stands from the picture's middle, across: 0 in the
  // middle, 1 at the side edges or beyond.
  float offCentre = 1.0f;
  // The head runs past an edge of the picture.
  bool headCut = false;
  // The face is turned to the lens.
  bool facing = false;
  // Something stands between the lens and the actor.
  bool occluded = false;
  // The action playing, as an index of the shoot's actions; -1 for none.
  int action = -1;
  int shot = 0;
  bool closeUp = false;
  // The light on the actor's face, about 1 when well lit.
  float light = 0.0f;

  bool seen() const { return onScreen && !occluded; }
};

// How well one picture frames the actor, 0 (not seen) to 1.
float FramingOf(const FrameFacts& facts);

struct TakeMeasures {
  int frames = 0;
  float seconds = 0.0f;
  // Shares of the take's pictures: the actor seen; facing the lens, of those
  // seen; seen facing the lens in a close-up.
  float onScreen = 0.0f;
  float facing = 0.0f;
  float closeUps = 0.0f;
  float headCut = 0.0f;
  // Mean framing of the pictures where the actor is seen.
  float framing = 0.0f;
  float light = 0.0f;
  // Different actions seen, and different shots used.
  int actions = 0;
  int shots = 0;
  int cuts = 0;
  // The take's length over its cuts plus one.
  float secondsPerShot = 0.0f;
  bool setBuilt = true;
  // The action seen longest in a close-up, else seen longest; -1 for none.
  int favouriteAction = -1;
  // The best-framed picture, for the poster; -1 when the actor is never seen.
  int bestFrame = -1;
};

TakeMeasures MeasureTake(const std::vector<FrameFacts>& samples, float secondsPerSample, bool setBuilt);

struct Review {
  std::string critic;
  std::string outlet;
  int stars = 0;
  std::string line;
};

// `actionNames` names the actions by index, for the lines.
std::vector<Review> ReviewTake(const TakeMeasures& measures, const std::vector<std::string>& actionNames);
// The mean of the stars, to two decimals; 0 without reviews.
float MovieScore(const std::vector<Review>& reviews);

}  // namespace game
