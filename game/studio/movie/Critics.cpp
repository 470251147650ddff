/*
 * Turns per-picture facts about a take into star ratings, one-line reviews and a score.
 * MeasureTake makes one pass over the samples, scoring each seen picture with FramingOf, and
 * reduces them to shares, means and counts. ReviewTake hands those measures to three critics, who
 * weigh them differently but all give 0 stars when the actor is seen in less than kNobodyThere of
 * the take. MovieScore then averages the stars. No state is kept between calls.
 */
#include "game/studio/movie/Critics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace game {

namespace {

// Below this share of the take with the actor seen, there is no movie to judge.
constexpr float kNobodyThere = 0.3f;

// Rounds to the nearest star, halves away from zero, then clamps: 3.5 gives 4, and a penalised
// -1.5 gives 0.
int Stars(float value) {
  return std::clamp(static_cast<int>(std::lround(value)), 0, 5);
}

std::string ActionName(const TakeMeasures& m, const std::vector<std::string>& names) {
  // favouriteAction is -1 when no action was seen, and the list of names may be shorter than the
  // indices in use; both fall back to "the lead".
  if (m.favouriteAction >= 0 && m.favouriteAction < static_cast<int>(names.size()))
    return names[static_cast<size_t>(m.favouriteAction)];
  return "the lead";
}

// Framing, light and presence: what a picture shows.
Review Framer(const TakeMeasures& m) {
  Review r{"Vera Lumen", "The Daily Frame", 0, ""};
  if (m.onScreen < kNobodyThere) {
    r.line = "Nobody was on screen for most of it.";
    return r;
  }
  // For example, onScreen 0.9 and framing 0.8 give 3.6; light of 0.5 takes off 1.5, leaving 2.1,
  // so 2 stars.
  float stars = 5.0f * m.onScreen * m.framing;
  if (m.light < 0.6f) stars -= 1.5f;
  if (!m.setBuilt) stars -= 1.0f;
  r.stars = Stars(stars);
  // The first matching line wins, so the order ranks the faults; the line is chosen from the
  // measures, not from the stars.
  if (m.onScreen < 0.5f)
    r.line = "Nobody was on screen for most of it.";
  else if (m.onScreen < 0.8f)
    r.line = "The star kept leaving the picture.";
  else if (m.headCut > 0.3f)
    r.line = "Half the time the actor's head was out of the picture.";
  else if (m.light < 0.6f)
    r.line = "Too dark to see who was acting.";
  else if (m.framing >= 0.8f)
    r.line = "Every frame knew where its star was.";
  else
    r.line = "The actor kept drifting to the edge of the frame.";
  return r;
}

// Cutting and variety: how the take moves.
Review Editor(const TakeMeasures& m) {
  Review r{"Max Penn", "Reel Weekly", 0, ""};
  if (m.onScreen < kNobodyThere) {
    r.line = "Nothing happened, and the camera watched it happen.";
    return r;
  }
  // A cut every few seconds reads well; never, or all the time, does not.
  float pace = 0.0f;
  // Shots of 1.2 to 4 seconds earn 2. Those from 0.5 up to 1.2, or above 4 and up to 6, fall
  // through to 1. Longer shots, or no cuts at all, stay at 0.
  if (m.cuts > 0 && m.secondsPerShot < 0.5f)
    pace = -1.0f;
  else if (m.cuts > 0 && m.secondsPerShot >= 1.2f && m.secondsPerShot <= 4.0f)
    pace = 2.0f;
  else if (m.cuts > 0 && m.secondsPerShot <= 6.0f)
    pace = 1.0f;
  // Extra shots add up to 2 and a third action adds 1, so pace and variety reach 5 at most. Pace
  // 2, two shots and three actions make 4; with onScreen 0.8 that is 4 * 0.9 = 3.6, so 4 stars.
  const float variety = static_cast<float>(std::min(m.shots, 3) - 1) + (m.actions >= 3 ? 1.0f : 0.0f);
  r.stars = Stars((pace + variety) * (0.5f + 0.5f * m.onScreen));
  if (m.cuts == 0)
    r.line = "One shot, never a cut: it felt like a security camera.";
  else if (m.secondsPerShot < 0.5f)
    r.line = "It cut so often I got dizzy.";
  else if (m.actions <= 1)
    r.line = "Well cut, but the actor did one thing the whole time.";
  else if (pace >= 2.0f)
    r.line = "A cut every few seconds: it never dragged.";
  else
    r.line = "The cutting lost its rhythm.";
  return r;
}

// Faces and performance: what the actor gives.
Review Watcher(const TakeMeasures& m, const std::vector<std::string>& names) {
  Review r{"Ida Kowal", "Screen & Stage", 0, ""};
  if (m.onScreen < kNobodyThere) {
    r.line = "There was nobody to watch.";
    return r;
  }
  // Close-ups count in full from a quarter of the take. Range is 0 for one action, 0.5 for two and
  // 1 from three; the clamp keeps a take with no action from going negative.
  const float closeUps = std::min(1.0f, m.closeUps * 4.0f);
  const float range = std::clamp((static_cast<float>(m.actions) - 1.0f) / 2.0f, 0.0f, 1.0f);
  r.stars = Stars(5.0f * m.onScreen * (0.4f * m.facing + 0.3f * closeUps + 0.3f * range));
  if (m.facing < 0.4f)
    r.line = "We mostly saw the back of the actor's head.";
  else if (m.closeUps >= 0.1f)
    r.line = "The close-up on " + ActionName(m, names) + " sold it.";
  else if (m.actions >= 3)
    r.line = "A lead with range, and not one close-up to show it.";
  else
    r.line = "Nice face; shame nobody gave it a close-up.";
  return r;
}

}  // namespace

