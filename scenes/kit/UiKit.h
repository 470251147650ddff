#pragma once
// Building blocks for the screens of every scene: one look for panels,
// labels, buttons and sliders, placed in canvas units (1280 x 720, y down).
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Find.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace scenes::ui {

using engine::SceneObject;
using engine::ui::Alignment;

namespace colors {
inline constexpr glm::vec4 kPanel{0.10f, 0.12f, 0.18f, 0.92f};
inline constexpr glm::vec4 kCard{0.97f, 0.96f, 0.93f, 1.0f};
inline constexpr glm::vec4 kText{1, 1, 1, 1};
inline constexpr glm::vec4 kDarkText{0.12f, 0.13f, 0.18f, 1};
inline constexpr glm::vec4 kAccent{0.98f, 0.68f, 0.16f, 1};
inline constexpr glm::vec4 kGreen{0.25f, 0.72f, 0.40f, 1};
inline constexpr glm::vec4 kRed{0.86f, 0.30f, 0.28f, 1};
inline constexpr glm::vec4 kBlue{0.22f, 0.50f, 0.90f, 1};
inline constexpr glm::vec4 kGrey{0.42f, 0.45f, 0.52f, 1};
inline constexpr glm::vec4 kShade{0, 0, 0, 0.55f};
}  // namespace colors

SceneObject& Canvas(engine::Scene& scene, const std::string& name, int sortOrder = 0);

// A plain rectangle; give it a colour with alpha 0 for an invisible group.
SceneObject& Panel(SceneObject& parent, const std::string& name, Alignment at, glm::vec2 position, glm::vec2 size,
                   glm::vec4 color = colors::kPanel, float cornerRadius = 12);
// Fills the parent (minus a margin).
SceneObject& FullPanel(SceneObject& parent, const std::string& name, glm::vec4 color, float margin = 0);
// An empty group that fills its parent and takes no pointer.
SceneObject& Group(SceneObject& parent, const std::string& name);

engine::ui::Text& Label(SceneObject& parent, const std::string& name, const std::string& text, Alignment at,
                        glm::vec2 position, glm::vec2 size, float fontSize = 26, glm::vec4 color = colors::kText,
                        Alignment textAlign = Alignment::Center);

// A rounded button with a centred label called "Label".
engine::ui::Button& Button(SceneObject& parent, const std::string& name, const std::string& label, Alignment at,
                           glm::vec2 position, glm::vec2 size, std::function<void()> onClick,
                           glm::vec4 color = colors::kAccent, float fontSize = 26);
engine::ui::Text& ButtonLabel(engine::ui::Button& button);

// A horizontal slider with a track, a fill and a handle.
engine::ui::Slider& Slider(SceneObject& parent, const std::string& name, Alignment at, glm::vec2 position,
                           glm::vec2 size, glm::vec4 fill = colors::kAccent);

}  // namespace scenes::ui
