/*
 * Puts up a strip when the store reports that saving failed, and takes it down after a set time.
 * The first board claims the single instance, outlives scene loads and listens for failures; each
 * one leads to Show, which builds the strip and sets the deadline that OnUpdate checks.
 */
#include "game/shell/SaveNoticeBoard.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/shell/AdPanel.h"

namespace game {

namespace {
constexpr const char* kNoticeName = "SaveNotice";
}

std::string SaveNoticeText(const std::string& why) {
  return fmt::format("Progress cannot be saved: {}. The game goes on and tries again at the next save.", why);
}

void SaveNoticeBoard::OnCreate() {
  // A duplicate must leave before it subscribes, or one failure would be shown by two boards.
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  scene().KeepAcrossScenes(object());
  engine::SavingFailures().Listen(*this, [this](const engine::SavingFailed& e) { Show(e.why); });
}

void SaveNoticeBoard::OnDestroy() {
  ReleaseInstance(this);
}

void SaveNoticeBoard::Show(const std::string& why) {
  engine::Scene& s = scene();
  // A new failure replaces the strip already up, so there is one at a time, with the latest reason
  // and a full ten seconds.
  if (engine::SceneObject* old = s.FindIncludingInactive(kNoticeName)) s.Destroy(*old);
  engine::ui::Canvas& canvas = engine::ui::CreateCanvas(s, kNoticeName, AdPanel::kSortOrder - 1);
  engine::ui::Image& strip = engine::ui::CreateImage(canvas.transform(), "Panel", {0.55f, 0.1f, 0.1f, 0.92f});
  // Below the top bars, so the cash they show stays in sight.
  strip.GetComponent<engine::ui::Widget>()->Place(engine::ui::Alignment::Top, {0, 96}, {1200, 64});
  engine::ui::Text& text = engine::ui::CreateText(strip.transform(), "Text", SaveNoticeText(why), 20.0f,
                                                  engine::ui::Alignment::Center, engine::ui::colors::kWhite);
  text.GetComponent<engine::ui::Widget>()->Stretch(16, 4, 16, 4);
  text.overflow = engine::ui::TextOverflow::Shrink;
  s.KeepAcrossScenes(canvas.object());
  // Unscaled time keeps running while the pause menu holds the time scale at zero.
  until_ = engine::Time::unscaledTimeAsDouble() + kSaveNoticeSeconds;
}

void SaveNoticeBoard::OnUpdate() {
  // A negative deadline means that no strip is waiting to be removed.
  if (until_ < 0 || engine::Time::unscaledTimeAsDouble() < until_) return;
  until_ = -1;
  if (engine::SceneObject* notice = scene().FindIncludingInactive(kNoticeName)) scene().Destroy(*notice);
}

}  // namespace game
