#pragma once
// What one frame of the GL renderer cost; each pass adds to it.

namespace engine {

struct GlStats {
  int drawCalls = 0;
  int scenePasses = 0;  // cameras that drew the scene (a shown picture is not one)
  int triangles = 0;
  int culled = 0;    // items outside their camera's view
  int glErrors = 0;  // GL errors raised while drawing the frame (a bug if ever non-zero)
  // Starting and handing over readbacks (their callbacks included): wall
  // time, and this thread's processor time (the same less any preemption).
  double readbackMilliseconds = 0;
  double readbackCpuMilliseconds = 0;
};

}  // namespace engine
