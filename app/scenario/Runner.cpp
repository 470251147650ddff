/*
 * Plays a script against the headless game and reports whether it passed, or which line failed and
 * what was found instead. RunScenario reads the file and gives it to a Scenario, which sends the
 * commands through Dispatch twice: a pass that checks wording, names and ranges without starting
 * the game, then the pass that acts. Handlers share one lazily made Driver, the data folder, the
 * mark and the captured values. Problems are thrown up to Dispatch, which writes them into the
 * result. Expect and until share MakeCondition, whose closures look at the game later.
 */
#include "app/scenario/Runner.h"

#include <fmt/format.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <set>

#include "app/CommandNumbers.h"
#include "app/scenario/Driver.h"
#include "app/scenario/Observations.h"
#include "app/scenario/Script.h"
#include "app/scenario/StateDump.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/physics/Shape.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/services/Ads.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/shell/AdsManager.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "scenes/kit/ObjectAddress.h"

namespace app::scenario {

namespace {

using engine::HeadlessWorld;
using engine::SceneObject;

constexpr double kOneGameDay = 24 * 60 * 60;
// Game time that both forms of goto let pass after the player has been moved.
constexpr float kGotoSettleSeconds = 0.5f;
constexpr const char* kConditions =
    "text, visible, hidden, exists, absent, count, log, no-log, no-errors, sound, event, ad, slider, "
    "interactable, toggle, color, texture, position, rotation, scale, distance, layer, outline, collider, "
    "trigger, anim, file, files, prefs, state or scene";

// A failed line: what was wanted, and what was found instead.
struct Failure {
  // Goes into the result as it stands, so it should read as a full sentence to the script's
  // author.
  std::string message;
};

// Callers lean on this not returning: they use a pointer right after the null test that fails
// here, and OpAndValue ends in a Fail with no return behind it.
[[noreturn]] void Fail(std::string message) {
  throw Failure{std::move(message)};
}

// An action of the driver that must be done.
void Must(const Outcome& outcome) {
  // The driver reports a refusal as a value; this turns it into the exception that ends the script
  // at the current line.
  if (!outcome) Fail(outcome.why());
}

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// The text of a JSON value as a player reads it: strings without quotes.
std::string Shown(const State& value) {
  // Quotes let a message tell the text "5" from the number 5. Floats are cut to six significant
  // digits for display, so 1234567.5 reads 1.23457e+06; comparisons use the full value.
  if (value.is_string()) return Quote(value.get<std::string>());
  if (value.is_number_float()) return fmt::format("{:g}", value.get<double>());
  return value.dump();
}

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

std::optional<Op> ParseOp(const std::string& word) {
  static const std::map<std::string, Op> ops = {{"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
  // A word that is not a comparison gives nothing, and the caller decides how to word the
  // complaint.
  auto it = ops.find(word);
  if (it == ops.end()) return std::nullopt;
  return it->second;
}

const char* OpText(Op op) {
  switch (op) {
    case Op::Eq:
      return "==";
    case Op::Ne:
      return "!=";
    case Op::Lt:
      return "<";
    case Op::Le:
      return "<=";
    case Op::Gt:
      return ">";
    case Op::Ge:
      return ">=";
  }
  return "?";
}

// Floats come from sums of prices: equal within a hundredth of a cent.
bool CompareNumbers(double actual, Op op, double expected) {
  // The tolerance grows with the expected value: 0.0001 up to 1, 0.0072 for 72, 0.1 for 1000. The
  // strict comparisons leave this band out, so 72.005 is not > 72, while <= and >= take it in.
  // Counts and file sizes are compared here too.
  const double tolerance = 1e-4 * std::max(1.0, std::abs(expected));
  const bool equal = std::abs(actual - expected) <= tolerance;
  switch (op) {
    case Op::Eq:
      return equal;
    case Op::Ne:
      return !equal;
    case Op::Lt:
      return actual < expected && !equal;
    case Op::Le:
      return actual < expected || equal;
    case Op::Gt:
      return actual > expected && !equal;
    case Op::Ge:
      return actual > expected || equal;
  }
  return false;
}

// Compares a value of the state with the script's word.
bool CompareValue(const State& actual, Op op, const std::string& expected) {
  if (actual.is_number()) {
    auto n = ParseNumber(expected);
    // Against a number, a word that is no number is simply different: != holds and the other
    // comparisons do not, without an error.
    if (!n) return op == Op::Ne;
    return CompareNumbers(actual.get<double>(), op, *n);
  }
  // Ordering is refused outright for text, booleans, null, lists and objects, so that < on a
  // label's text ends the script instead of reading as false.
  if (op != Op::Eq && op != Op::Ne)
    Fail(fmt::format("{} compares numbers, and this value is {}", OpText(op), Shown(actual)));
  // A boolean matches the words true and false alone, and null the word null. A list or an object
  // must equal its compact JSON text character for character.
  bool equal = false;
  if (actual.is_string())
    equal = actual.get<std::string>() == expected;
  else if (actual.is_boolean())
    equal = (expected == "true" && actual.get<bool>()) || (expected == "false" && !actual.get<bool>());
  else if (actual.is_null())
    equal = expected == "null";
  else
    equal = actual.dump() == expected;
  return op == Op::Eq ? equal : !equal;
}

// A condition holds (nothing) or says what it found instead.
using Condition = std::function<std::optional<std::string>()>;

// One run of one script. The game lives in driver_ and may end and start again at a quit, while
// the seed, the data folder and the captured values belong to the scenario and carry over. A
// handler must check its words first and return when run is false before it touches Player(),
// World() or Watch(), since each of these starts the game.
class Scenario {
 public:
  Scenario(::app::scenario::Script script, std::ostream& out, FrameView* view, const RunDefaults& defaults)
      : script_(std::move(script)),
        out_(out),
        view_(view),
        seed_(defaults.seed),
        dataDir_(defaults.dataDir) {}
  ~Scenario() {
    // The game goes before its folder is deleted, so that whatever it writes while closing does
    // not land in a folder already removed.
    EndWorld();
    // Set just for the temporary folder made in Player(); a folder named by the script or the
    // defaults is left in place. The error code keeps remove_all from throwing out of the
    // destructor.
    if (!ownFolder_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(ownFolder_, ec);
    }
  }

  ScenarioResult Run() {
    ScenarioResult result;
    result.file = script_.file.string();
    const auto started = std::chrono::steady_clock::now();
    // The whole script is checked before anything runs, so a typo on the
    // last line does not cost the minutes before it.
    for (const Command& c : script_.commands) {
      // This pass also records the names given by let and whether a finger is down, so its order
      // must be that of the script.
      if (!Dispatch(c, false, result)) return Finish(result, started);
    }
    for (const Command& c : script_.commands) {
      if (!Dispatch(c, true, result)) return Finish(result, started);
      // Counted after the command succeeded, so on a failure the number tells how many commands
      // were completed before it.
      ++result.commands;
    }
    result.passed = true;
    return Finish(result, started);
  }

 private:
  using Handler = void (Scenario::*)(const Command&, bool);

  // Runs one command in one of the two passes and returns false when the script must stop, with
  // the line, the command's text and the reason in the result. The same handler serves both
  // passes, so a new command needs one table entry and one function with a check part and a run
  // part.
  bool Dispatch(const Command& c, bool run, ScenarioResult& result) {
    static const std::map<std::string, Handler> handlers = {
        {"seed", &Scenario::Seed},        {"data", &Scenario::Data},
        {"quit", &Scenario::Quit},        {"scene", &Scenario::SceneCmd},
        {"wait", &Scenario::Wait},        {"key", &Scenario::KeyCmd},
        {"axis", &Scenario::AxisCmd},     {"look", &Scenario::Look},
        {"goto", &Scenario::Goto},        {"tap", &Scenario::Tap},
        {"click", &Scenario::Click},      {"slider", &Scenario::SliderCmd},
        {"drag", &Scenario::Drag},        {"pinch", &Scenario::Pinch},
        {"wheel", &Scenario::WheelCmd},   {"expect", &Scenario::Expect},
        {"until", &Scenario::Until},      {"dump", &Scenario::Dump},
        {"screenshot", &Scenario::Shot},  {"prefs", &Scenario::Prefs},
        {"let", &Scenario::Let},          {"mark", &Scenario::MarkCmd},
        {"ads", &Scenario::Ads},          {"press", &Scenario::PressCmd},
        {"move", &Scenario::MoveCmd},     {"release", &Scenario::ReleaseCmd},
        {"cancel", &Scenario::CancelCmd},
    };
    // Resolve is called inside the try as well, so a bad value name or sum is reported on its own
    // line. Handlers receive the resolved copy, and the script's commands keep their $NAME words
    // for the second pass.
    try {
      auto it = handlers.find(c.name);
      if (it == handlers.end()) Fail(fmt::format("unknown command '{}'", c.name));
      (this->*(it->second))(Resolve(c, run), run);
      return true;
    } catch (const Failure& f) {
      result.line = c.line;
      result.command = c.text;
      result.message = f.message;
    } catch (const Stopped& stopped) {
      // Stopped and Failure do not derive from std::exception, so each needs a handler of its own.
      // A Stopped comes from running frames, when the window is closed or the limit is reached.
      result.line = c.line;
      result.command = c.text;
      result.message = stopped.reason;
    } catch (const std::exception& e) {
      result.line = c.line;
      result.command = c.text;
      // What the game itself throws while a frame runs ends the script as a failed line, not the
      // whole process.
      result.message = fmt::format("the game stopped with an error: {}", e.what());
    }
    return false;
  }

  ScenarioResult& Finish(ScenarioResult& result, std::chrono::steady_clock::time_point started) {
    // Frames are those of the driver alive at the end: a quit drops the count gathered before it,
    // and a script that failed in the check reports 0.
    result.frames = driver_ ? static_cast<int>(driver_->frames()) : 0;
    result.gameSeconds = result.frames * static_cast<double>(Driver::kFrameTime);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
  }

  // ---- the world ----

  Driver& Player() {
    // The first command that needs the game starts it here, and so does the first one after a
    // quit, with the seed and folder as they stand then.
    if (!driver_) {
      if (dataDir_.empty()) {
        // A temporary folder of the scenario's own, so that it outlasts a quit.
        std::error_code ec;
        // The process id and a counter give a name such as pp-scenario-4242-1, so that parallel
        // processes and several scenarios in one process do not share a folder. It is cleared
        // first, as an earlier process with the same id may have left one behind.
        ownFolder_ = std::filesystem::temp_directory_path() /
                     fmt::format("pp-scenario-{}-{}", static_cast<long>(::getpid()), ++folderCount_);
        std::filesystem::remove_all(ownFolder_, ec);
        std::filesystem::create_directories(ownFolder_, ec);
        // Remembered as the data folder, so a restart after quit skips this block and finds what
        // the game saved.
        dataDir_ = ownFolder_;
      }
      HeadlessWorld::Options options;
      options.seed = seed_;
      options.dataDir = dataDir_;
      driver_ = std::make_unique<Driver>(options, view_);
      // The new game has its own log and recordings, so positions from the former one would mean
      // nothing. Watch() calls Player() again, which does not recurse because driver_ is already
      // set; keep this line after the assignment.
      mark_ = Watch().Now(driver_->world());
    }
    return *driver_;
  }
  // Made with the world, so that it sees every scene load.
  Observations& Watch() { return Player().world().runtime().Get<Observations>(); }
  HeadlessWorld& World() { return Player().world(); }
  // Dropping the driver ends the game; dataDir_ and seed_ stay for the next Player() call.
  void EndWorld() { driver_.reset(); }
  engine::Scene& CurrentScene() { return World().scene(); }
  void Frames(int n) { Player().Frames(n); }
  static int FramesFor(double seconds) { return HeadlessWorld::FramesFor(seconds); }
  void Seconds(double seconds) { Player().Seconds(seconds); }

  // ---- values captured with let ----

  static std::string NumberText(double v) {
    // Six decimals, then trailing zeros and a bare point are cut: 72.5 becomes "72.500000", then
    // "72.5"; 3 becomes "3.", then "3". A tiny negative such as -0.0000001 rounds to "-0" and is
    // given as "0".
    std::string text = fmt::format("{:.6f}", v);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
  }

  // "$cash", not "$72.00": a value's name starts with a letter or _.
  static bool IsValueName(const std::string& w) {
    // Refuses "$" alone and "$72.00", whose digit marks it as a price. The casts are needed
    // because isdigit and isalnum are undefined for negative char values, as the bytes of accented
    // letters can be.
    if (w.size() < 2 || w[0] != '$' || std::isdigit(static_cast<unsigned char>(w[1]))) return false;
    for (size_t i = 1; i < w.size(); ++i)
      if (!std::isalnum(static_cast<unsigned char>(w[i])) && w[i] != '_') return false;
    return true;
  }

  // $NAME takes its value; "$cash + 2.40" (+ - * / with a number or another
  // value) becomes one number. Before the run a value reads as 0, so that a
  // name no let gave is found then.
  Command Resolve(const Command& c, bool run) {
    Command r = c;
    // Remembers which words came from a value. Fold needs this to tell a sum from plain text that
    // happens to hold a lone + or -.
    std::vector<bool> captured(r.words.size(), false);
    for (size_t i = 0; i < r.words.size(); ++i) {
      // The first word of let is the name being given, not a value to read.
      if (c.name == "let" && i == 0) continue;
      captured[i] = Substitute(r.words[i], run);
    }
    Fold(r.words, captured, run);
    // An option's value may be a sum too: --within $t + 5 (the words were joined when read).
    for (auto& [option, value] : r.options) {
      // A sum in an option must begin with the value: "$t + 5" is worked out, "5 + $t" is left as
      // text.
      if (value.empty() || value[0] != '$') continue;
      std::vector<std::string> parts;
      // Splits the joined text at single spaces again, so "$t + 5" becomes three parts.
      for (size_t at = 0; at < value.size();) {
        const size_t space = value.find(' ', at);
        parts.push_back(value.substr(at, space == std::string::npos ? std::string::npos : space - at));
        at = space == std::string::npos ? value.size() : space + 1;
      }
      std::vector<bool> isValue(parts.size(), false);
      for (size_t i = 0; i < parts.size(); ++i) isValue[i] = Substitute(parts[i], run);
      // Text that merely starts with a dollar sign, such as a price or a pattern, is kept as it is
      // when its first part is not a value's name.
      if (!isValue[0]) continue;
      Fold(parts, isValue, run);
      // After folding, one number must be left; "$t 5" still has two parts and is refused.
      if (parts.size() != 1) Fail(fmt::format("{} takes one value, not '{}'", option, value));
      value = parts[0];
    }
    return r;
  }

  // $NAME becomes its value; before the run, 0 (no value is known yet, and a
  // name no let gives is found then).
  bool Substitute(std::string& word, bool run) {
    // False leaves the word alone and tells the caller that it is not a captured value.
    if (!IsValueName(word)) return false;
    const std::string name = word.substr(1);
    // In the check, names are added in script order, so a value used above its let is caught. By
    // the second pass the set is already complete, and the let has run before its use.
    if (!declared_.count(name))
      Fail(fmt::format("there is no value ${}; capture it first with let {} = state KEY", name, name));
    word = run ? values_[name] : "0";
    return true;
  }

  // "A op B" with a captured value on either side becomes one number, left
  // to right. Before the run such a sum stands at 0, so that a range is
  // checked only once the values are known, on the sum's own line.
  static void Fold(std::vector<std::string>& words, std::vector<bool>& captured, bool run) {
    // The index does not advance after a sum, so the result becomes the left side of the next one.
    // With $a at 4, "$a + 2 * 3" gives 6 and then 18: strictly left to right, with no precedence.
    for (size_t i = 0; i + 2 < words.size();) {
      const std::string& op = words[i + 1];
      const bool isOp = op == "+" || op == "-" || op == "*" || op == "/";
      // At least one side must be a captured value; otherwise the three words are ordinary
      // arguments and stay apart.
      if (!isOp || !(captured[i] || captured[i + 2])) {
        ++i;
        continue;
      }
      // A value captured from a label may be text such as "Open"; this shows up in the run alone,
      // since the check puts 0 in its place.
      auto a = ParseNumber(words[i]), b = ParseNumber(words[i + 2]);
      if (!a || !b) Fail(fmt::format("'{} {} {}' needs a number on each side", words[i], op, words[i + 2]));
      // In the check a captured divisor stands at 0 merely for want of a value, so it is let
      // through; a 0 written in the script is refused already then.
      if (op == "/" && *b == 0 && (run || !captured[i + 2])) Fail("a value cannot be divided by 0");
      const double v = !run ? 0.0 : op == "+" ? *a + *b : op == "-" ? *a - *b : op == "*" ? *a * *b : *a / *b;
      words[i] = NumberText(v);
      // Removes the operator and the right side from both lists, which must stay the same length.
      // op refers into words, so it must not be read after this erase.
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  words.begin() + static_cast<std::ptrdiff_t>(i) + 3);
      captured.erase(captured.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     captured.begin() + static_cast<std::ptrdiff_t>(i) + 3);
      // The sum counts as captured, so a following operator folds with it even when its right side
      // is a plain number.
      captured[i] = true;
    }
  }

  static std::string ValueText(const State& v) {
    // Text goes in without quotes, so that it can be compared or used as a word again; booleans,
    // null, lists and objects use their JSON text.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return NumberText(v.get<double>());
    return v.dump();
  }

  void Let(const Command& c, bool run) {
    Options(c, {});
    if (c.words.size() != 4 || c.words[1] != "=")
      Fail("write it as: let NAME = state KEY | text PATH | prefs KEY");
    const std::string& name = c.words[0];
    // The same rule as IsValueName has for the part after the dollar sign; a name accepted here
    // but not there could not be read back.
    bool ok = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (char ch : name) ok = ok && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_');
    if (!ok) Fail(fmt::format("'{}' is not a name for a value: letters, digits and _", name));
    const std::string& source = c.words[2];
    const std::string& what = c.words[3];
    if (source != "state" && source != "text" && source != "prefs")
      Fail(fmt::format("let takes its value from state, text or prefs, not '{}'", source));
    // Parsed in both passes, so a malformed key is found before the game starts. For the other
    // sources the list stays empty.
    const std::vector<KeyPart> key = source == "state" ? Key(what) : std::vector<KeyPart>{};
    // Must happen in the check as well, or later lines that use the name would be refused. Giving
    // a name twice is allowed, and the later let replaces the value.
    declared_.insert(name);
    if (!run) return;
    if (source == "state") {
      std::string why;
      auto v = StateValue(what, key, why);
      if (!v) Fail(why);
      values_[name] = ValueText(*v);
    } else if (source == "text") {
      // Hidden labels are accepted too; the text is the plain one.
      SceneObject* o = Player().Find(what, true);
      if (!o) NotFound(what);
      auto* text = o->GetComponent<engine::ui::Text>();
      if (!text) Fail(fmt::format("\"{}\" is not a label", what));
      values_[name] = text->plainText();
    } else {
      // Starts the game if no command has yet, before the global store is read.
      World();
      auto v = PrefsValue(what);
      if (!v) Fail(fmt::format("the store has no key \"{}\"", what));
      values_[name] = ValueText(*v);
    }
  }

  void MarkCmd(const Command& c, bool run) {
    Arity(c, 0, 0, "mark");
    Options(c, {});
    // Moves the starting point for the log, sounds and events together. The ad counters do not go
    // by it.
    if (run) mark_ = Watch().Now(World());
  }

  void Ads(const Command& c, bool run) {
    Options(c, {});
    // The three-word rate form is told apart first; what remains must be exactly "fill always" or
    // "fill never".
    const bool rate = c.words.size() == 3 && c.words[0] == "fill" && c.words[1] == "rate";
    if (!rate &&
        (c.words.size() != 2 || c.words[0] != "fill" || (c.words[1] != "always" && c.words[1] != "never")))
      Fail("write it as: ads fill always | ads fill never | ads fill rate R");
    double r = 1.0;
    if (rate) {
      std::string error;
      // Both ends of the range 0 to 1 are accepted, and a rate outside it is found in the check.
      auto v = ReadNumber("the fill rate", c.words[2], 0.0, 1.0, error);
      if (!v) Fail(error);
      r = *v;
    }
    if (!run) return;
    auto& ads = World().runtime().Get<engine::AdsFacility>();
    if (rate)
      ads.SetFillRate(r);
    else
      ads.SetFill(c.words[1] == "always" ? engine::AdFill::Fill : engine::AdFill::NoFill);
  }

  std::optional<State> PrefsValue(const std::string& key) {
    engine::KeyValueStore& store = engine::Store();
    // The stored kind picks the getter, so a number comes back as a number and text as text; that
    // decides how CompareValue treats it. A missing key gives nothing, which callers report.
    auto storedKind = store.KindOf(key);
    if (!storedKind) return std::nullopt;
    switch (*storedKind) {
      case engine::StoreKind::Int:
        return State(store.GetInt(key));
      case engine::StoreKind::Float:
        return State(store.GetDouble(key));
      case engine::StoreKind::String:
        return State(store.GetString(key));
    }
    return std::nullopt;
  }

  // ---- state keys ----

  // A key as the script wrote it; a malformed one is a mistake in the script.
  static std::vector<KeyPart> Key(const std::string& text) {
    std::vector<KeyPart> parts;
    std::string error;
    // Fails at once, so conditions that hold a key build it outside their closure, where the check
    // still reaches it.
    if (!ParseKey(text, parts, error)) Fail(error);
    // StateValue reads the second part as the element's path without testing for it, so a bare ui
    // must stop here.
    if (IsUiKey(parts) && parts.size() < 2)
      Fail("ui takes an element's path: ui.\"HUD/Gameplay/Cash/Amount\".text");
    return parts;
  }
  // Reads the first part untested, so the list must not be empty. A quoted "ui" is an ordinary key
  // of the state, not the way to an element.
  static bool IsUiKey(const std::vector<KeyPart>& parts) { return !parts[0].quoted && parts[0].text == "ui"; }

  // The value at a key now, or why there is none. ui."PATH" is read from that
  // element, not from the sections, so the dump need not list every control.
  std::optional<State> StateValue(const std::string& text, const std::vector<KeyPart>& key,
                                  std::string& why) {
    // Looks the value up anew on each call, so until sees it change from frame to frame. A missing
    // element or key is an answer in why, not a failure, and until can wait for it to appear.
    if (IsUiKey(key)) {
      const std::string& path = key[1].text;
      SceneObject* element = Player().Find(path, true);
      if (!element) {
        why = Player().NotFoundMessage(path);
        return std::nullopt;
      }
      const State ui = UiState(*element);
      // For ui."HUD/Cash".text the first two parts are used up by now, and what is left is text.
      const std::vector<KeyPart> rest(key.begin() + 2, key.end());
      if (const State* v = StateAt(ui, rest)) return *v;
      // Lists the fields that this element does have, so that a wrong name can be put right from
      // the message.
      std::string has;
      for (auto& [name, value] : ui.items()) has += (has.empty() ? "" : ", ") + name;
      why = fmt::format("\"{}\" has no {}; it has {}", path, KeyText(rest), has);
      return std::nullopt;
    }
    const State state = DumpState(CurrentScene());
    // Copies the value out, because the pointer leads into the local dump and dies with it.
    if (const State* v = StateAt(state, key)) return *v;
    why = fmt::format("the state has no key \"{}\"", text);
    return std::nullopt;
  }

  // ---- words ----

  static void Arity(const Command& c, size_t min, size_t max, const char* usage) {
    // Options are held apart from the words and do not count here; sums have already been folded
    // into one word.
    if (c.words.size() < min || c.words.size() > max) Fail(fmt::format("write it as: {}", usage));
  }
  static void Options(const Command& c, std::initializer_list<const char*> allowed) {
    for (auto& [name, value] : c.options) {
      bool ok = false;
      // An option the command does not know is refused, not ignored, so that a misspelt one cannot
      // quietly change what is tested.
      for (const char* a : allowed) ok = ok || name == a;
      if (!ok) Fail(fmt::format("'{}' has no option {}", c.name, name));
    }
  }
  static double Number(const std::string& word, const char* what) {
    auto n = ParseNumber(word);
    if (!n) Fail(fmt::format("{} must be a number, not '{}'", what, word));
    return *n;
  }
  // Frames are counted in an int: one game day at most.
  static double Duration(const std::string& word, const char* what) {
    double d = Number(word, what);
    // One game day is 86400 seconds; both ends are allowed. Option values such as --hold, --for
    // and --within pass through here too.
    if (d < 0 || d > kOneGameDay)
      Fail(fmt::format("{} must be from 0 to {} seconds (one game day), not '{}'", what, kOneGameDay, word));
    return d;
  }
  static double OptionSeconds(const Command& c, const char* option, double fallback) {
    auto v = c.Option(option);
    return v ? Duration(*v, option) : fallback;
  }

  // ---- objects ----

  std::string PathHint(const std::string& path) { return Player().PathHint(path); }
  [[noreturn]] void NotFound(const std::string& path) { Fail(Player().NotFoundMessage(path)); }
  // For actions, which need the object to be shown; the reason names what is in the way.
  // Conditions use AnyObject, which takes hidden ones as well.
  SceneObject& ActiveObject(const std::string& path) {
    std::string why;
    SceneObject* o = Player().Shown(path, &why);
    if (!o) Fail(why);
    return *o;
  }

  // ---- commands ----

  void Seed(const Command& c, bool run) {
    Arity(c, 1, 1, "seed N");
    Options(c, {});
    auto n = ParseWhole(c.words[0]);
    // Checked in the wider whole type before the cast to 32 bits, so a negative or too large seed
    // is refused and does not wrap around.
    if (!n || *n < 0 || *n > std::numeric_limits<uint32_t>::max())
      Fail(fmt::format("the seed must be a whole number from 0 to 4294967295, not '{}'", c.words[0]));
    if (!run) return;
    seed_ = static_cast<uint32_t>(*n);
    // A running game is reseeded on the spot. Otherwise the stored seed is handed over when the
    // game starts, and again at a start after quit.
    if (driver_) engine::Random::InitState(seed_);
  }

  // The game closed as a player closes it; the next command starts it again
  // on the same data folder, from a new run.
  void Quit(const Command& c, bool run) {
    Arity(c, 0, 0, "quit");
    Options(c, {});
    if (!run) return;
    // Found in the run alone: the check starts no game, so it cannot tell whether one would be
    // running here.
    if (!driver_) Fail("quit comes after a command that starts the game");
    EndWorld();
  }

  void Data(const Command& c, bool run) {
    Arity(c, 1, 1, "data DIR");
    Options(c, {});
    if (!run) return;
    // A running game already has its folder. After a quit no game runs, so data may name another
    // one for the next start.
    if (driver_) Fail("data must come before the first command that starts the game");
    std::error_code ec;
    std::filesystem::path dir = c.words[0];
    // An existing file in that place gets its own message; a missing folder is made below, with
    // its parents.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
      Fail(fmt::format("\"{}\" is not a folder", c.words[0]));
    std::filesystem::create_directories(dir, ec);
    if (ec) Fail(fmt::format("the folder \"{}\" cannot be made: {}", c.words[0], ec.message()));
    dataDir_ = dir;
  }

  void SceneCmd(const Command& c, bool run) {
    Arity(c, 1, 1, "scene NAME");
    Options(c, {});
    // The list of scenes is known without a running game, so a wrong name is caught in the check,
    // with the right ones in the message.
    if (!engine::Runtime::SceneExists(c.words[0])) {
      std::string names;
      for (auto& n : engine::Runtime::SceneNames()) names += (names.empty() ? "" : ", ") + Quote(n);
      Fail(fmt::format("there is no scene named \"{}\"; the scenes are {}", c.words[0], names));
    }
    if (!run) return;
    if (!World().LoadScene(c.words[0])) Fail(fmt::format("scene \"{}\" did not load", c.words[0]));
    // A scene loaded in frame N starts its components in frame N + 1, so after two frames the next
    // line meets a started scene and StartedScene gives its name.
    Frames(2);
  }

  void Wait(const Command& c, bool run) {
    Arity(c, 1, 2, "wait SECONDS | wait N frames");
    Options(c, {});
    if (c.words.size() == 2) {
      // Refuses words such as "wait 2 seconds", which would otherwise run as two frames.
      if (c.words[1] != "frames" && c.words[1] != "frame")
        Fail(fmt::format("write it as: wait N frames (not '{}')", c.words[1]));
      auto n = ParseWhole(c.words[0]);
      // The upper bound is 5184000, well within the int that the frames are cast to.
      if (!n || *n < 0 || *n > 60 * 60 * 60 * 24)
        Fail(fmt::format("the number of frames must be a whole number of 0 or more, not '{}'", c.words[0]));
      if (run) Frames(static_cast<int>(*n));
      return;
    }
    double s = Duration(c.words[0], "the time to wait");
    if (run) Seconds(s);
  }

  void KeyCmd(const Command& c, bool run) {
    Arity(c, 1, 1, "key KEY [--hold SECONDS]");
    Options(c, {"--hold"});
    auto key = engine::KeyFromName(c.words[0]);
    // None has a name too, but it is no key to press, so it is refused like an unknown one.
    if (!key || *key == engine::Key::None) Fail(fmt::format("there is no key named '{}'", c.words[0]));
    double hold = OptionSeconds(c, "--hold", 0.0);
    if (!run) return;
    Must(Player().Key(*key, static_cast<float>(hold)));
  }

  void AxisCmd(const Command& c, bool run) {
    Arity(c, 2, 2, "axis NAME VALUE [--for SECONDS]");
    Options(c, {"--for"});
    // Asked here although the driver refuses an unknown axis as well, so that it comes out in the
    // check and not in the middle of the run.
    if (!engine::AxisFromName(c.words[0]))
      Fail(fmt::format(
          "there is no axis named \"{}\"; the axes are \"Horizontal\", \"Vertical\", \"Mouse X\" and "
          "\"Mouse Y\"",
          c.words[0]));
    double value = Number(c.words[1], "the axis value");
    // Without --for the length is 0 seconds.
    double seconds = OptionSeconds(c, "--for", 0.0);
    if (!run) return;
    Must(Player().Axis(c.words[0], static_cast<float>(value), static_cast<float>(seconds)));
  }

  void Look(const Command& c, bool run) {
    Arity(c, 1, 1, "look OBJECT");
    Options(c, {});
    if (!run) return;
    Must(Player().Look(ActiveObject(c.words[0])));
  }

  // A number from an option, within a range; none when the option is not given.
  static std::optional<float> OptionIn(const Command& c, const char* option, const char* what, double lo,
                                       double hi) {
    auto word = c.Option(option);
    // No option is different from 0: a yaw that is not given leaves the player's present one,
    // while --yaw 0 turns it.
    if (!word) return std::nullopt;
    std::string error;
    auto v = ReadNumber(what, *word, lo, hi, error);
    if (!v) Fail(error);
    return static_cast<float>(*v);
  }

  void Goto(const Command& c, bool run) {
    constexpr const char* kUsage =
        "goto OBJECT [--distance M] | goto X Y Z [--yaw DEGREES] [--pitch DEGREES]";
    Arity(c, 1, 3, kUsage);
    // One word is an object and three are a point. Arity lets two pass because it knows a range
    // and nothing more.
    if (c.words.size() == 2) Fail(fmt::format("write it as: {}", kUsage));
    if (c.words.size() == 3) {
      // Each form has its own options, so --distance with a point and --yaw with an object are
      // refused.
      Options(c, {"--yaw", "--pitch"});
      const glm::vec3 point(Number(c.words[0], "x"), Number(c.words[1], "y"), Number(c.words[2], "z"));
      // Ranges are tested in degrees before the run; a full turn either way is allowed for yaw,
      // and straight up or down for pitch.
      auto yaw = OptionIn(c, "--yaw", "the yaw", -360, 360);
      auto pitch = OptionIn(c, "--pitch", "the pitch", -90, 90);
      if (!run) return;
      Must(Player().Goto(point, yaw, pitch, kGotoSettleSeconds));
      return;
    }
    Options(c, {"--distance"});
    auto distance = OptionIn(c, "--distance", "the distance", 0, 20);
    if (!run) return;
    // Without --distance the placement uses its own stand-off; an overhead camera refuses a
    // distance, which ends the line through Must.
    Must(Player().Goto(ActiveObject(c.words[0]), kGotoSettleSeconds, distance));
  }

  void Tap(const Command& c, bool run) {
    Arity(c, 1, 2, "tap OBJECT | tap X Y");
    Options(c, {});
    std::optional<glm::vec2> point;
    // Two words mean a point on the screen, whose numbers are read in the check; one word is an
    // object, looked up when its turn comes.
    if (c.words.size() == 2)
      point =
          glm::vec2(static_cast<float>(Number(c.words[0], "x")), static_cast<float>(Number(c.words[1], "y")));
    if (!run) return;
    if (point)
      Player().Tap(*point);
    else
      Must(Player().Tap(ActiveObject(c.words[0])));
  }

  void Click(const Command& c, bool run) {
    Arity(c, 1, 1, "click PATH");
    Options(c, {});
    if (!run) return;
    // Whether the control is shown and interactable is the driver's to judge, and its refusal
    // becomes this line's failure.
    Must(Player().Click(c.words[0]));
  }

  void SliderCmd(const Command& c, bool run) {
    Arity(c, 2, 2, "slider PATH VALUE");
    Options(c, {});
    double value = Number(c.words[1], "the slider value");
    if (!run) return;
    // No clamping is asked for, so a value outside the slider's range is refused by the driver.
    Must(Player().SetSlider(c.words[0], static_cast<float>(value)));
  }

  // From a point, or from where an object is on the screen.
  void Drag(const Command& c, bool run) {
    Arity(c, 3, 4, "drag X1 Y1 X2 Y2 | drag OBJECT X Y [--for SECONDS]");
    Options(c, {"--for"});
    // The index where the destination begins: 1 for OBJECT X Y, 2 for X1 Y1 X2 Y2. The names in
    // the messages follow from it, so a bad number is called x in the short form and x2 in the
    // long one.
    const size_t to = c.words.size() - 2;
    glm::vec2 end(Number(c.words[to], to == 1 ? "x" : "x2"), Number(c.words[to + 1], to == 1 ? "y" : "y2"));
    std::optional<glm::vec2> from;
    if (to == 2) from = glm::vec2(Number(c.words[0], "x1"), Number(c.words[1], "y1"));
    // Read in both passes; 0.3 s is also what move takes when no time is given.
    double seconds = OptionSeconds(c, "--for", 0.3);
    if (!run) return;
    if (from)
      Player().Drag(*from, end, static_cast<float>(seconds));
    else
      Must(Player().Drag(ActiveObject(c.words[0]), end, static_cast<float>(seconds)));
  }

  // A finger held across lines, so that checks can stand in the middle of a
  // drag. The script reads in order, so a press without its release (or the
  // other way round) is found before the run.
  void Held(const Command& c, bool run, bool down) {
    // Pairing is settled by reading the script in order, so nothing is left to do in the run;
    // there the driver keeps track of the finger itself.
    if (run) return;
    if (down && pressedAt_)
      Fail(fmt::format("a finger is already down since line {}; release or cancel it first", pressedAt_));
    if (!down && !pressedAt_)
      Fail(fmt::format("no finger is down; press X Y or press OBJECT before {}", c.name));
    // Holds the line of the press for the message, with 0 standing for no finger down. This relies
    // on script lines being counted from 1.
    pressedAt_ = down ? c.line : 0;
  }

  void PressCmd(const Command& c, bool run) {
    Arity(c, 1, 2, "press X Y | press OBJECT");
    Options(c, {});
    std::optional<glm::vec2> point;
    if (c.words.size() == 2) point = glm::vec2(Number(c.words[0], "x"), Number(c.words[1], "y"));
    // Placed before the early return, because the pairing is looked at in the check alone. The
    // same goes for release and cancel.
    Held(c, run, true);
    if (!run) return;
    Must(point ? Player().Press(*point) : Player().Press(ActiveObject(c.words[0])));
  }

  void MoveCmd(const Command& c, bool run) {
    Arity(c, 2, 2, "move X Y [--for SECONDS]");
    Options(c, {"--for"});
    const glm::vec2 to(Number(c.words[0], "x"), Number(c.words[1], "y"));
    const double seconds = OptionSeconds(c, "--for", 0.3);
    if (!run) {
      // A move needs a finger down but leaves it down, so it tests pressedAt_ without going
      // through Held, which would change it.
      if (!pressedAt_) Fail("no finger is down; press X Y or press OBJECT before move");
      return;
    }
    Must(Player().Move(to, static_cast<float>(seconds)));
  }

  void ReleaseCmd(const Command& c, bool run) {
    Arity(c, 0, 0, "release");
    Options(c, {});
    Held(c, run, false);
    if (run) Must(Player().Release());
  }

  void CancelCmd(const Command& c, bool run) {
    Arity(c, 0, 0, "cancel");
    Options(c, {});
    Held(c, run, false);
    if (run) Must(Player().Cancel());
  }

  // Notches up (positive) or down, with the mouse over a point (the middle of the screen by default).
  void WheelCmd(const Command& c, bool run) {
    // Two words would be notches with half a point, so one or three are taken and Arity's range
    // would not do.
    if (c.words.size() != 1 && c.words.size() != 3) Fail("write it as: wheel NOTCHES [X Y]");
    Options(c, {});
    double notches = Number(c.words[0], "the notches");
    std::optional<glm::vec2> at;
    if (c.words.size() == 3) at = glm::vec2(Number(c.words[1], "x"), Number(c.words[2], "y"));
    if (!run) return;
    // The game is started before the screen is asked for its size, from which the middle is worked
    // out when no point is given.
    World();
    Player().Wheel(at ? *at : glm::vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f),
                   static_cast<float>(notches));
  }

  void Pinch(const Command& c, bool run) {
    Arity(c, 3, 3, "pinch X Y SPREAD [--for SECONDS]");
    Options(c, {"--for"});
    glm::vec2 centre(Number(c.words[0], "x"), Number(c.words[1], "y"));
    double spread = Number(c.words[2], "the spread");
    // The fingers must end at least 10 px apart. From 200, a spread of -190 ends at exactly 10 and
    // is accepted, while -195 would end at 5 and is refused.
    if (Driver::kPinchStartDistance + spread < 10)
      Fail(fmt::format("the fingers start {:g} px apart, so the spread must be at least {:g}",
                       Driver::kPinchStartDistance, 10 - Driver::kPinchStartDistance));
    double seconds = OptionSeconds(c, "--for", 0.5);
    if (!run) return;
    Must(Player().Pinch(centre, static_cast<float>(spread), static_cast<float>(seconds)));
  }

  void Expect(const Command& c, bool run) {
    Options(c, {"--contains", "--count", "--field", "--tolerance", "--trigger", "--glob", "--matches"});
    // Built in both passes: building it checks the words, and the check stops before the closure
    // is called.
    Condition condition = MakeCondition(c);
    if (!run) return;
    // A condition that holds returns nothing; what it returns otherwise is the sentence to fail
    // with.
    if (auto found = condition()) Fail(*found);
  }

  void Until(const Command& c, bool run) {
    Options(c, {"--within", "--contains", "--count", "--field", "--tolerance", "--trigger", "--glob",
                "--matches"});
    auto within = c.Option("--within");
    // There is no default wait; a script must say how long is too long.
    if (!within) Fail("until needs --within SECONDS, the longest it may wait");
    double seconds = Duration(*within, "--within");
    Condition condition = MakeCondition(c);
    if (!run) return;
    // The condition is tested before each frame and once more after the last, so N frames give up
    // to N + 1 looks. With --within 0 it is tested once and no frame runs.
    const int frames = FramesFor(seconds);
    for (int i = 0; i < frames; ++i) {
      // A condition that throws, for instance because an object it needs is missing, ends the wait
      // at once; a sentence that it returns is waited out.
      if (!condition()) return;
      Frames(1);
    }
    if (auto found = condition()) Fail(fmt::format("after {:g} s, {}", seconds, *found));
  }

  void Dump(const Command& c, bool run) {
    Arity(c, 1, 2, "dump scene | dump state [FILE]");
    Options(c, {});
    const std::string& what = c.words[0];
    if (what != "scene" && what != "state")
      Fail(fmt::format("dump shows the scene or the state, not '{}'", what));
    if (!run) return;
    // The state gets a newline added, as its JSON text does not end in one.
    std::string text = what == "scene" ? DumpScene(CurrentScene()) : DumpState(CurrentScene()).dump(2) + "\n";
    if (c.words.size() == 1) {
      out_ << text;
      return;
    }
    std::ofstream file(c.words[1], std::ios::binary);
    // Covers a file that could not be opened too, since writing to a failed stream fails as well.
    if (!(file << text)) Fail(fmt::format("\"{}\" cannot be written", c.words[1]));
  }

  void Shot(const Command& c, bool run) {
    Arity(c, 1, 1, "screenshot FILE.png");
    Options(c, {});
    if (!run) return;
    World();
    // Without a view the line is noted and passes, so one script can serve runs with and without a
    // window.
    if (!view_) {
      out_ << fmt::format(
          "note: line {}: no screenshot in a headless run; run with --window to write \"{}\"\n", c.line,
          c.words[0]);
      return;
    }
    std::string error;
    if (!view_->Screenshot(c.words[0], error)) Fail(fmt::format("the screenshot was not written: {}", error));
  }

  // The cash changes through its ledger, so that it stays the sum of its changes.
  static void SetNumber(engine::KeyValueStore& store, const std::string& key, double number) {
    // The ledger takes money, converted from dollars; other keys go straight to the store as
    // doubles.
    if (key == game::PlayerPrefManager::CashKey)
      game::CashLedger::Set(game::Money::FromDollars(number), game::CashReason::SetByHand);
    else
      store.SetDouble(key, number);
  }

  void Prefs(const Command& c, bool run) {
    Options(c, {"--int", "--float", "--string"});
    if (c.words.empty() || c.words[0] != "set" || c.words.size() != 3)
      Fail("write it as: prefs set KEY VALUE [--int|--float|--string]");
    // The flags add up as 0 or 1 each, so a sum above 1 means that two kinds were asked for.
    if (c.Has("--int") + c.Has("--float") + c.Has("--string") > 1)
      Fail("give at most one of --int, --float, --string");
    const std::string& key = c.words[1];
    const std::string& value = c.words[2];
    if (key.empty()) Fail("the key must not be empty");
    // The kind is settled in three steps: the option when one is given, else the kind the key
    // already has in the store, else the look of the value. The last two need the game and so wait
    // for the run.
    std::optional<engine::StoreKind> kind;
    if (c.Has("--int")) kind = engine::StoreKind::Int;
    if (c.Has("--float")) kind = engine::StoreKind::Float;
    if (c.Has("--string")) kind = engine::StoreKind::String;
    auto whole = ParseWhole(value);
    // A whole number too large for 32 bits is not an int here; without an option it may still be
    // stored as a float.
    const bool isInt = whole && *whole >= std::numeric_limits<int32_t>::min() &&
                       *whole <= std::numeric_limits<int32_t>::max();
    if (kind == engine::StoreKind::Int && !isInt)
      Fail(fmt::format("\"{}\" is not a whole number from -2147483648 to 2147483647", value));
    // Finite as a float too: 1e300 would be stored as infinity.
    const std::optional<double> number =
        ParseNumber(value) && std::fabs(*ParseNumber(value)) <= std::numeric_limits<float>::max()
            ? ParseNumber(value)
            : std::nullopt;
    // Tells text that is no number from a number beyond a float's range, which the next test
    // reports.
    if (kind == engine::StoreKind::Float && !ParseNumber(value))
      Fail(fmt::format("\"{}\" is not a number", value));
    // Without an option such a number is refused as well, even where text was meant; --string
    // stores it as written.
    if ((kind == engine::StoreKind::Float || !kind) && ParseNumber(value) && !number)
      Fail(fmt::format("\"{}\" is not a finite number from -3.4e38 to 3.4e38", value));
    if (!run) return;
    World();
    engine::KeyValueStore& store = engine::Store();
    if (!kind) kind = store.KindOf(key);
    // For a new key "12" makes an int, "2.5" a float and "abc" text.
    if (!kind)
      kind = isInt ? engine::StoreKind::Int : number ? engine::StoreKind::Float : engine::StoreKind::String;
    switch (*kind) {
      case engine::StoreKind::Int:
        // Reached when the key already holds an int and the value is, say, "2.5". The stored kind
        // is kept and the line fails, so the game does not find another kind under its key.
        if (!isInt) Fail(fmt::format("\"{}\" holds a whole number, and \"{}\" is not one", key, value));
        store.SetInt(key, static_cast<int32_t>(*whole));
        break;
      case engine::StoreKind::Float:
        if (!number) Fail(fmt::format("\"{}\" holds a number, and \"{}\" is not a finite one", key, value));
        SetNumber(store, key, *number);
        break;
      case engine::StoreKind::String:
        store.SetString(key, value);
        break;
    }
  }

  // ---- conditions, shared by expect and until ----

  // Splits "[OP] VALUE" at the end of the words from `first`.
  static std::pair<Op, std::string> OpAndValue(const Command& c, size_t first, const char* usage) {
    // With first at 2, "count Laborer 3" has three words and means ==, while "count Laborer >= 3"
    // has four and gives >= and "3". Other lengths end in the usage message.
    if (c.words.size() == first + 1) return {Op::Eq, c.words[first]};
    if (c.words.size() == first + 2) {
      auto op = ParseOp(c.words[first]);
      if (!op) Fail(fmt::format("'{}' is not a comparison; use one of == != < <= > >=", c.words[first]));
      return {*op, c.words[first + 1]};
    }
    Fail(fmt::format("write it as: {}", usage));
  }

  // Checks the words of a condition at once and returns a closure that looks at the game when
  // called. What can be judged from the script alone belongs outside the closure, so that the
  // check finds it. Inside, a returned sentence means "not yet", which until may wait out, while
  // Fail ends the script immediately. Closures capture their words by value because the resolved
  // command is gone once the handler returns, and this is safe to keep as they do not outlive the
  // handler's Scenario.
  Condition MakeCondition(const Command& c) {
    if (c.words.empty()) Fail(fmt::format("{} what? {}", c.name, kConditions));
    const std::string kind = c.words[0];
    // Demands an exact number of words, the kind itself included; options do not count.
    auto need = [&](size_t n, const char* usage) {
      if (c.words.size() != n) Fail(fmt::format("write it as: {} {}", c.name, usage));
    };
    const bool contains = c.Has("--contains");
    // An option that the kind would not read is refused, so that a script does not seem to test
    // more than it does.
    if (contains && kind != "text" && kind != "log") Fail("--contains goes with text and log");
    if (c.Has("--trigger") && kind != "anim") Fail("--trigger goes with anim");
    if (c.Has("--glob") && kind != "files") Fail("--glob goes with files");
    if (auto pattern = c.Option("--matches")) {
      if (kind != "text" && kind != "state") Fail("--matches goes with text and state");
      if (c.words.size() != 2)
        Fail(fmt::format("write it as: {} {} --matches REGEX", c.name,
                         kind == "text" ? "text PATH" : "state KEY"));
      // Compiled once, so a bad pattern is found in the check and until does not compile it again
      // each frame. The closure must be copyable for std::function, and shared_ptr lets its copies
      // use the same regex.
      std::shared_ptr<const std::regex> regex;
      try {
        regex = std::make_shared<const std::regex>(*pattern, std::regex::ECMAScript);
      } catch (const std::regex_error& e) {
        Fail(fmt::format("'{}' is not a pattern: {}", *pattern, e.what()));
      }
      const std::string what = c.words[1];
      if (kind == "text")
        return [this, what, regex, pattern = *pattern]() -> std::optional<std::string> {
          // A shown object is preferred, and a hidden one is taken only when no shown one fits,
          // since several objects may share a name.
          SceneObject* o = Player().Find(what, false);
          if (!o) o = Player().Find(what, true);
          if (!o) NotFound(what);
          auto* text = o->GetComponent<engine::ui::Text>();
          if (!text) Fail(fmt::format("\"{}\" is not a label", what));
          // The whole text must match: [0-9]+ fits "12" but not "12 left".
          if (std::regex_match(text->plainText(), *regex)) return std::nullopt;
          return fmt::format("\"{}\" shows {}, which does not match {}", what, Quote(text->plainText()),
                             pattern);
        };
      const std::vector<KeyPart> key = Key(what);
      return [this, what, key, regex, pattern = *pattern]() -> std::optional<std::string> {
        std::string why;
        auto actual = StateValue(what, key, why);
        if (!actual) return why;
        // Matches against the bare text of the value, without quotes and with trailing zeros cut,
        // so 72.50 is seen as 72.5.
        if (std::regex_match(ValueText(*actual), *regex)) return std::nullopt;
        return fmt::format("{} is {}, which does not match {}", what, Shown(*actual), pattern);
      };
    }
    if (kind == "text") {
      need(3, "text PATH TEXT [--contains]");
      std::string path = c.words[1], want = c.words[2];
      return [this, path, want, contains]() -> std::optional<std::string> {
        SceneObject* o = Player().Find(path, false);
        if (!o) o = Player().Find(path, true);
        if (!o) NotFound(path);
        auto* text = o->GetComponent<engine::ui::Text>();
        if (!text) Fail(fmt::format("\"{}\" is not a label", path));
        const std::string plain = text->plainText();
        // Either the label's text as it is held or its plain form may match, so a script can be
        // written against both; the message shows the text as held.
        const bool ok =
            contains ? (text->text.find(want) != std::string::npos || plain.find(want) != std::string::npos)
                     : (text->text == want || plain == want);
        if (ok) return std::nullopt;
        return fmt::format("\"{}\" shows {}", path, Quote(text->text));
      };
    }
    if (kind == "visible" || kind == "hidden") {
      need(2, (kind + " PATH").c_str());
      std::string path = c.words[1];
      const bool wantVisible = kind == "visible";
      return [this, path, wantVisible]() -> std::optional<std::string> {
        SceneObject* o = Player().Find(path, true);
        if (!o) {
          // A missing object is just not visible yet, so until can wait for it to be made. For
          // hidden it is taken as a wrong name and fails at once.
          if (wantVisible) return fmt::format("there is no object \"{}\"{}", path, PathHint(path));
          NotFound(path);
        }
        // Visible means switched on together with its parents; whether it lies on the screen or is
        // covered is not looked at.
        const bool visible = o->activeInHierarchy();
        if (visible == wantVisible) return std::nullopt;
        return fmt::format("\"{}\" is {}", path, visible ? "visible" : "hidden");
      };
    }
    if (kind == "exists" || kind == "absent") {
      need(2, (kind + " OBJECT").c_str());
      std::string path = c.words[1];
      const bool wantThere = kind == "exists";
      return [this, path, wantThere]() -> std::optional<std::string> {
        // A hidden object exists too, so absent holds only when nothing can be found under the
        // path.
        const bool there = Player().Find(path, true) != nullptr;
        if (there == wantThere) return std::nullopt;
        return there ? fmt::format("\"{}\" is there", path)
                     : fmt::format("there is no \"{}\"{}", path, PathHint(path));
      };
    }
    if (kind == "count") {
      auto [op, value] = OpAndValue(c, 2, "count TAG|NAME [OP] N");
      if (c.words.size() < 3) Fail("write it as: count TAG|NAME [OP] N");
      std::string what = c.words[1];
      auto n = ParseWhole(value);
      if (!n || *n < 0) Fail(fmt::format("the count must be a whole number of 0 or more, not '{}'", value));
      return [this, what, op, n = *n]() -> std::optional<std::string> {
        // Counted afresh on each call. The message gives the number and, where names are shared,
        // the addresses to tell the objects apart.
        const auto found = Counted(what);
        const int count = static_cast<int>(found.size());
        if (CompareNumbers(count, op, static_cast<double>(n))) return std::nullopt;
        return fmt::format("there {} {} \"{}\"{}", count == 1 ? "is" : "are", count, what,
                           Addresses(found).empty() ? "" : ": " + Addresses(found));
      };
    }
    if (kind == "log" || kind == "no-log") {
      need(2, kind == "log" ? "log TEXT [--contains] [--count N]" : "no-log TEXT");
      std::string text = c.words[1];
      const bool wantLine = kind == "log";
      const std::optional<int64_t> count = CountOption(c);
      if (count && !wantLine) Fail("--count goes with log, not no-log");
      return [this, text, wantLine, contains, count]() -> std::optional<std::string> {
        // Goes by the mark alone: lines logged before a scene change still count, unlike sounds
        // and events.
        const auto lines = Watch().LogSince(World(), mark_);
        if (wantLine) {
          int64_t n = 0;
          for (auto& line : lines)
            n += contains ? line.text.find(text) != std::string::npos : line.text == text;
          // With --count the number must be exact, so --count 0 demands that the line is missing;
          // without it one line is enough.
          if (count ? n == *count : n > 0) return std::nullopt;
          if (count) return fmt::format("it was logged {}", Times(n));
          return lines.empty()
                     ? std::string("nothing was logged")
                     : fmt::format("no such line; the last one logged is \"{}\"", lines.back().text);
        }
        // no-log looks for the text anywhere in a line, with no --contains needed, so a short word
        // rules out many lines.
        for (auto& line : lines)
          if (line.text.find(text) != std::string::npos)
            return fmt::format("{} was logged: \"{}\"", engine::LogLevelName(line.level), line.text);
        return std::nullopt;
      };
    }
    if (kind == "no-errors") {
      need(1, "no-errors");
      return [this]() -> std::optional<std::string> {
        // One known error line of the ads manager is let through, and it must match in full; other
        // errors since the mark fail the line.
        for (auto& line : Watch().LogSince(World(), mark_))
          if (line.level == engine::LogLevel::Error && line.text != game::AdsManager::kNotReadyLine)
            return fmt::format("an error was logged: \"{}\"", line.text);
        return std::nullopt;
      };
    }
    if (kind == "slider") {
      if (c.words.size() < 3) Fail(fmt::format("write it as: {} slider PATH [OP] VALUE", c.name));
      auto [op, value] = OpAndValue(c, 2, "slider PATH [OP] VALUE");
      std::string path = c.words[1];
      return [this, path, op, value]() -> std::optional<std::string> {
        // An object that is missing or has no slider fails at once, even under until.
        auto& slider = Ui<engine::ui::Slider>(path, "slider");
        if (CompareValue(State(slider.value()), op, value)) return std::nullopt;
        return fmt::format("\"{}\" is at {} (of {} to {})", path, NumberText(slider.value()),
                           NumberText(slider.minValue()), NumberText(slider.maxValue()));
      };
    }
    if (kind == "interactable" || kind == "toggle") {
      const bool isToggle = kind == "toggle";
      need(3, isToggle ? "toggle PATH on|off" : "interactable PATH true|false");
      std::string path = c.words[1], want = c.words[2];
      if (want != (isToggle ? "on" : "true") && want != (isToggle ? "off" : "false"))
        Fail(fmt::format("write it as: {} {}", c.name,
                         isToggle ? "toggle PATH on|off" : "interactable PATH true|false"));
      const bool wanted = want == "on" || want == "true";
      return [this, path, isToggle, wanted]() -> std::optional<std::string> {
        SceneObject& o = AnyObject(path);
        std::optional<bool> actual;
        // Toggle and interactable share this code: for toggle the value is on or off, otherwise
        // whether it can be used. If an object has several controls, the button overrides the
        // toggle and the slider both.
        if (auto* t = o.GetComponent<engine::ui::Toggle>()) actual = isToggle ? t->isOn() : t->interactable;
        if (!isToggle) {
          if (auto* b = o.GetComponent<engine::ui::Button>()) actual = b->interactable;
          if (auto* sl = o.GetComponent<engine::ui::Slider>()) actual = sl->interactable;
        }
        // Still unset when the object has none of the controls asked for, which is a mistake in
        // the script and not a state to wait for.
        if (!actual)
          Fail(fmt::format("\"{}\" is not a {}", path, isToggle ? "toggle" : "button, slider or toggle"));
        if (*actual == wanted) return std::nullopt;
        return fmt::format(
            "\"{}\" is {}", path,
            isToggle ? (*actual ? "on" : "off") : (*actual ? "interactable" : "not interactable"));
      };
    }
    if (kind == "color") {
      need(3, "color PATH #RRGGBB [--tolerance T]");
      std::string path = c.words[1];
      glm::vec3 want;
      if (!ParseColor(c.words[2], want))
        Fail(fmt::format("'{}' is not a colour written as #RRGGBB", c.words[2]));
      // Channels run from 0 to 1, so 0.02 allows about 5 steps of 255 in each.
      const double tolerance = ToleranceOption(c, 0.02);
      return [this, path, want, tolerance]() -> std::optional<std::string> {
        auto* graphic = AnyObject(path).GetComponent<engine::ui::Graphic>();
        if (!graphic) Fail(fmt::format("\"{}\" is not a text or an image", path));
        // As drawn: its own colour times the tint its button gives it for its state.
        const glm::vec4 have = graphic->drawColor();
        // Red, green and blue are compared one by one; opacity is not part of the test.
        if (std::abs(have.r - want.r) <= tolerance && std::abs(have.g - want.g) <= tolerance &&
            std::abs(have.b - want.b) <= tolerance)
          return std::nullopt;
        return fmt::format("\"{}\" is {}", path, ColorText(have));
      };
    }
    if (kind == "position") {
      need(5, "position OBJECT X Y Z [--tolerance M]");
      std::string path = c.words[1];
      const glm::vec3 want(Number(c.words[2], "x"), Number(c.words[3], "y"), Number(c.words[4], "z"));
      const double tolerance = ToleranceOption(c, 0.05);
      return [this, path, want, tolerance]() -> std::optional<std::string> {
        const glm::vec3 at = AnyObject(path).transform().position();
        // The tolerance is a straight-line distance in the world, not a limit per axis: 0.04 off
        // on both x and z is 0.057 away and misses the default 0.05.
        if (glm::length(at - want) <= tolerance) return std::nullopt;
        return fmt::format("\"{}\" is at {}", path, VectorText(at));
      };
    }
    if (kind == "distance") {
      if (c.words.size() < 4) Fail(fmt::format("write it as: {} distance OBJECT OBJECT [OP] METRES", c.name));
      auto [op, value] = OpAndValue(c, 3, "distance OBJECT OBJECT [OP] METRES");
      std::string a = c.words[1], b = c.words[2];
      // Called for its check alone; the word itself is kept and compared later.
      Number(value, "the distance");
      return [this, a, b, op, value]() -> std::optional<std::string> {
        // Measured between the objects' positions, not between their surfaces.
        const float d =
            glm::length(AnyObject(a).transform().position() - AnyObject(b).transform().position());
        if (CompareValue(State(d), op, value)) return std::nullopt;
        return fmt::format("they are {} m apart", NumberText(d));
      };
    }
    if (kind == "layer") {
      need(3, "layer OBJECT NAME");
      std::string path = c.words[1], want = c.words[2];
      return [this, path, want]() -> std::optional<std::string> {
        const std::string layer = engine::Layers::LayerToName(AnyObject(path).layer());
        // The name must match exactly, capitals included.
        if (layer == want) return std::nullopt;
        return fmt::format("\"{}\" is on the layer \"{}\"", path, layer);
      };
    }
    if (kind == "rotation" || kind == "scale") {
      const bool isRotation = kind == "rotation";
      need(5,
           isRotation ? "rotation OBJECT X Y Z [--tolerance DEGREES]" : "scale OBJECT X Y Z [--tolerance T]");
      std::string path = c.words[1];
      const glm::vec3 want(Number(c.words[2], "x"), Number(c.words[3], "y"), Number(c.words[4], "z"));
      // The default is 1 degree for a rotation and 0.01 for a scale.
      const double tolerance = ToleranceOption(c, isRotation ? 1.0 : 0.01);
      return [this, path, want, tolerance, isRotation]() -> std::optional<std::string> {
        const engine::Transform& t = AnyObject(path).transform();
        if (isRotation) {
          // The turn between the two, so that 0 180 0 and 180 0 180 read as one.
          const glm::quat have = t.rotation();
          // A quaternion and its negative are the same turn, hence the abs, and min keeps rounding
          // from taking acos out of its domain. The angle is twice the arc cosine: a dot of 0.7071
          // means 90 degrees apart.
          const float dot =
              std::min(1.0f, std::abs(glm::dot(glm::normalize(have), engine::QuatFromEuler(want))));
          if (glm::degrees(2.0f * std::acos(dot)) <= tolerance) return std::nullopt;
          return fmt::format("\"{}\" is turned {}", path, VectorText(engine::EulerFromQuat(have)));
        }
        const glm::vec3 have = t.lossyScale();
        const glm::vec3 off = glm::abs(have - want);
        // Each axis is judged by itself through the largest difference, and the scale is the one
        // in the world, with the parents' included.
        if (std::max({off.x, off.y, off.z}) <= tolerance) return std::nullopt;
        return fmt::format("\"{}\" is scaled {}", path, VectorText(have));
      };
    }
    if (kind == "outline") {
      need(3, "outline OBJECT on|off");
      std::string path = c.words[1];
      const bool wanted = OnOff(c, c.words[2], "outline OBJECT on|off");
      return [this, path, wanted]() -> std::optional<std::string> {
        SceneObject& o = AnyObject(path);
        auto* outline = o.GetComponent<engine::Outline>();
        // An object without an outline component satisfies neither on nor off.
        if (!outline) return fmt::format("\"{}\" has no outline", path);
        // An outline that is on does not count while its object is hidden.
        const bool on = outline->isOn() && o.activeInHierarchy();
        if (on == wanted) return std::nullopt;
        return fmt::format("\"{}\" is {}", path, on ? "outlined" : "not outlined");
      };
    }
    if (kind == "collider" || kind == "trigger") {
      const bool trigger = kind == "trigger";
      need(3, trigger ? "trigger OBJECT on|off" : "collider OBJECT on|off");
      std::string path = c.words[1];
      const bool wanted = OnOff(c, c.words[2], trigger ? "trigger OBJECT on|off" : "collider OBJECT on|off");
      return [this, path, wanted, trigger]() -> std::optional<std::string> {
        SceneObject& o = AnyObject(path);
        std::vector<engine::Shape*> shapes;
        // Looks at the shapes on the object itself, not on its children, and sorts out solid from
        // trigger. One that has none of the wanted sort satisfies neither on nor off.
        for (engine::Shape* shape : o.GetComponents<engine::Shape>())
          if (shape->isTrigger == trigger) shapes.push_back(shape);
        if (shapes.empty())
          return fmt::format("\"{}\" has no {}", path, trigger ? "trigger volume" : "solid collider");
        bool on = false;
        // With several such shapes, one that is enabled makes the answer on; a hidden object has
        // them all off.
        for (engine::Shape* shape : shapes) on = on || (shape->enabled() && o.activeInHierarchy());
        if (on == wanted) return std::nullopt;
        return fmt::format("the {} of \"{}\" is {}", trigger ? "trigger" : "collider", path,
                           on ? "on" : "off");
      };
    }
    if (kind == "texture") {
      need(3, "texture PATH NAME|none");
      std::string path = c.words[1], want = c.words[2];
      return [this, path, want]() -> std::optional<std::string> {
        SceneObject& o = AnyObject(path);
        std::shared_ptr<engine::Image> texture;
        // An interface image comes before a mesh when an object has both.
        if (auto* image = o.GetComponent<engine::ui::Image>())
          texture = image->texture;
        else if (auto* mesh = o.GetComponent<engine::MeshRenderer>())
          texture = mesh->material.texture;
        else
          Fail(fmt::format("\"{}\" is neither an image nor a mesh", path));
        // The word none stands for no texture, so that a script can ask for its absence.
        const std::string have = texture ? texture->name : "none";
        if (have == want) return std::nullopt;
        return texture ? fmt::format("\"{}\" shows the texture \"{}\"", path, have)
                       : fmt::format("\"{}\" has no texture", path);
      };
    }
    if (kind == "anim") {
      const auto trigger = c.Option("--trigger");
      // The state may be left out only when --trigger is there to test.
      if (c.words.size() != 3 && !(c.words.size() == 2 && trigger))
        Fail(fmt::format("write it as: {} anim OBJECT STATE [--trigger NAME] | anim OBJECT --trigger NAME",
                         c.name));
      std::string path = c.words[1];
      std::optional<std::string> want;
      if (c.words.size() == 3) want = c.words[2];
      return [this, path, want, trigger]() -> std::optional<std::string> {
        SceneObject& o = AnyObject(path);
        auto* anim = o.GetComponent<engine::AnimationController>();
        // The controller often sits on a child; the true takes inactive children in as well.
        if (!anim) anim = o.GetComponentInChildren<engine::AnimationController>(true);
        if (!anim) Fail(fmt::format("\"{}\" has no animation controller", path));
        const std::string& state = anim->currentState();
        const auto& fired = anim->firedTriggers();
        const std::string last = fired.empty() ? std::string() : fired.back();
        // Parts that were not given count as met; with both given, the state and the last trigger
        // must fit at the same moment. An earlier trigger does not count once another has been
        // fired.
        if ((!want || state == *want) && (!trigger || last == *trigger)) return std::nullopt;
        return fmt::format("\"{}\" plays \"{}\" and {}", path, state,
                           fired.empty() ? std::string("no trigger was fired")
                                         : fmt::format("the last trigger fired is \"{}\"", last));
      };
    }
    if (kind == "file") {
      constexpr const char* kUsage = "file PATH exists|absent | file PATH size [OP] BYTES";
      if (c.words.size() < 3) Fail(fmt::format("write it as: {} {}", c.name, kUsage));
      const std::string path = c.words[1];
      // Checked in the first pass by its wording; InData looks at the real folder again when the
      // condition is tested.
      const std::filesystem::path relative = DataPath(path);
      // With three words the last must be exists or absent; a size needs at least four.
      if (c.words.size() == 3 && (c.words[2] == "exists" || c.words[2] == "absent")) {
        const bool wantThere = c.words[2] == "exists";
        return [this, path, relative, wantThere]() -> std::optional<std::string> {
          std::error_code ec;
          const bool there = std::filesystem::exists(InData(path, relative), ec);
          if (there == wantThere) return std::nullopt;
          return there ? fmt::format("\"{}\" is in the data folder", path)
                       : fmt::format("there is no \"{}\" in the data folder{}", path, FolderHint(relative));
        };
      }
      if (c.words[2] != "size" || c.words.size() < 4) Fail(fmt::format("write it as: {} {}", c.name, kUsage));
      auto [op, value] = OpAndValue(c, 3, kUsage);
      Number(value, "the size in bytes");
      return [this, path, relative, op, value]() -> std::optional<std::string> {
        std::error_code ec;
        const std::filesystem::path at = InData(path, relative);
        // Size goes with regular files, so a folder under that name gets a message of its own.
        // Both cases are returned, which lets until wait for a file to be written.
        if (!std::filesystem::is_regular_file(at, ec))
          return std::filesystem::exists(at, ec)
                     ? fmt::format("\"{}\" is a folder, not a file", path)
                     : fmt::format("there is no \"{}\" in the data folder{}", path, FolderHint(relative));
        const auto size = std::filesystem::file_size(at, ec);
        if (ec) return fmt::format("the size of \"{}\" cannot be read: {}", path, ec.message());
        if (CompareValue(State(static_cast<double>(size)), op, value)) return std::nullopt;
        return fmt::format("\"{}\" holds {} bytes", path, size);
      };
    }
    if (kind == "files") {
      auto count = CountOption(c);
      // files has no meaning without a number, so --count is required here, while other conditions
      // take it as optional.
      if (c.words.size() != 2 || !count)
        Fail(fmt::format("write it as: {} files DIR --count N [--glob PATTERN]", c.name));
      const std::string path = c.words[1];
      const std::filesystem::path relative = DataPath(path);
      const std::string glob = c.Option("--glob").value_or("*");
      return [this, path, relative, glob, n = *count]() -> std::optional<std::string> {
        std::error_code ec;
        const std::filesystem::path at = InData(path, relative);
        if (!std::filesystem::is_directory(at, ec))
          return std::filesystem::exists(at, ec)
                     ? fmt::format("\"{}\" is a file, not a folder", path)
                     : fmt::format("there is no folder \"{}\" in the data folder{}", path,
                                   FolderHint(relative));
        std::vector<std::string> names;
        // Looks at the folder's direct contents, not below them, and skips folders. The pattern is
        // tried on the bare name; with no flags, * also matches names that begin with a dot.
        for (const auto& entry : std::filesystem::directory_iterator(at, ec)) {
          const std::string name = entry.path().filename().string();
          std::error_code kind;
          if (entry.is_regular_file(kind) && fnmatch(glob.c_str(), name.c_str(), 0) == 0)
            names.push_back(name);
        }
        if (ec) return fmt::format("the folder \"{}\" cannot be listed: {}", path, ec.message());
        // The number must be exact. Sorting is left to the failing case, since the system lists
        // files in no fixed order and the message should read the same each time.
        if (static_cast<int64_t>(names.size()) == n) return std::nullopt;
        std::sort(names.begin(), names.end());
        return fmt::format("\"{}\" holds {} {}{}{}", path, names.size(), names.size() == 1 ? "file" : "files",
                           glob == "*" ? "" : " matching " + Quote(glob),
                           names.empty() ? "" : ": " + ListOf(names));
      };
    }
    if (kind == "sound") {
      need(2, "sound CLIP [--count N]");
      std::string clip = c.words[1];
      const std::optional<int64_t> count = CountOption(c);
      return [this, clip, count]() -> std::optional<std::string> {
        // Counted from the mark or the started scene's load, whichever is later, so a scene change
        // starts the count again.
        const int n = Watch().SoundsSince(mark_, clip);
        if (count ? n == *count : n > 0) return std::nullopt;
        return fmt::format("\"{}\" played {}", clip, Times(n));
      };
    }
    if (kind == "event") {
      need(2, "event NAME [--count N] [--field KEY=VALUE]");
      std::string name = c.words[1];
      const std::optional<int64_t> count = CountOption(c);
      std::string fieldKey, fieldValue;
      if (auto field = c.Option("--field")) {
        // Splits at the first equals sign, so "a=b=c" gives the key a and the value "b=c"; an
        // empty key is refused.
        const size_t eq = field->find('=');
        if (eq == std::string::npos || eq == 0)
          Fail(fmt::format("--field takes KEY=VALUE, not '{}'", *field));
        fieldKey = field->substr(0, eq);
        fieldValue = field->substr(eq + 1);
      }
      return [this, name, count, fieldKey, fieldValue]() -> std::optional<std::string> {
        int64_t n = 0;
        std::string seen;
        for (const auto& event : Watch().EventsSince(mark_)) {
          if (event.value("event", "") != name) continue;
          const auto& params = event["params"];
          // Values are compared as text in the form let gives them, so a parameter of 2.50 is
          // written 2.5 in the script.
          if (!fieldKey.empty() &&
              !(params.contains(fieldKey) && ValueText(params[fieldKey]) == fieldValue)) {
            // Keeps the parameters of the latest event whose field did not fit, so the message can
            // show what was sent instead.
            seen = params.dump();
            continue;
          }
          ++n;
        }
        if (count ? n == *count : n > 0) return std::nullopt;
        if (!seen.empty() && n == 0) return fmt::format("\"{}\" was sent with {}", name, seen);
        return fmt::format("\"{}\" was sent {}", name, Times(n));
      };
    }
    if (kind == "ad") {
      if (c.words.size() != 3 || (c.words[1] != "shown" && c.words[1] != "asked"))
        Fail(fmt::format("write it as: {} ad shown|asked FORMAT [--count N]", c.name));
      const bool asked = c.words[1] == "asked";
      std::optional<engine::AdFormat> format;
      // Compares with the names that the ads code itself uses, so those need not be written a
      // second time.
      for (auto f : {engine::AdFormat::Banner, engine::AdFormat::Interstitial, engine::AdFormat::Rewarded})
        if (c.words[2] == engine::AdFormatName(f)) format = f;
      if (!format)
        Fail(fmt::format("'{}' is not an ad format; use banner, interstitial or rewarded", c.words[2]));
      const std::optional<int64_t> count = CountOption(c);
      return [this, format, count, asked]() -> std::optional<std::string> {
        auto& ads = World().runtime().Get<engine::AdsFacility>();
        // The service's own totals, with no mark or scene start taken off.
        const int n = asked ? ads.showRequestCount(*format) : ads.shownCount(*format);
        if (count ? n == *count : n > 0) return std::nullopt;
        return asked ? fmt::format("{} ads were asked for {}", engine::AdFormatName(*format), Times(n))
                     : fmt::format("{} {} ads were shown", n, engine::AdFormatName(*format));
      };
    }
    if (kind == "prefs") {
      if (c.words.size() < 3) Fail(fmt::format("write it as: {} prefs KEY [OP] VALUE", c.name));
      auto [op, value] = OpAndValue(c, 2, "prefs KEY [OP] VALUE");
      std::string key = c.words[1];
      return [this, key, op, value]() -> std::optional<std::string> {
        // The game must be running before the store is read, so a script may begin with this
        // condition.
        World();
        std::optional<State> stored = PrefsValue(key);
        if (!stored) return fmt::format("the store has no key \"{}\"", key);
        const State& actual = *stored;
        if (CompareValue(actual, op, value)) return std::nullopt;
        return fmt::format("\"{}\" holds {}", key, Shown(actual));
      };
    }
    // Must come before the general state test. The words absent and present are taken as questions
    // here, so to compare a value with the text itself a script writes: state KEY == absent.
    if (kind == "state" && c.words.size() == 3 && (c.words[2] == "absent" || c.words[2] == "present")) {
      const std::string text = c.words[1];
      const std::vector<KeyPart> key = Key(text);
      const bool wantThere = c.words[2] == "present";
      return [this, text, key, wantThere]() -> std::optional<std::string> {
        std::string why;
        auto actual = StateValue(text, key, why);
        // Where the value is missing, why already says which part of the key was not found.
        if (actual.has_value() == wantThere) return std::nullopt;
        return actual ? fmt::format("{} is there: {}", text, Shown(*actual)) : why;
      };
    }
    if (kind == "state") {
      if (c.words.size() < 3) Fail(fmt::format("write it as: {} state KEY [OP] VALUE", c.name));
      auto [op, value] = OpAndValue(c, 2, "state KEY [OP] VALUE");
      const std::string text = c.words[1];
      const std::vector<KeyPart> key = Key(text);
      return [this, text, key, op, value]() -> std::optional<std::string> {
        std::string why;
        auto actual = StateValue(text, key, why);
        if (!actual) return why;
        if (CompareValue(*actual, op, value)) return std::nullopt;
        return fmt::format("{} is {}", text, Shown(*actual));
      };
    }
    if (kind == "scene") {
      need(2, "scene NAME");
      std::string name = c.words[1];
      return [this, name]() -> std::optional<std::string> {
        const std::string started = Watch().StartedScene();
        if (started == name) return std::nullopt;
        // Between a load and the scene's first started frame the two names differ; saying so
        // spares the reader a message that seems to contradict the load.
        if (CurrentScene().name() == name) return fmt::format("\"{}\" is loaded but has not started", name);
        return fmt::format("the scene is \"{}\"", started);
      };
    }
    // Reached when no kind above matched. A new kind also belongs in kConditions, which this
    // message prints, and in ScriptHelp.
    Fail(fmt::format("cannot {} '{}'; use {}", c.name, kind, kConditions));
  }

  // A path in the data folder as the script gives it; one that leads out of
  // it is a mistake in the script, found before the run.
  static std::filesystem::path DataPath(const std::string& text) {
    const std::filesystem::path path(text);
    // Folding the dots in the text first shows where a path really leads: "a/../b" becomes "b" and
    // is fine, while "a/../../b" becomes "../b" and is refused. No disk is touched, so this works
    // before the game has a folder.
    const std::filesystem::path normal = path.lexically_normal();
    const bool leaves = path.is_absolute() || path.has_root_name() || path.has_root_directory() ||
                        (!normal.empty() && *normal.begin() == "..");
    if (leaves)
      Fail(
          fmt::format("\"{}\" is outside the data folder; file and files take a path inside it, such as "
                      "\"Recordings/Movie_1.mp4\"",
                      text));
    return normal;
  }
  // Where such a path is now; a link inside that leads out is refused as well.
  std::filesystem::path InData(const std::string& text, const std::filesystem::path& relative) {
    std::error_code ec;
    // Links are followed on both sides, or a data folder that is itself reached through a link
    // would not match its own contents. The weak form accepts parts that do not exist, as a test
    // for an absent file needs.
    const std::filesystem::path root = std::filesystem::weakly_canonical(World().dataDir(), ec);
    const std::filesystem::path at = std::filesystem::weakly_canonical(root / relative, ec);
    // Compares whole path parts, not characters, so a neighbour such as "data2" does not pass as
    // lying inside "data".
    const auto [end, unused] = std::mismatch(root.begin(), root.end(), at.begin(), at.end());
    (void)unused;
    if (ec || end != root.end()) Fail(fmt::format("\"{}\" leads outside the data folder", text));
    return at;
  }
  // What the nearest folder that is there holds, for a message.
  std::string FolderHint(const std::filesystem::path& relative) {
    std::error_code ec;
    // Climbs towards the data folder itself: for "Recordings/May/a.mp4" it tries "Recordings/May",
    // then "Recordings", then the empty path. The path is relative and normal, so the climb ends
    // there.
    for (std::filesystem::path parent = relative.parent_path();; parent = parent.parent_path()) {
      const std::filesystem::path at = World().dataDir() / parent;
      if (std::filesystem::is_directory(at, ec)) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(at, ec))
          names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return fmt::format(" (\"{}\" holds {})", parent.empty() ? "." : parent.string(),
                           names.empty() ? "nothing" : ListOf(names));
      }
      if (parent.empty()) return "";
    }
  }
  static std::string ListOf(const std::vector<std::string>& names) {
    // Keeps messages short: twelve names are shown and the rest become dots.
    constexpr size_t kShown = 12;
    std::string out;
    for (size_t i = 0; i < names.size() && i < kShown; ++i)
      out += (out.empty() ? "" : ", ") + Quote(names[i]);
    if (names.size() > kShown) out += ", ...";
    return out;
  }

