/*
 * Keeps the screen size and full-screen flag in file globals; SetSize(800, 0) changes the width
 * and leaves the height alone.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
int g_width = 1280, g_height = 720;
bool g_fullScreen = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int w, int h) {
  if (w > 0) g_width = w;
  if (h > 0) g_height = h;
}
bool Screen::fullScreen() { return g_fullScreen; }
void Screen::SetFullScreen(bool on) { g_fullScreen = on; }

}  // namespace engine
