#pragma once
// Runs scenario scripts on the headless world (the real engine at a
// fixed 1/60 s, a fresh temporary data folder, seed 7), or in a window.
//
//   seed 7 | data DIR | scene NAME | wait 2.5 | wait 30 frames
//   key F [--hold S] | axis Horizontal 1 [--for S]
//   look OBJECT | goto OBJECT | tap OBJECT | tap X Y
//   click PATH | slider PATH VALUE | drag X1 Y1 X2 Y2 [--for S] | drag OBJECT X Y [--for S]
//   pinch X Y SPREAD [--for S] | wheel NOTCHES [X Y]
//   press X Y | press OBJECT | move X Y [--for S] | release | cancel   (one finger held across lines)
//   expect CONDITION | until CONDITION --within S
//   dump scene | dump state [FILE] | screenshot FILE | prefs set KEY VALUE [--int|--float|--string]
//   let NAME = state KEY | text PATH | prefs KEY  ($NAME [+ - * / N] where a value goes)
//   mark | ads fill always|never|rate R
//
// CONDITION: text PATH TEXT [--contains] | visible PATH | hidden PATH |
//   exists OBJECT | absent OBJECT | count TAG|NAME [OP] N | log TEXT [--contains] [--count N] |
//   no-log TEXT | no-errors | sound CLIP [--count N] | event NAME [--count N] [--field K=V] |
//   ad shown|asked FORMAT [--count N] | slider PATH [OP] V | interactable PATH true|false |
//   toggle PATH on|off | color PATH "#RRGGBB" | texture PATH NAME|none | position OBJECT X Y Z |
//   rotation OBJECT X Y Z | scale OBJECT X Y Z | distance A B [OP] M | layer OBJECT NAME |
//   outline OBJECT on|off | collider OBJECT on|off | trigger OBJECT on|off | prefs KEY [OP] VALUE |
//   anim OBJECT STATE [--trigger NAME] | file PATH exists|absent | file PATH size [OP] BYTES |
//   files DIR --count N [--glob PATTERN] (in the data folder) |
//   state KEY [OP] VALUE | state KEY absent|present | scene NAME (once started)
// OBJECT and PATH parts may carry "#N", the index among same-named siblings
// ("Laborer"#2, "Writers/Candidate#1/Pointer").
// OP is one of == != < <= > >=. KEY has dots, its parts may be quoted
// (collection.cards."ID"); ui."PATH".value reads a UI element. The log counts
// from the last mark; sounds and events from it or the scene's start, the later.
//
// Input commands wait for what they started: a key press takes its hold
// plus 0.1 s, a tap or the wheel 0.1 s, an axis or gesture its --for; click and slider
// one frame, scene two, goto settles 0.5 s.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace engine {
class Runtime;
}

namespace app::scenario {

// Shows the frames of a run (the window); the headless run has none.
class FrameView {
 public:
  virtual ~FrameView() = default;
  // A scenario's world starts and ends; the view draws its frames meanwhile.
  virtual void Attach(engine::Runtime& runtime) = 0;
  virtual void Detach() = 0;
  // After each frame; false when the viewer closed the window.
  virtual bool AfterFrame() = 0;
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
};

struct ScenarioResult {
  std::string file;
  bool passed = false;
  int line = 0;         // the failing line; 0 when the file itself is at fault
  std::string command;  // the failing line as written
  std::string message;  // what went wrong, or what was found instead
  int commands = 0;     // commands run
  int frames = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
};

// What a script starts with until its own "seed" or "data" says otherwise.
struct RunDefaults {
  uint32_t seed = 7;
  std::filesystem::path dataDir;  // empty: a fresh temporary folder
};

// Runs one file; its notes, dumps and result go to `out`.
ScenarioResult RunScenario(const std::filesystem::path& file, std::ostream& out, FrameView* view = nullptr,
                           const RunDefaults& defaults = {});

// The one-line summary of a result ("PASS ..." or "FAIL file:line: ...").
std::string DescribeResult(const ScenarioResult& result);

// The commands and conditions of a script, for `run --help`.
const char* ScriptHelp();

}  // namespace app::scenario