  // Three numbers to a thousandth, as a message shows them.
  static std::string VectorText(glm::vec3 v) {
    // 1.23456 rounds to 1.235 and 2 reads as "2", since NumberText cuts the zeros.
    auto round = [](float x) { return NumberText(std::round(static_cast<double>(x) * 1000.0) / 1000.0); };
    return fmt::format("{} {} {}", round(v.x), round(v.y), round(v.z));
  }
  static std::string Times(int64_t n) { return n == 1 ? "once" : fmt::format("{} times", n); }
  static bool OnOff(const Command& c, const std::string& word, const char* usage) {
    if (word != "on" && word != "off") Fail(fmt::format("write it as: {} {}", c.name, usage));
    return word == "on";
  }

  static double ToleranceOption(const Command& c, double fallback) {
    auto v = c.Option("--tolerance");
    if (!v) return fallback;
    std::string error;
    // A negative tolerance could not be met by anything, so it is refused; 0 asks for an exact
    // match.
    auto t = ReadNumber("--tolerance", *v, 0.0, 1000.0, error);
    if (!t) Fail(error);
    return *t;
  }
  // "#RRGGBB" in quotes (a bare # starts a comment), or RRGGBB.
  static bool ParseColor(std::string text, glm::vec3& out) {
    // Takes a copy, so that the leading sign can be dropped without touching the script's word.
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6) return false;
    for (int i = 0; i < 3; ++i) {
      unsigned value = 0;
      // Two digits are read for each channel, and both must be used up: "1G" stops after the 1 and
      // is refused. FF8000 gives 1, 0.502 and 0.
      auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 + 2 * i, value, 16);
      if (ec != std::errc() || end != text.data() + 2 + 2 * i) return false;
      out[i] = static_cast<float>(value) / 255.0f;
    }
    return true;
  }
  // Shown or hidden, by name or path.
  SceneObject& AnyObject(const std::string& path) {
    // Finds hidden objects as well. A missing one fails at once, even inside until, so a condition
    // that should wait for an object has to call Find itself.
    SceneObject* o = Player().Find(path, true);
    if (!o) NotFound(path);
    return *o;
  }
  template <typename T>
  T& Ui(const std::string& path, const char* what) {
    // The same at-once failure when the object is there but lacks the component; what names it in
    // the message.
    T* t = AnyObject(path).GetComponent<T>();
    if (!t) Fail(fmt::format("\"{}\" is not a {}", path, what));
    return *t;
  }

  static std::optional<int64_t> CountOption(const Command& c) {
    auto v = c.Option("--count");
    // Nothing and 0 mean different things to the callers: without --count at least one is wanted,
    // with 0 none at all.
    if (!v) return std::nullopt;
    std::string error;
    auto n = ReadWhole("--count", *v, 0, 1000000, error);
    if (!n) Fail(error);
    return n;
  }

  // Objects with this tag; when none has it, objects with this name.
  std::vector<SceneObject*> Counted(const std::string& what) {
    // A tag wins over a name: once one object carries it, objects merely named so are not counted.
    std::vector<SceneObject*> found = CurrentScene().FindObjectsWithTag(what);
    if (!found.empty()) return found;
    // By name, hidden and destroyed objects are left out.
    for (SceneObject* o : CurrentScene().AllObjects())
      if (!o->isDestroyed() && o->activeInHierarchy() && o->name == what) found.push_back(o);
    return found;
  }
  // How a script names each of them where some share a name, so that one can
  // be picked out ("Laborer#3"); nothing when each has a name of its own.
  static std::string Addresses(const std::vector<SceneObject*>& objects) {
    constexpr size_t kShown = 12;
    bool shared = false;
    // One object with a same-named sibling is enough to list them; otherwise the count alone says
    // it.
    for (SceneObject* o : objects) shared = shared || scenes::SiblingIndex(*o).has_value();
    if (!shared) return "";
    std::string out;
    for (size_t i = 0; i < objects.size() && i < kShown; ++i)
      out += (out.empty() ? "" : ", ") + Quote(scenes::AddressOf(*objects[i]));
    if (objects.size() > kShown) out += ", ...";
    return out;
  }

  ::app::scenario::Script script_;
  std::ostream& out_;
  FrameView* view_;
  // Null until a command needs the game, and again after quit.
  std::unique_ptr<Driver> driver_;
  uint32_t seed_;
  // From the defaults, then a data command, or else the temporary folder made at the first start.
  std::filesystem::path dataDir_;
  std::filesystem::path ownFolder_;  // a temporary data folder kept across a quit
  // Shared by the scenarios of this process, so their temporary folders differ.
  static inline int folderCount_ = 0;
  std::set<std::string> declared_;             // names given by a let so far
  std::map<std::string, std::string> values_;  // and their values in the run
  // Where log, sound and event conditions begin; set at each start of the game and by mark.
  Mark mark_;
  int pressedAt_ = 0;  // the line of the press whose finger is down, while checking the script
};

}  // namespace

