/*
 * Makes an OpenGL 3.3 core context that needs no window or surface, through EGL's surfaceless
 * platform. Create gets the shared display, checks the extensions, creates the context, makes it
 * current and only then asks for its version, since GL calls need a current context. Each failing
 * step returns null and passes its reason to Fail. A context owns its EGL context but not the
 * display, which all of them share.
 */
#include "engine/render/OffscreenContext.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <cstring>

namespace engine {

namespace {

void Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
}

// Matches whole names only: looking for EGL_EXT_platform_base skips EGL_EXT_platform_base2,
// because the character after the match is neither a space nor the end. A null list, as a failed
// query returns, counts as empty.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + n, name))
    if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
  return false;
}

const char* GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "?";
}

// One display for the process: EGL has no reference count on eglInitialize, so
// a terminate would pull it from under every other context. It lives until exit.
EGLDisplay SurfacelessDisplay(std::string* error) {
  static EGLDisplay display = EGL_NO_DISPLAY;
  static std::string failure;
  static bool tried = false;
  // The first outcome stands for the whole process. The failure text is kept so that later callers
  // get the reason as well.
  if (tried) {
    if (display == EGL_NO_DISPLAY) Fail(error, failure);
    return display;
  }
  tried = true;
  // libepoxy aborts the process when it cannot load libEGL: look first.
  if (!dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL)) {
    failure = "no EGL library (libEGL.so.1)";
    Fail(error, failure);
    return EGL_NO_DISPLAY;
  }
  // Without a display this asks for the client extensions, which have to be known before choosing
  // a platform.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) {
    failure = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    Fail(error, failure);
    return EGL_NO_DISPLAY;
  }
  // The extension and EGL 1.5 offer the same call under different names; the extension's is used
  // where it is listed.
  EGLDisplay d = HasExtension(client, "EGL_EXT_platform_base")
                     ? eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                     : eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
    failure = fmt::format("the surfaceless EGL display does not start (EGL error 0x{:x})", eglGetError());
    Fail(error, failure);
    return EGL_NO_DISPLAY;
  }
  // Stored only once initialised, so a display that failed to start is not handed out by later
  // calls.
  display = d;
  return display;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error) {
  EGLDisplay display = SurfacelessDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  if (!HasExtension(extensions, "EGL_KHR_surfaceless_context")) {
    Fail(error, "EGL cannot make a context current without a surface (EGL_KHR_surfaceless_context)");
    return nullptr;
  }
  // eglCreateContext makes a context for whichever API is bound, so this has to come first.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    Fail(error, "EGL offers no desktop OpenGL");
    return nullptr;
  }
  // With EGL_KHR_no_config_context the context needs no configuration; otherwise one is chosen
  // below.
  EGLConfig config = EGL_NO_CONFIG_KHR;
  if (!HasExtension(extensions, "EGL_KHR_no_config_context")) {
    const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLint found = 0;
    // eglChooseConfig can succeed with no match, hence the check on the count.
    if (!eglChooseConfig(display, want, &config, 1, &found) || found < 1) {
      Fail(error, "EGL has no configuration for OpenGL");
      return nullptr;
    }
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    Fail(error, fmt::format("no OpenGL 3.3 core context (EGL error 0x{:x})", eglGetError()));
    return nullptr;
  }
  // From here the object owns the context, so the early returns below destroy it.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->display_ = display;
  c->context_ = context;
  if (!c->MakeCurrent()) {
    Fail(error,
         fmt::format("the off-screen context cannot be made current (EGL error 0x{:x})", eglGetError()));
    return nullptr;
  }
  // The version is major times ten plus minor, so 33 is 3.3.
  if (epoxy_gl_version() < 33) {
    Fail(error, fmt::format("OpenGL 3.3 is needed, the driver offers {}.{}", epoxy_gl_version() / 10,
                            epoxy_gl_version() % 10));
    return nullptr;
  }
  c->description_ = fmt::format("OpenGL {}, {}", GlString(GL_VERSION), GlString(GL_RENDERER));
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!context_) return;
  // Released first, because EGL puts off destroying a context that is still current. A different
  // current context is left alone.
  if (eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
}

bool OffscreenContext::MakeCurrent() {
  if (eglGetCurrentContext() == context_) return true;
  // The bound API is per thread, so it is set again in case this thread is not the one that ran
  // Create.
  eglBindAPI(EGL_OPENGL_API);
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace engine
