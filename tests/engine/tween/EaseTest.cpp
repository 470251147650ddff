// The easing curves: exact ends, their characteristic points, no jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                         Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                         Ease::OutSine,   Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                         Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                         Ease::InBounce,  Ease::OutBounce, Ease::InOutBounce};

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroEndsAtOneWithoutJumps) {
  Ease e = GetParam();
  EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
  EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << "progress before the start holds the start";
  EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
  // A wrong constant in a piecewise curve shows as a jump between neighbours.
  constexpr int kSteps = 2000;
  float prev = Evaluate(e, 0.0f);
  for (int i = 1; i <= kSteps; ++i) {
    float v = Evaluate(e, static_cast<float>(i) / kSteps);
    ASSERT_LT(std::abs(v - prev), 0.02f) << "at t=" << static_cast<float>(i) / kSteps;
    prev = v;
  }
  std::string name(EaseName(e));
  if (name.rfind("InOut", 0) == 0 || e == Ease::Linear) {
    // In-out curves are point-symmetric about the middle.
    for (float t : {0.1f, 0.25f, 0.4f}) EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1 - t), 1.0f, 1e-4f) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(All, EveryEase, ::testing::ValuesIn(kAll),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

TEST(Ease, CharacteristicPoints) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);

  // Out-back overshoots by about 10% and comes back; in-back dips below 0 first.
  float peak = 0, dip = 0;
  for (int i = 0; i <= 1000; ++i) {
    peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.0f));
    dip = std::min(dip, Evaluate(Ease::InBack, i / 1000.0f));
  }
  EXPECT_NEAR(peak, 1.1f, 0.005f);
  EXPECT_NEAR(dip, -0.1f, 0.005f);
  // Out-bounce touches 1 at its bounces; elastic swings past 1.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace engine