ScenarioResult RunScenario(const std::filesystem::path& file, std::ostream& out, FrameView* view,
                           const RunDefaults& defaults) {
  ScriptError error;
  std::optional<Script> script = ReadScript(file, error);
  // A file that cannot be read or parsed is reported like a failed line, with no command text, and
  // the game is not started.
  if (!script) {
    ScenarioResult result;
    result.file = file.string();
    result.line = error.line;
    result.message = error.message;
    return result;
  }
  if (script->commands.empty()) {
    // A file that checks nothing must not read as a pass.
    ScenarioResult result;
    result.file = file.string();
    result.message = "the file holds no commands";
    return result;
  }
  // Registered before the scenario exists, so that the first state dump already has the audio, ads
  // and analytics sections.
  AddServiceState();
  Scenario scenario(std::move(*script), out, view, defaults);
  return scenario.Run();
}

std::string DescribeResult(const ScenarioResult& r) {
  if (r.passed)
    return fmt::format("PASS {} ({} commands, {:.1f} s of game time in {:.2f} s)", r.file, r.commands,
                       r.gameSeconds, r.wallSeconds);
  // Three forms of failure: without a line the whole file is at fault, a line without a command is
  // a reading error, and a line with its command failed in the check or the run.
  if (r.line == 0) return fmt::format("FAIL {}: {}", r.file, r.message);
  if (r.command.empty()) return fmt::format("FAIL {}:{}: {}", r.file, r.line, r.message);
  return fmt::format("FAIL {}:{}: {}\n     {}", r.file, r.line, r.command, r.message);
}