float FramingOf(const FrameFacts& f) {
  if (!f.seen()) return 0.0f;
  // Too small to read, or so big it is all shirt.
  float size = 1.0f;
  // A share of 0.01 gives 0.25; from 0.02 up to 0.7 the size counts in full.
  if (f.share < 0.02f)
    size = 0.5f * f.share / 0.02f;
  else if (f.share > 0.7f)
    size = 0.6f;
  const float centred = 1.0f - std::clamp(f.offCentre, 0.0f, 1.0f);
  // The weights add up to 1. A cut head loses its 0.2 and then halves the rest, so an otherwise
  // perfect picture falls to 0.4.
  float framing = 0.5f * centred + 0.3f * size + 0.2f * (f.headCut ? 0.0f : 1.0f);
  if (f.headCut) framing *= 0.5f;
  return framing;
}

TakeMeasures MeasureTake(const std::vector<FrameFacts>& samples, float secondsPerSample, bool setBuilt) {
  TakeMeasures m;
  m.setBuilt = setBuilt;
  m.frames = static_cast<int>(samples.size());
  m.seconds = secondsPerSample * static_cast<float>(samples.size());
  // Leaves before the divisions by the sample count; the defaults then read as a take with nobody
  // on screen.
  if (samples.empty()) return m;
  int seen = 0, facing = 0, closeUps = 0, headCut = 0;
  // best starts below any framing value, so even a seen picture framed at 0 can become bestFrame;
  // on a tie the earlier picture stays.
  float framing = 0.0f, light = 0.0f, best = -1.0f;
  std::set<int> actions, shots;
  std::map<int, int> closeUpActions, seenActions;
  for (size_t i = 0; i < samples.size(); ++i) {
    const FrameFacts& f = samples[i];
    // Shots and cuts are counted before unseen pictures are skipped. Going back to an earlier shot
    // is a new cut but not a new shot: 0, 0, 1, 0 makes 2 cuts and 2 shots.
    shots.insert(f.shot);
    if (i > 0 && f.shot != samples[i - 1].shot) ++m.cuts;
    if (!f.seen()) continue;
    ++seen;
    const float frame = FramingOf(f);
    framing += frame;
    light += f.light;
    if (frame > best) best = frame, m.bestFrame = static_cast<int>(i);
    if (f.headCut) ++headCut;
    if (f.action >= 0) {
      actions.insert(f.action);
      ++seenActions[f.action];
    }
    if (f.facing) ++facing;
    if (f.facing && f.closeUp) {
      ++closeUps;
      if (f.action >= 0) ++closeUpActions[f.action];
    }
  }
  // Two different divisors follow. With 10 samples, 8 seen, 4 of them facing and 2 in close-up,
  // onScreen is 0.8 and closeUps 0.2, but facing is 4 / 8 = 0.5.
  const float frames = static_cast<float>(samples.size());
  m.onScreen = static_cast<float>(seen) / frames;
  m.closeUps = static_cast<float>(closeUps) / frames;
  if (seen > 0) {
    m.facing = static_cast<float>(facing) / static_cast<float>(seen);
    m.headCut = static_cast<float>(headCut) / static_cast<float>(seen);
    m.framing = framing / static_cast<float>(seen);
    m.light = light / static_cast<float>(seen);
  }
  m.actions = static_cast<int>(actions.size());
  m.shots = static_cast<int>(shots.size());
  m.secondsPerShot = m.seconds / static_cast<float>(m.cuts + 1);
  // The map runs in index order and only a higher count replaces the favourite, so a tie goes to
  // the lowest action index.
  const auto& favourites = closeUpActions.empty() ? seenActions : closeUpActions;
  int most = 0;
  for (const auto& [action, count] : favourites)
    if (count > most) most = count, m.favouriteAction = action;
  return m;
}

std::vector<Review> ReviewTake(const TakeMeasures& measures, const std::vector<std::string>& actionNames) {
  return {Framer(measures), Editor(measures), Watcher(measures, actionNames)};
}

float MovieScore(const std::vector<Review>& reviews) {
  if (reviews.empty()) return 0.0f;
  int sum = 0;
  for (const Review& r : reviews) sum += r.stars;
  // Stars of 4, 3 and 4 average 3.6667, which is rounded at 366.67 to 367 and returned as 3.67.
  return std::round(100.0f * static_cast<float>(sum) / static_cast<float>(reviews.size())) / 100.0f;
}

}  // namespace game
