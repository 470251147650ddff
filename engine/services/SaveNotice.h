#pragma once
// Tells the player on screen that progress cannot be saved, and why: a strip
// across the top of the window ("SaveNotice"), over every canvas, for a few
// seconds and across scene loads. The runtime's store shows it by itself once
// each time saving starts to fail.
#include <string>

namespace engine {

class Scene;

inline constexpr float kSaveNoticeSeconds = 10.0f;

// `why` is part of a sentence, such as the store's saveProblem().
void ShowSaveNotice(Scene& scene, const std::string& why);
// "Progress cannot be saved: <why>. The game goes on and tries again at the next save."
std::string SaveNoticeText(const std::string& why);

}  // namespace engine