// This text is kept by hand: it has to follow the command table in Dispatch and the kinds in
// MakeCondition when either changes.
const char* ScriptHelp() {
  return R"(
A script holds one command a line; '#' starts a comment, words with spaces go
in double quotes. Objects are named by name (the first match) or by a path
from a root; any part may carry its index among same-named siblings, from 0:
"Laborer"#2, "Writers/Candidate#1/Pointer" (count and dump scene show them).

Commands:
  seed N | data DIR | prefs set KEY VALUE [--int|--float|--string] | quit
  scene NAME | wait SECONDS | wait N frames | mark
  key KEY [--hold S] | axis NAME VALUE [--for S]
  look OBJECT | goto OBJECT [--distance M] | goto X Y Z [--yaw A] [--pitch B]
  tap OBJECT | tap X Y | click PATH | slider PATH VALUE | wheel N [X Y]
  drag X1 Y1 X2 Y2 [--for S] | drag OBJECT X Y [--for S] | pinch X Y SPREAD [--for S]
  press X Y | press OBJECT     a finger goes down and stays (one frame)
  move X Y [--for S]           the finger slides there (0.3 s unless given)
  release | cancel             it is lifted, or the system cancels it (two frames);
                               checks may stand between them: drag is the short form
  expect CONDITION | until CONDITION --within S
  let NAME = state KEY | text PATH | prefs KEY    ($NAME [+ - * / N] where a value goes,
                               times too: wait $t - 1, --within $t * 2, --for $t / 10)
  dump scene | dump state [FILE] | screenshot FILE.png
  ads fill always | ads fill never | ads fill rate R

Conditions:
  text PATH TEXT [--contains] | text PATH --matches REGEX | state KEY --matches REGEX
  visible PATH | hidden PATH | exists OBJECT | absent OBJECT
  count TAG|NAME [OP] N | log TEXT [--contains] [--count N] | no-log TEXT | no-errors
  sound CLIP [--count N] | event NAME [--count N] [--field KEY=VALUE]
  ad shown|asked banner|interstitial|rewarded [--count N]   (put up; asked for, there or not)
  slider PATH [OP] V | interactable PATH true|false | toggle PATH on|off
  color PATH "#RRGGBB" [--tolerance T] (as drawn, with its button's tint) | texture PATH NAME|none
  position|rotation|scale OBJECT X Y Z [--tolerance T] | distance A B [OP] M
  layer OBJECT NAME | outline|collider|trigger OBJECT on|off
  anim OBJECT STATE [--trigger NAME] | anim OBJECT --trigger NAME
                               (the state its animation plays, the trigger fired last)
  file PATH exists|absent | file PATH size [OP] BYTES | files DIR --count N [--glob PATTERN]
                               (in the data folder, never outside it: "Recordings/Movie_1.mp4")
  prefs KEY [OP] VALUE | state KEY [OP] VALUE | state KEY absent|present | scene NAME
OP is one of == != < <= > >=. The README's "Scenario scripts" tells the rest.
)";
}

}  // namespace app::scenario
