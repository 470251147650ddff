/*
 * Shows a scenario's frames in an SDL window, at about 60 a second when vsync is off. Attach gives
 * a runtime's render system a GL renderer and the UI's draw list, and Detach takes the renderer
 * away, so one window can serve several runtimes in turn. Between them AfterFrame handles window
 * events, swaps and waits; its false means the window was closed. If no renderer starts, render_
 * stays null.
 */
#include "app/scenario/WindowView.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace app::scenario {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

class WindowView : public FrameView {
 public:
  explicit WindowView(std::unique_ptr<engine::Window> window) : window_(std::move(window)) {}
  // This body runs before window_ is destroyed, so the renderer goes first.
  ~WindowView() override { Detach(); }

  void Attach(engine::Runtime& runtime) override {
    Detach();
    std::string error;
    auto renderer = engine::GlRenderer::Create(&error);
    if (!renderer) return;  // frames still run; screenshots say why they fail
    render_ = &runtime.Get<engine::RenderSystem>();
    render_->SetRenderer(std::move(renderer));
    auto& ui = runtime.Get<engine::ui::UiSystem>();
    render_->AddOverlaySource([&ui]() -> const engine::DrawList& { return ui.BuildDrawList(); });
    engine::Screen::SetSize(window_->width(), window_->height());
    last_ = Clock::now();
  }

  void Detach() override {
    // GL objects go while the window's context exists.
    if (render_) render_->SetRenderer(nullptr);
    // render_ points into the attached runtime, so Detach must run while that runtime lives; once
    // null, a second call does nothing.
    render_ = nullptr;
  }

  bool AfterFrame() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return false;
      if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_->id()) {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          engine::Screen::SetSize(window_->width(), window_->height());
      }
    }
    window_->Swap();
    // Without vsync the rest of the frame is slept: 5 ms spent leaves about 11.7 ms, 20 ms leaves
    // no wait.
    if (!window_->vsync()) {
      const double spent = std::chrono::duration<double>(Clock::now() - last_).count();
      if (spent < kFrameSeconds)
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds - spent));
    }
    // Taken after the sleep, so a slow frame is not made up by shortening the next.
    last_ = Clock::now();
    return true;
  }

  bool Screenshot(const std::string& path, std::string& error) override {
    if (!render_) {
      error = "the renderer did not start";
      return false;
    }
    if (!render_->SaveScreenshot(path)) {
      error = "see the log";
      return false;
    }
    return true;
  }

 private:
  std::unique_ptr<engine::Window> window_;
  engine::RenderSystem* render_ = nullptr;
  Clock::time_point last_;
};

}  // namespace

std::unique_ptr<FrameView> OpenWindowView(int width, int height, std::string& error) {
  engine::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  std::unique_ptr<engine::Window> window = engine::Window::Open(settings, &error);
  if (!window) return nullptr;
  return std::make_unique<WindowView>(std::move(window));
}

bool OpenWindowIfAsked(bool window, int width, int height, std::unique_ptr<FrameView>& view,
                       std::ostream& err) {
  // True without a window leaves view untouched, so callers must still check it for null.
  if (!window) return true;
  std::string error;
  view = OpenWindowView(width, height, error);
  if (view) return true;
  err << fmt::format("packs-pictures: the game window did not open: {}; run without --window\n", error);
  return false;
}

}  // namespace app::scenario
