/*
 * Opens an SDL window with an OpenGL 3.3 core context and takes both down again. Open works in a
 * fixed order: video subsystem, context attributes, window, context, version check, and last the
 * Window object that takes over the handles. A failure on the way releases what was acquired so
 * far, fills the optional error and returns null. Open and SetFullScreen also mirror the window's
 * state into Screen; the size is passed on only when the window opens.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

// Holds raw SDL handles and has no destructor, so dropping it frees nothing: Open's failure paths
// and ~Window release both by hand.
struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

namespace {
void Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
}
// glGetString gives null on an error, such as no current context; "?" keeps a null pointer out of
// the formatted description.
const char* GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "?";
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Fail(error, fmt::format("no display ({})", SDL_GetError()));
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string driverName = driver ? driver : "";
  // SDL's init has succeeded even with these drivers, so the refusal must hand the subsystems back
  // before it returns.
  if (!settings.allowOffscreen && (driverName == "offscreen" || driverName == "dummy")) {
    Fail(error, "no display (set DISPLAY, or run under xvfb-run)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL reads these when it creates the window and the context, so they must be set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the outline masks with it
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // No high-DPI drawable: input reports window points, and the two must agree.
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  auto handles = std::make_unique<Handles>();
  handles->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(settings.width, 1), std::max(settings.height, 1), flags);
  if (!handles->window) {
    Fail(error, fmt::format("cannot open a window ({})", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  handles->context = SDL_GL_CreateContext(handles->window);
  if (!handles->context) {
    Fail(error, fmt::format("no OpenGL 3.3 core context ({})", SDL_GetError()));
    // The message is built before the cleanup, as later SDL calls could replace the error text.
    // The window goes before the subsystem it belongs to.
    SDL_DestroyWindow(handles->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_MakeCurrent(handles->window, handles->context);
  // epoxy packs the version as major * 10 + minor, so 3.3 is 33 and 2.1 is 21. The query needs the
  // context made current just above.
  if (epoxy_gl_version() < 33) {
    Fail(error, fmt::format("OpenGL 3.3 is needed, the driver offers {}.{}", epoxy_gl_version() / 10,
                            epoxy_gl_version() % 10));
    SDL_GL_DeleteContext(handles->context);
    SDL_DestroyWindow(handles->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }

  std::unique_ptr<Window> w(new Window());
  // From here on ~Window does the cleanup, so no path below may release the handles itself.
  w->handles_ = std::move(handles);
  w->fullScreen_ = settings.fullScreen;
  // Adaptive vsync first (it tears rather than halving the rate), then plain.
  w->vsync_ = settings.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  // The interval belongs to the current context and may not start at 0, so turning vsync off takes
  // a call of its own.
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  w->description_ = fmt::format("OpenGL {}, {}{}", GlString(GL_VERSION), GlString(GL_RENDERER),
                                driverName == "x11" || driverName == "wayland" ? "" : ", " + driverName);
  Screen::SetSize(w->width(), w->height());
  Screen::SetFullScreen(w->fullScreen_);
  return w;
}

// Undoes Open in reverse: the context is detached before it is deleted, and the window outlives
// it.
Window::~Window() {
  if (!handles_) return;
  SDL_GL_MakeCurrent(handles_->window, nullptr);
  SDL_GL_DeleteContext(handles_->context);
  SDL_DestroyWindow(handles_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last user shuts SDL down, which also lets go of its D-Bus connection.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::Swap() { SDL_GL_SwapWindow(handles_->window); }

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  return h;
}

// Asking for the present state succeeds without an SDL call. The field and Screen change only
// after SDL agrees, so a refusal leaves both as they were.
bool Window::SetFullScreen(bool on) {
  if (on == fullScreen_) return true;
  if (SDL_SetWindowFullscreen(handles_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("Full screen {} refused: {}", on ? "on" : "off", SDL_GetError());
    return false;
  }
  fullScreen_ = on;
  Screen::SetFullScreen(on);
  Log::Info("Full screen {}", on ? "on" : "off");
  return true;
}

unsigned int Window::id() const { return SDL_GetWindowID(handles_->window); }

}  // namespace engine
