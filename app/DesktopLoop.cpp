/*
 * Plays the game in a window. RunDesktop opens the window, gives a runtime its OpenGL renderer,
 * input and audio, loads the first scene and then repeats one cycle: poll events, advance a frame
 * by the measured time, take a screenshot if it is due, swap, and wait if there is no vsync. Loop
 * passes SDL events to the input backend and keeps Screen and the window in step. The window is
 * made before the runtime and outlives it, because the GL objects need its context.
 */
#include "app/DesktopLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/GameSettings.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A long stall (a breakpoint, a dragged window) must not become one huge step.
constexpr float kMaxFrameSeconds = 0.1f;
// Without vsync the loop paces itself to about this rate.
constexpr double kPacedFrameSeconds = 1.0 / 60.0;

// Holds references, so it must not outlive the window, runtime and input that RunDesktop owns.
struct Loop {
  engine::Window& window;
  engine::Runtime& runtime;
  engine::SdlInput& input;
  bool closed = false;

  // Empties the whole event queue before a frame is played. Then the window follows Screen's
  // full-screen wish; if the switch fails, Screen is set back to the window's real state, so the
  // same request is not tried again each frame.
  void PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          closed = true;
          break;
        case SDL_WINDOWEVENT:
          // Events of another window are skipped. This break leaves the switch and not the loop,
          // so the input backend still gets the event.
          if (e.window.windowID != window.id()) break;
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            engine::Screen::SetSize(window.width(), window.height());
          break;
        // Holding F11 sends repeated key events; skipping them makes one press one toggle.
        case SDL_KEYDOWN:
          // Kept as the settings' full-screen switch, which shows it.
          if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
            game::GameSettings::ToggleFullScreen();
          break;
        default:
          break;
      }
      input.HandleEvent(e);
    }
    // The game may ask for full screen too; the window follows Screen.
    if (engine::Screen::fullScreen() != window.fullScreen() &&
        !window.SetFullScreen(engine::Screen::fullScreen()))
      engine::Screen::SetFullScreen(window.fullScreen());
    // Set again here since a full-screen change just above can alter the size after the events
    // were read.
    engine::Screen::SetSize(window.width(), window.height());
  }
};

}  // namespace

int RunDesktop(const PlayOptions& options, const engine::Runtime::Settings& settings,
               const std::string& firstScene) {
  std::string error;
  engine::WindowSettings windowSettings;
  windowSettings.width = options.size.width;
  windowSettings.height = options.size.height;
  // Declared outside the block below so that the runtime is destroyed first, while the window
  // still exists.
  std::unique_ptr<engine::Window> window = engine::Window::Open(windowSettings, &error);
  if (!window) {
    std::fprintf(stderr,
                 "packs-pictures: the game window did not open: %s; use --headless to run without one\n",
                 error.c_str());
    return 1;
  }
  engine::Log::Info("Window {}x{}: {}{}", window->width(), window->height(), window->glDescription(),
                    window->vsync() ? "" : ", no vsync");

  int frameLimit = options.frames;
  double secondsLimit = options.seconds;
  bool shotTaken = false;
  bool shotOk = true;
  {
    engine::Runtime runtime(settings);
    std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::Create(&error);
    if (!renderer) {
      std::fprintf(stderr, "packs-pictures: the renderer did not start: %s\n", error.c_str());
      return 1;
    }
    auto& rs = runtime.Get<engine::RenderSystem>();
    rs.SetRenderer(std::move(renderer));
    // Software GL pays for the shadow map with about half its frame rate.
    const std::string& gl = window->glDescription();
    // llvmpipe and softpipe are Mesa's software renderers, which name themselves in the GL
    // description.
    if (gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos) {
      rs.shadows = false;
      engine::Log::Info("Software OpenGL: shadows are off");
    }
    auto& ui = runtime.Get<engine::ui::UiSystem>();
    rs.AddOverlaySource([&ui]() -> const engine::DrawList& { return ui.BuildDrawList(); });
    auto& input = runtime.Get<engine::Input>();
    // The cast holds because the backend is the SdlInput made on this line. The typed reference is
    // kept so that Loop can hand it raw SDL events.
    auto& sdl = static_cast<engine::SdlInput&>(input.SetBackend(std::make_unique<engine::SdlInput>()));
    input.isMouseAsTouch = true;
    engine::InstallSdlAudio(runtime);
    // Comes after the renderer, input and audio are in place, so the first scene can use them as
    // it loads.
    runtime.LoadSceneNow(firstScene);

    Loop loop{*window, runtime, sdl};
    // Started after the scene has loaded, so the loading time does not count into the first step.
    auto last = Clock::now();
    int frames = 0;
    while (true) {
      loop.PollEvents();
      bool stopping = loop.closed || runtime.quitRequested();
      // Closing the window still draws one more frame when a screenshot is due.
      if (stopping && (options.screenshot.empty() || shotTaken)) break;
      // --frames 0 leaves before anything is drawn. The default of -1 matches neither this test
      // nor the one for frameLimit > 0, so it sets no limit.
      if (frameLimit == 0) break;
      auto now = Clock::now();
      // After a stall of 3 seconds the game moves on by 0.1 and the rest is dropped, not caught up
      // later.
      float dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameSeconds);
      last = now;
      runtime.Frame(dt);
      ++frames;
      // Worked out after the frame has run, so --frames 3 makes the third frame the last, and a
      // quit asked for during this frame counts at once.
      bool lastFrame = stopping || runtime.quitRequested() || (frameLimit > 0 && frames >= frameLimit) ||
                       (secondsLimit >= 0 && runtime.unscaledTime >= secondsLimit);
      if (lastFrame && !options.screenshot.empty() && !shotTaken) {
        // Taken before the swap, because a back buffer's contents are undefined once it has been
        // swapped.
        shotOk = rs.SaveScreenshot(options.screenshot);
        shotTaken = true;
      }
      window->Swap();
      if (lastFrame) break;
      if (!window->vsync()) {
        // Measured from the start of this frame: if the work took 5 ms, the loop sleeps for the
        // remaining 11.7 ms or so. A frame that took longer does not sleep.
        double spent = std::chrono::duration<double>(Clock::now() - now).count();
        if (spent < kPacedFrameSeconds)
          std::this_thread::sleep_for(std::chrono::duration<double>(kPacedFrameSeconds - spent));
      }
    }
    engine::Log::Info("Quit after {} frames", frames);
    // GL objects go while the window's context still exists.
    rs.SetRenderer(nullptr);
  }
  // Reached with --frames 0, where the loop ends before its first frame; a screenshot that was
  // asked for and not made is a failure.
  if (!options.screenshot.empty() && !shotTaken) {
    std::fprintf(stderr, "packs-pictures: no frame was drawn, so no screenshot was written\n");
    return 1;
  }
  if (!shotOk) {
    std::fprintf(stderr, "packs-pictures: the screenshot '%s' could not be written\n",
                 options.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
