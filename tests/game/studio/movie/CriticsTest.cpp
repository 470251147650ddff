// The critics' arithmetic on made-up takes, without a scene: the measures a
// take's facts add up to, and the stars and lines three tastes give them.
#include <gtest/gtest.h>

#include "game/studio/movie/Critics.h"

namespace game::testing {
namespace {

// The position in this list is the action number used in FrameFacts, so action 5 is named Play in
// a critic's line.
const std::vector<std::string> kNames = {"Idle", "Walk", "Greet", "Pick up", "Sit", "Play"};
constexpr float kFrame = 1.0f / 30.0f;

// A picture without faults: on screen, facing the camera, lit and nearly centred. A close-up
// raises the share from 0.12 to 0.5 as well as setting the flag. Tests start from this and spoil
// single facts.
FrameFacts Centred(int action, int shot, bool closeUp = false) {
  FrameFacts f;
  f.onScreen = true;
  f.share = closeUp ? 0.5f : 0.12f;
  f.offCentre = 0.05f;
  f.facing = true;
  f.action = action;
  f.shot = shot;
  f.closeUp = closeUp;
  f.light = 1.0f;
  return f;
}

// A take of `seconds` in equal parts, one per entry of `parts`.
std::vector<FrameFacts> Take(float seconds, const std::vector<FrameFacts>& parts) {
  std::vector<FrameFacts> take;
  const int frames = static_cast<int>(seconds * 30);
  // Integer division spreads the parts evenly. Six seconds make 180 frames, so with six parts
  // frames 0 to 29 take part 0 and frame 179 takes 179 * 6 / 180 = 5, the last one. The list of
  // parts must not be empty.
  for (int i = 0; i < frames; ++i) take.push_back(parts[static_cast<size_t>(i * parts.size() / frames)]);
  return take;
}

TEST(CriticsTest, MeasuresCountWhatTheTakeShowed) {
  FrameFacts away = Centred(0, 0);
  away.facing = false;
  FrameFacts hidden = Centred(1, 1);
  hidden.occluded = true;
  const auto take =
      Take(6, {Centred(2, 0), away, hidden, Centred(4, 2, true), Centred(4, 2, true), FrameFacts{}});
  // Each of the six parts lasts one second. The actor is seen in four of them, and faces the
  // camera in three of those four, hence 0.75. Close-ups are measured against the whole take, two
  // seconds of six.
  const TakeMeasures m = MeasureTake(take, kFrame, true);
  EXPECT_EQ(m.frames, 180);
  EXPECT_NEAR(m.seconds, 6.0f, 1e-4f);
  EXPECT_NEAR(m.onScreen, 4.0f / 6.0f, 1e-4f) << "occluded and empty pictures do not count";
  EXPECT_NEAR(m.facing, 0.75f, 1e-4f);
  EXPECT_NEAR(m.closeUps, 2.0f / 6.0f, 1e-4f);
  EXPECT_EQ(m.actions, 3) << "Greet, Idle and Sit were seen; the hidden Walk was not";
  EXPECT_EQ(m.shots, 3);
  EXPECT_EQ(m.cuts, 3);
  // Three cuts divide the take into four stretches, and 6 / 4 = 1.5 seconds.
  EXPECT_NEAR(m.secondsPerShot, 1.5f, 1e-4f);
  EXPECT_EQ(m.favouriteAction, 4) << "Sit had the close-up";
  EXPECT_GE(m.bestFrame, 0);
  EXPECT_TRUE(take[static_cast<size_t>(m.bestFrame)].seen());
}

TEST(CriticsTest, FramingRewardsACentredWholeHeadOfAReadableSize) {
  const FrameFacts good = Centred(0, 0);
  // Each copy differs from the good picture in one fact, so a lower score can be traced to that
  // fact.
  FrameFacts edge = good, tiny = good, cut = good, gone = good;
  edge.offCentre = 0.9f;
  tiny.share = 0.004f;
  cut.headCut = true;
  gone.onScreen = false;
  EXPECT_GT(FramingOf(good), 0.95f);
  // A margin of 0.2 is asked for, so a barely noticeable penalty would not pass.
  for (const FrameFacts* worse : {&edge, &tiny, &cut}) EXPECT_LT(FramingOf(*worse), FramingOf(good) - 0.2f);
  EXPECT_EQ(FramingOf(gone), 0.0f);
}

TEST(CriticsTest, EachCriticJudgesByTheirOwnTaste) {
  // Has several faults at once. Each critic still gives a single line, so this take also shows
  // which fault is named first: the first critic mentions the dark and not the position at the
  // edge.
  FrameFacts poor = Centred(0, 0);
  poor.facing = false;
  poor.light = 0.35f;
  poor.offCentre = 0.95f;
  struct Case {
    const char* what;
    std::vector<FrameFacts> take;
    // Stars and lines are listed in the order in which ReviewTake returns its critics.
    std::array<int, 3> stars;
    std::array<const char*, 3> lines;
  };
  const Case cases[] = {
      {"an empty set",
       Take(5, {FrameFacts{}}),
       {0, 0, 0},
       {"Nobody was on screen for most of it.", "Nothing happened, and the camera watched it happen.",
        "There was nobody to watch."}},
      {"the actor centred through three actions and two cuts, the last one close",
       Take(5, {Centred(2, 0), Centred(4, 1), Centred(5, 2, true)}),
       {5, 5, 5},
       {"Every frame knew where its star was.", "A cut every few seconds: it never dragged.",
        "The close-up on Play sold it."}},
      {"one wide shot of the actor standing there",
       Take(5, {Centred(0, 0)}),
       {5, 0, 2},
       {"Every frame knew where its star was.", "One shot, never a cut: it felt like a security camera.",
        "Nice face; shame nobody gave it a close-up."}},
      {"a cut every frame",
       [] {
         std::vector<FrameFacts> take;
         // The shot number runs 0, 1, 2, 0 and so on, so neighbouring frames always differ and
         // each frame after the first is a cut. 150 frames are five seconds, as long as most of
         // the other takes.
         for (int i = 0; i < 150; ++i) take.push_back(Centred(2, i % 3));
         return take;
       }(),
       {5, 1, 2},
       {"Every frame knew where its star was.", "It cut so often I got dizzy.",
        "Nice face; shame nobody gave it a close-up."}},
      {"the actor's back, in the dark, at the edge",
       Take(5, {poor}),
       {1, 0, 0},
       {"Too dark to see who was acting.", "One shot, never a cut: it felt like a security camera.",
        "We mostly saw the back of the actor's head."}},
      {"the actor out of the picture two thirds of the time",
       Take(6, {Centred(2, 0), FrameFacts{}, FrameFacts{}}),
       {2, 0, 1},
       {"Nobody was on screen for most of it.", "One shot, never a cut: it felt like a security camera.",
        "Nice face; shame nobody gave it a close-up."}},
      {"the actor in the picture for one second of five",
       Take(5, {Centred(2, 0), FrameFacts{}, FrameFacts{}, FrameFacts{}, FrameFacts{}}),
       {0, 0, 0},
       {"Nobody was on screen for most of it.", "Nothing happened, and the camera watched it happen.",
        "There was nobody to watch."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reviews = ReviewTake(MeasureTake(c.take, kFrame, true), kNames);
    // Stops the test here if a review is missing, since the loop below indexes three of them.
    ASSERT_EQ(reviews.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(reviews[i].stars, c.stars[i]) << reviews[i].critic;
      EXPECT_EQ(reviews[i].line, c.lines[i]) << reviews[i].critic;
    }
  }
}

TEST(CriticsTest, TheScoreIsTheMeanOfTheStarsAndAnUnbuiltSetCostsAStar) {
  // This take earns five stars from every critic, so the star lost by the unbuilt set can't be
  // hidden by a score already at zero.
  const auto take = Take(5, {Centred(2, 0), Centred(4, 1), Centred(5, 2, true)});
  const auto built = ReviewTake(MeasureTake(take, kFrame, true), kNames);
  const auto bare = ReviewTake(MeasureTake(take, kFrame, false), kNames);
  EXPECT_EQ(bare[0].stars, built[0].stars - 1);
  EXPECT_FLOAT_EQ(MovieScore(built), 5.0f);
  // (4 + 3 + 3) / 3 is 3.333..., and the comparison is tight enough to show that the score is
  // rounded to two decimals.
  EXPECT_FLOAT_EQ(MovieScore({{"a", "", 4, ""}, {"b", "", 3, ""}, {"c", "", 3, ""}}), 3.33f);
  // Without reviews there is nothing to average, and the score is 0 instead of the result of
  // dividing by zero.
  EXPECT_FLOAT_EQ(MovieScore({}), 0.0f);
  // A take without a single frame must also pass through measuring and reviewing and come out at
  // 0.
  const auto none = ReviewTake(MeasureTake({}, kFrame, true), kNames);
  EXPECT_FLOAT_EQ(MovieScore(none), 0.0f);
}

}  // namespace
}  // namespace game::testing
