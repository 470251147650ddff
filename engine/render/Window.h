#pragma once
// The desktop window with its OpenGL 3.3 core context (SDL2 + libepoxy).
//
//   std::string error;
//   auto window = engine::Window::Open({}, &error);   // null, with a reason, when no display
//   ... runtime.Frame(dt); window->Swap();
//
// The context stays current on the opening thread for the window's whole life;
// destroy every GL object (the GlRenderer) before the window.
#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
  std::string title = "Packs & Pictures";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  bool fullScreen = false;
  // Tests draw without showing anything on a desktop that has a real screen.
  bool hidden = false;
  // Without a display SDL falls back to drawing offscreen (EGL): fine for
  // tests and benchmarks, useless for a player, who gets an error instead.
  bool allowOffscreen = false;
};

class Window {
 public:
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Swap();
  // Pixels of the drawable area (what GL draws into).
  int width() const;
  int height() const;
  bool fullScreen() const { return fullScreen_; }
  // Desktop full screen (no mode change); false, with a warning, when refused.
  bool SetFullScreen(bool on);
  // False when the driver offers no vsync: the caller then paces frames itself.
  bool vsync() const { return vsync_; }
  // SDL's id of the window, to tell its events apart.
  unsigned int id() const;
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe (...)"
  const std::string& glDescription() const { return description_; }

 private:
  Window() = default;
  struct Handles;
  std::unique_ptr<Handles> handles_;
  bool fullScreen_ = false;
  bool vsync_ = false;
  std::string description_;
};

}  // namespace engine
