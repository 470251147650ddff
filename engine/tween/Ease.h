#pragma once
// Easing curves: map the linear progress t in [0, 1] of a tween to the eased
// progress. Every curve gives 0 at t = 0 and 1 at t = 1; back and elastic
// overshoot in between.
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// What a move, turn or scale tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace engine
