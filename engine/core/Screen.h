#pragma once
// The size of the window (or of the headless screen: 1280 x 720), in pixels.
// The desktop loop sets it; everything else reads it.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  static bool fullScreen();
  static void SetFullScreen(bool on);  // the desktop loop applies it
};

}  // namespace engine
