#pragma once
// A line of a panel that says for a few seconds what went wrong, or nothing.
// It empties its text rather than hiding, so that it keeps its place in the
// panel's layout.
#include <string>

#include "engine/core/Component.h"

namespace game {

class NoticeLine : public engine::Component {
 public:
  static constexpr float kSeconds = 3.5f;

  // Gone with its panel, so the next payment opens on an empty line.
  void OnDisable() override;
  // A newer line replaces the one shown.
  void Show(const std::string& text);
  void Clear();

 private:
  int shown_ = 0;
  bool showing_ = false;
};

}  // namespace game
