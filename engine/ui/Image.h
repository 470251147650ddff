#pragma once
// A coloured rectangle, optionally textured, with a fill amount.
//
//   auto* bar = ui::Find<ui::Image>(scene, "HUD/Timer/Fill");
//   bar->fillMethod = ui::FillMethod::Horizontal;
//   bar->fillAmount = 0.25f;       // kept within 0 and 1 when drawn
//   card->texture = picture;       // std::shared_ptr<engine::Image>
//
// A Panel is an Image used as a background; it blocks pointer events behind it.
#include <memory>

#include "engine/core/Image.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills from Left or Right, Vertical from Bottom or Top; a radial
// fill starts its sweep at that side of the centre.
enum class FillOrigin { Left, Right, Top, Bottom };

class Image : public Graphic {
 public:
  std::shared_ptr<engine::Image> texture;  // null: plain colour
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u, v, width, height of the texture used
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  // Rounded corners in canvas units (drawn only while the image is whole).
  float cornerRadius = 0.0f;
  // Fits the texture inside the rect without stretching it.
  bool preserveAspect = false;

  void BuildMesh(MeshBuilder& out, const Widget& widget) override;
};

using Panel = Image;

}  // namespace engine::ui
