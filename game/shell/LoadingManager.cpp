#include "game/shell/LoadingManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/media/VideoRecorder.h"
#include "engine/services/DataFolder.h"
#include "engine/ui/Slider.h"

namespace game {

// The recorder warm-up that used to run here started a recording it never
// finished; it stays out until the recorder can be warmed up and disposed of.
void LoadingManager::OnStart() {
  if (isSplash) StartRoutine(LoadAsync(sceneName));
  // The encoder is opened and closed once on a worker, leaving no file, so
  // the first movie does not pay for its start.
  if (!encoderWarmed) {
    encoderWarmed = true;
    engine::VideoRecorder::WarmUp(engine::DataFolder::Get().string(), [](bool ok, const std::string& error) {
      if (!ok) engine::Log::Warning("The movie encoder could not be warmed up: {}", error);
    });
  }
}

void LoadingManager::LoadScene(const std::string& name) {
  if (isLoading_) return;  // one load at a time; a second tap changes nothing
  StartRoutine(LoadAsync(name));
}

engine::Routine LoadingManager::LoadAsync(std::string name) {
  isLoading_ = true;
  if (loadingScreen) loadingScreen->SetActive(true);
  std::shared_ptr<engine::AsyncLoad> load = engine::Runtime::Current().LoadSceneAsync(name);
  if (!load) {
    isLoading_ = false;
    if (loadingScreen) loadingScreen->SetActive(false);
    co_return;
  }
  load->allowSceneActivation = false;
  float elapsed = 0;
  while (!load->isDone) {
    const float loaded = std::clamp(load->progress / 0.9f, 0.0f, 1.0f);
    const float waited = std::clamp(elapsed / kMinimumSeconds, 0.0f, 1.0f);
    if (progressBar) progressBar->SetValue(loaded * waited);
    // Real time: a time scale of 0 must never hold a load up for good.
    elapsed += engine::Time::unscaledDeltaTime();
    if (load->progress >= 0.9f && elapsed >= kMinimumSeconds) load->allowSceneActivation = true;
    co_await engine::NextFrame();
  }
  if (loadingScreen) loadingScreen->SetActive(false);
  isLoading_ = false;
}

}  // namespace game
