/*
 * Builds the notice as a canvas holding a red panel that holds the text, and has the scene keep
 * the canvas across scene changes.
 */
#include "engine/services/SaveNotice.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine {

std::string SaveNoticeText(const std::string& why) {
  return fmt::format("Progress cannot be saved: {}. The game goes on and tries again at the next save.", why);
}

void ShowSaveNotice(Scene& scene, const std::string& why) {
  // Found by the same name the canvas is given below; if the two strings differed, each new notice
  // would be laid over the one before.
  if (SceneObject* old = scene.FindIncludingInactive("SaveNotice")) scene.Destroy(*old);
  ui::Canvas& canvas = ui::CreateCanvas(scene, "SaveNotice", 1000);
  ui::Image& strip = ui::CreateImage(canvas.transform(), "Panel", {0.55f, 0.1f, 0.1f, 0.92f});
  // Below the top bars, so the cash they show stays in sight.
  strip.GetComponent<ui::Widget>()->Place(ui::Alignment::Top, {0, 96}, {1200, 64});
  ui::Text& text = ui::CreateText(strip.transform(), "Text", SaveNoticeText(why), 20.0f,
                                  ui::Alignment::Center, ui::colors::kWhite);
  text.GetComponent<ui::Widget>()->Stretch(16, 4, 16, 4);
  // The reason can be any length, so a long one is shrunk to fit the strip.
  text.overflow = ui::TextOverflow::Shrink;
  scene.KeepAcrossScenes(canvas.object());
}

}  // namespace engine
