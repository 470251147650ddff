/*
 * Checks the scenario language from the inside out: how a line splits into words and options, how
 * a dotted key finds its value in the state, and how whole scripts run against the game's scenes.
 * Most tests are tables of a script and the message it must give, so the wording of errors is part
 * of what is kept fixed. The runner's tests write each script to a temporary folder, run it, and
 * judge it by the result's line, message and frame count. A frame count of 0 shows that a mistake
 * was found before anything ran.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenario/Runner.h"
#include "app/scenario/Script.h"
#include "app/scenario/StateDump.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/TestWorld.h"

namespace app::scenario::testing {

// The command's own name is not among the words, so "key E" leaves just "E". An option that takes
// no value, such as --float, is stored with an empty string.
TEST(ScriptTest, LinesSplitIntoWordsAndOptions) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
  };
  // Only an unquoted double dash starts an option: -1 stays a word, and so does a quoted
  // "--not-an-option". A # touching a closing quote is an index when a digit follows, and opens a
  // comment when a space does.
  const Case cases[] = {
      {"key E --hold 0.5", {"E"}, {{"--hold", "0.5"}}},
      {"click \"OrderMenu/Row 0/Plus\"   # a comment", {"OrderMenu/Row 0/Plus"}, {}},
      {"expect log \"a # in \\\"quotes\\\"\"", {"log", "a # in \"quotes\""}, {}},
      {"prefs set PlayerCash 100 --float", {"set", "PlayerCash", "100"}, {{"--float", ""}}},
      {"expect text X \"--not-an-option\"", {"text", "X", "--not-an-option"}, {}},
      {"axis Horizontal -1 --for 1.2", {"Horizontal", "-1"}, {{"--for", "1.2"}}},
      // A quoted part of a key stays as written, spaces, '#' and escapes too.
      {"expect state ui.\"HUD/Price # Panel\".value 2", {"state", "ui.\"HUD/Price # Panel\".value", "2"}, {}},
      {"expect state a.\"b \\\" c\" 1", {"state", "a.\"b \\\" c\"", "1"}, {}},
      // An index among same-named siblings after a quoted name, not a comment.
      {"drag \"Laborer\"#3 10 20   # the fourth", {"Laborer#3", "10", "20"}, {}},
      {"expect visible \"Laborer\"# 1", {"visible", "Laborer"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptError error;
    auto script = ParseScript(c.line, "t.scn", error);
    ASSERT_TRUE(script) << error.message;
    // Checked with ASSERT because the lines below index the first command.
    ASSERT_EQ(script->commands.size(), 1u);
    EXPECT_EQ(script->commands[0].words, c.words);
    EXPECT_EQ(script->commands[0].options, c.options);
    EXPECT_EQ(script->commands[0].line, 1);
  }
}

// The broken command is the second one but stands on the fourth line, after a blank line and a
// comment. Expecting 4 shows that lines are counted as in the file, not by command.
TEST(ScriptTest, BrokenLinesNameTheirLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\n\n# fine\nclick \"HUD/Pause\n", "a quote is opened and never closed"},
      {"wait 1\n\n# fine\nuntil state x 1 --within\n", "--within needs a value"},
      {"wait 1\n\n# fine\nclick HUD\"Pause\"\n",
       "a quote must start a word of its own, or a part of a key after a dot"},
      {"wait 1\n\n# fine\nexpect state ui.\"HUD/Pause.text x\n", "a quote is opened and never closed"},
  };
  for (auto [text, message] : cases) {
    SCOPED_TRACE(text);
    ScriptError error;
    EXPECT_FALSE(ParseScript(text, "t.scn", error));
    EXPECT_EQ(error.line, 4);
    EXPECT_EQ(error.message, message);
  }
}

// StateAt gives a pointer into the state, or null when the key leads nowhere. A number steps into
// an array, counted from 0, so hud.buttons.1 is the second button.
TEST(StateDumpTest, DottedKeysReachObjectsAndArrays) {
  State state = State::parse(R"({"shop": {"cash": 28, "shelves": {"Rack 1/Shelf 2": {"count": 12}},
                                 "price 2.50": "x"}, "hud": {"buttons": ["Place", "Throw"]}})");
  ASSERT_NE(StateAt(state, "shop.cash"), nullptr);
  EXPECT_EQ(*StateAt(state, "shop.cash"), 28);
  EXPECT_EQ(*StateAt(state, "shop.shelves.Rack 1/Shelf 2.count"), 12);
  EXPECT_EQ(*StateAt(state, "hud.buttons.1"), "Throw");
  EXPECT_EQ(*StateAt(state, "shop.price 2.50"), "x");  // a key that holds a dot
  // Each key fails in its own way: a name that is absent, an index past the two buttons, an index
  // that is not a number, a step into the plain number 28, and an empty key.
  for (const char* missing : {"shop.queue", "hud.buttons.2", "hud.buttons.x", "shop.cash.more", ""})
    EXPECT_EQ(StateAt(state, missing), nullptr) << missing;
}

// The sample holds both a name "a.b" with 2 and a path from "a" to "b" with 3, so the value found
// tells which reading was taken. Quotes are how a script reaches the 3, since the unquoted key
// takes the longer name.
TEST(StateDumpTest, QuotedKeyPartsAreNamesWhole) {
  State state = State::parse(R"({"cards": {"a.b": 2, "a": {"b": 3}, "say \"hi\"": 4},
                                 "list": [{"x.y": 5}]})");
  const std::pair<const char*, int> cases[] = {
      {R"(cards."a.b")", 2},         // the dot is part of the name
      {R"(cards."a".b)", 3},         // not the longer name
      {"cards.a.b", 2},              // unquoted, the longest name wins
      {R"(cards."say \"hi\"")", 4},  // escaped quotes
      {R"(list.0."x.y")", 5},
      {R"("cards"."a.b")", 2},
  };
  for (auto [key, value] : cases) {
    ASSERT_NE(StateAt(state, key), nullptr) << key;
    EXPECT_EQ(*StateAt(state, key), value) << key;
  }
  // Compares addresses, not values: the result must be the very node inside the state, not an
  // equal one elsewhere.
  EXPECT_EQ(StateAt(state, R"(cards."a")"), &state["cards"]["a"]);
  // There is a "b", but one level further down under "a". A lookup does not search below the level
  // the key names.
  EXPECT_EQ(StateAt(state, R"(cards."b")"), nullptr);
}

// ParseKey reports a malformed key by returning false and filling the error. The reason is looked
// for anywhere in that text, so the wording around it may change without breaking this test.
TEST(StateDumpTest, MalformedKeysSayWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(ui."HUD/Pause)", "opens a quote and never closes it"},
      {R"(ui."HUD/Pause"x.text)", "a quoted part must be followed by a dot or end the key"},
      {R"(ui.HUD"Pause".text)", "a quote must open a part, right after a dot"},
  };
  for (auto [key, why] : cases) {
    std::vector<KeyPart> parts;
    std::string error;
    EXPECT_FALSE(ParseKey(key, parts, error)) << key;
    EXPECT_NE(error.find(why), std::string::npos) << key << ": " << error;
  }
}

// Every test gets a folder of its own, removed afterwards. Several runs within one test share it,
// so a later run can find what an earlier one wrote there.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    folder = engine::testing::MakeTempFolder("pp-scenario");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Overwrites the same script file each time and empties the output first, so the output holds
  // the latest run only. A test that needs an earlier run's text must copy it before calling this
  // again. The unnamed stream closes before the runner opens the file.
  ScenarioResult Run(const std::string& text) {
    auto file = folder / "case.scn";
    std::ofstream(file) << text;
    output.str("");
    return RunScenario(file, output);
  }

  std::filesystem::path folder;
  std::ostringstream output;
};

// Each script is valid and fails while running, at an expectation or an action that does not fit
// the scene. Both the line and the full message are compared, so the lines before the named one
// must have passed.
TEST_F(RunnerTest, AFailedLineSaysWhatWasFoundInstead) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"prefs set ShopTutorial 1\nprefs set PlayerCash 3.5\nscene \"Shop Gameplay\"\n"
       "expect text \"HUD/Gameplay/Cash/Amount\" \"$72.00\"\n",
       4, "\"HUD/Gameplay/Cash/Amount\" shows \"3.5\""},
      {"prefs set ShopTutorial 1\nprefs set PlayerCash 3.5\nscene \"Shop Gameplay\"\nexpect state shop.cash "
       ">= 5\n",
       4, "shop.cash is 3.5"},
      {"scene \"Shop Gameplay\"\nexpect state shop.nothing 3\n", 2, "the state has no key \"shop.nothing\""},
      {"scene \"Shop Gameplay\"\nexpect visible \"HUD/PricePanel\"\n", 2, "\"HUD/PricePanel\" is hidden"},
      {"scene \"Shop Gameplay\"\nexpect count Shelf 11\n", 2, "there are 12 \"Shelf\""},
      {"scene \"Shop Gameplay\"\nexpect absent \"Delivery Box\"\n", 2, "\"Delivery Box\" is there"},
      {"scene \"Shop Gameplay\"\nuntil state shop.served >= 1 --within 0.5\n", 2,
       "after 0.5 s, shop.served is 0"},
      {"scene Menu\nexpect prefs PlayerCash 1\n", 2, "the store has no key \"PlayerCash\""},
      {"scene \"Shop Gameplay\"\ngoto Nowhere\n", 2,
       "there is no object \"Nowhere\" in scene \"Shop Gameplay\""},
      {"scene \"Shop Gameplay\"\nslider \"HUD/PricePanel/Window/Sell\" 1\n", 2,
       "\"HUD/PricePanel/Window/Sell\" is hidden"},
      {"scene Menu\nclick \"Menu Canvas/TopBar/Cash\"\n", 2, "\"Menu Canvas/TopBar/Cash\" is not a button"},
      {"scene Menu\ndrag Nowhere 10 10\n", 2, "there is no object \"Nowhere\" in scene \"Menu\""},
      {"scene \"Shop Gameplay\"\nexpect rotation \"Rack 3\" 0 0 0\n", 2, "\"Rack 3\" is turned 0 90 0"},
      // Turns are compared whole: these Euler angles name the same one.
      {"scene \"Shop Gameplay\"\nexpect rotation \"Rack 3\" 180 -90 180\nexpect rotation \"Rack 3\" 0 91 0 "
       "--tolerance 0.5\n",
       3, "\"Rack 3\" is turned 0 90 0"},
      {"scene \"Shop Gameplay\"\nexpect scale \"Rack 1\" 2 1 1\n", 2, "\"Rack 1\" is scaled 1 1 1"},
      {"scene \"Shop Gameplay\"\nexpect outline Laptop on\n", 2, "\"Laptop\" is not outlined"},
      {"scene \"Shop Gameplay\"\nexpect outline \"Rack 1\" off\n", 2, "\"Rack 1\" has no outline"},
      {"scene \"Shop Gameplay\"\nexpect trigger \"Rack 1\" on\n", 2, "\"Rack 1\" has no trigger volume"},
      {"scene \"Shop Gameplay\"\nexpect collider \"Counter/Counter Volume\" on\n", 2,
       "\"Counter/Counter Volume\" has no solid collider"},
      {"scene \"Shop Gameplay\"\nexpect texture \"Card Opening/Pack Top\" \"Basic Top\"\n", 2,
       "\"Card Opening/Pack Top\" has no texture"},
      {"scene \"Shop Gameplay\"\nexpect texture \"Rack 1\" none\n", 2,
       "\"Rack 1\" is neither an image nor a mesh"},
      {"scene Menu\nexpect state ui.\"Menu Canvas/TopBar/Cash\".text 5\n", 2,
       "ui.\"Menu Canvas/TopBar/Cash\".text is \"0\""},
      {"scene Menu\nexpect state ui.\"Menu Canvas/TopBar/Cash\".value 5\n", 2,
       "\"Menu Canvas/TopBar/Cash\" has no value; it has visible, text, color, tweening"},
      {"scene Menu\nexpect state ui.\"Menu Canvas/Play\" absent\n", 2,
       "ui.\"Menu Canvas/Play\" is there: "
       "{\"visible\":true,\"color\":\"#FAAD29\",\"texture\":null,\"interactable\":true,\"tweening\":false}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScenarioResult r = Run(c.script);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.line, c.line);
    // Unlike the prefix checks in the tests below, this compares the message to its last
    // character, so added detail at the end fails too.
    EXPECT_EQ(r.message, c.message);
  }
}

// The whole script is checked before its first command runs, so a typing mistake near the end does
// not cost the time of playing up to it. Names of keys, axes and scenes, the shape of each
// command, numbers, and paths leading out of the data folder are all found this way.
TEST_F(RunnerTest, MistakesAnywhereStopTheScriptBeforeItRuns) {
  const std::pair<const char*, const char*> cases[] = {
      {"teleport Counter", "unknown command 'teleport'"},
      {"key Banana", "there is no key named 'Banana'"},
      {"wait soon", "the time to wait must be a number, not 'soon'"},
      {"wait 3 minutes", "write it as: wait N frames (not 'minutes')"},
      {"until scene Menu", "until needs --within SECONDS, the longest it may wait"},
      {"expect state shop.cash ~ 3", "'~' is not a comparison; use one of == != < <= > >="},
      {"expect colour HUD red",
       "cannot expect 'colour'; use text, visible, hidden, exists, absent, count, log, no-log, no-errors, "
       "sound, event, ad, slider, interactable, toggle, color, texture, position, rotation, scale, distance, "
       "layer, outline, collider, trigger, anim, file, files, prefs, state or scene"},
      {"expect rotation Player 0 90", "write it as: expect rotation OBJECT X Y Z [--tolerance DEGREES]"},
      {"expect scale Player 1 1 wide", "z must be a number, not 'wide'"},
      {"expect outline Laptop lit", "write it as: expect outline OBJECT on|off"},
      {"until trigger X yes --within 1", "write it as: until trigger OBJECT on|off"},
      {"expect texture Picture", "write it as: expect texture PATH NAME|none"},
      {"expect state ui 1", "ui takes an element's path"},
      {"expect state ui.\"HUD\"x.text 1",
       "in the key ui.\"HUD\"x.text, a quoted part must be followed by a dot"},
      {"let t = state ui.\"HUD\"x", "in the key ui.\"HUD\"x, a quoted part must be followed by a dot"},
      {"scene Nowhere", "there is no scene named \"Nowhere\"; the scenes are \"Gameplay\", \"Menu\", "},
      {"axis Sideways 1",
       "there is no axis named \"Sideways\"; the axes are \"Horizontal\", \"Vertical\", \"Mouse X\" "
       "and \"Mouse Y\""},
      {"key E --for 2", "'key' has no option --for"},
      {"prefs set PlayerCash lots --float", "\"lots\" is not a number"},
      {"wheel lots", "the notches must be a number, not 'lots'"},
      {"wheel 1 200", "write it as: wheel NOTCHES [X Y]"},
      {"drag Laborer 10", "write it as: drag X1 Y1 X2 Y2 | drag OBJECT X Y [--for SECONDS]"},
      {"expect anim Laborer",
       "write it as: expect anim OBJECT STATE [--trigger NAME] | anim OBJECT --trigger NAME"},
      {"expect anim Laborer Idle --glob x", "--glob goes with files"},
      {"expect file /etc/passwd exists", "\"/etc/passwd\" is outside the data folder"},
      {"expect files Recordings/../../x --count 1", "\"Recordings/../../x\" is outside the data folder"},
      {"expect file Recordings here",
       "write it as: expect file PATH exists|absent | file PATH size [OP] BYTES"},
      {"expect file Recordings size big", "the size in bytes must be a number, not 'big'"},
      {"expect files Recordings", "write it as: expect files DIR --count N [--glob PATTERN]"},
  };
  for (auto [line, message] : cases) {
    SCOPED_TRACE(line);
    ScenarioResult r = Run(std::string("scene Menu\nwait 5\n") + line + "\n");
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.line, 3);
    // Only the start is compared: some entries stop early, such as the list of scenes, which goes
    // on after "Menu".
    EXPECT_EQ(r.message.substr(0, std::string(message).size()), message);
    EXPECT_EQ(r.frames, 0) << "the lines before the mistake ran";
  }
}

// Indices count from 0, so with five laborers #4 exists and #5 is absent. An index may stand after
// the closing quote or inside the quotes, and a name without one is at the same place as #0. An
// index can also be given on any step of a path, as the Hips#1 case shows.
TEST_F(RunnerTest, SameNamedSiblingsArePickedOutByTheirIndex) {
  ScenarioResult r =
      Run("scene Gameplay\n"
          "expect exists \"Laborer\"#4\n"
          "expect exists \"Laborer#0/Hips/Spine/Head/HeadShape\"\n"
          "expect state ui.\"Laborer#4\".visible true\n"
          "expect distance \"Laborer\"#0 Laborer 0\n"
          "expect distance \"Laborer\"#1 \"Laborer\"#2 2\n"
          "dump scene\n"
          "expect absent \"Laborer\"#5\n"
          "expect count Laborer 4\n");
  EXPECT_EQ(r.line, 9);
  EXPECT_EQ(r.message,
            "there are 5 \"Laborer\": \"Laborer#0\", \"Laborer#1\", \"Laborer#2\", \"Laborer#3\", "
            "\"Laborer#4\"");
  // Copied now, since the next Run empties the output.
  const std::string out = output.str();
  // A run of identical siblings gives the range of their indices.
  EXPECT_NE(out.find("DragAndDrop]  (x5, #0-#4)\n"), std::string::npos);
  // The 25 posts share one line of the dump, with indices from 0 to 24.
  EXPECT_NE(out.find("  Post  [MeshRenderer]  (x25, #0-#24)\n"), std::string::npos);

  r = Run("scene Gameplay\nexpect visible \"Laborer#0/Hips#1\"\n");
  // When a step of the path fails, the message names the last object reached and what it holds.
  // Here there is a single Hips, so index 1 finds nothing.
  EXPECT_EQ(r.message, "there is no object \"Laborer#0/Hips#1\" (\"Laborer#0\" holds \"Hips\")");
}

// Whether a finger is down is followed through the script before it runs, so a move after a
// release is refused although a press came earlier. At most one finger can be down at a time.
TEST_F(RunnerTest, AFingerHeldAcrossLinesIsPressedAndLiftedInOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"release", "no finger is down; press X Y or press OBJECT before release"},
      {"cancel", "no finger is down; press X Y or press OBJECT before cancel"},
      {"move 10 10", "no finger is down; press X Y or press OBJECT before move"},
      {"press 10 10\nrelease\nmove 3 3 --for 1", "no finger is down; press X Y or press OBJECT before move"},
      {"press 10 10\npress 20 20", "a finger is already down since line 3; release or cancel it first"},
      {"press 10 x", "y must be a number, not 'x'"},
      {"press 10 10 10", "write it as: press X Y | press OBJECT"},
      {"press 1 1\nmove 10", "write it as: move X Y [--for SECONDS]"},
      {"press 1 1\nrelease now", "write it as: release"},
  };
  for (auto [lines, message] : cases) {
    SCOPED_TRACE(lines);
    ScenarioResult r = Run(std::string("scene Menu\nwait 5\n") + lines + "\n");
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.message.substr(0, std::string(message).size()), message);
    EXPECT_EQ(r.frames, 0) << "the lines before the mistake ran";
  }
  ScenarioResult held =
      Run("scene Menu\npress 100 100\nmove 200 100 --for 0.5\nrelease\npress 5 5\ncancel\n");
  EXPECT_TRUE(held.passed) << held.line << ": " << held.message;
  // One term for each command: 2 frames for the scene, 1 for the press, 30 for a move of 0.5 s at
  // 60 frames a second, 2 for the release, 1 for the second press and 2 for the cancel, 38 in all.
  EXPECT_EQ(held.frames, 2 + 1 + 30 + 2 + 1 + 2);
}

// A failed check on a file or an animation describes what was found: the folder's contents, the
// matching files or the state being played. A folder that does not exist is a failure even when 0
// files are expected, so a misspelled folder cannot pass as an empty one.
TEST_F(RunnerTest, FilesAndAnimationsSayWhatIsThereInstead) {
  const std::pair<const char*, const char*> cases[] = {
      {"scene Gameplay\nexpect file Recordings/Movie_1.mp4 exists\n",
       "there is no \"Recordings/Movie_1.mp4\" in the data folder (\"Recordings\" holds nothing)"},
      {"scene Gameplay\nexpect file prefs.sqlite size < 10\n", "\"prefs.sqlite\" holds "},
      {"scene Gameplay\nexpect file Recordings size > 0\n", "\"Recordings\" is a folder, not a file"},
      {"scene Gameplay\nexpect files Nowhere --count 0\n",
       "there is no folder \"Nowhere\" in the data folder (\".\" holds \"Recordings\""},
      {"scene Gameplay\nexpect files . --count 0 --glob \"*.sqlite\"\n",
       "\".\" holds 1 file matching \"*.sqlite\": \"prefs.sqlite\""},
      {"scene Gameplay\nexpect anim \"Laborer\"#2 Walk\n", "\"Laborer#2\" plays \"Idle\" and "},
      {"scene Gameplay\nexpect anim \"Labor Spawn\" Idle\n", "\"Labor Spawn\" has no animation controller"},
  };
  for (auto [script, message] : cases) {
    SCOPED_TRACE(script);
    ScenarioResult r = Run(script);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.line, 2);
    // Compared by its start, because some entries end before a detail such as the size of
    // prefs.sqlite or the rest of a folder's contents.
    EXPECT_EQ(r.message.substr(0, std::string(message).size()), message);
  }
}

// A captured value is known only once its let line has run, so an expression using it cannot be
// checked beforehand like the mistakes above. Its range and its arithmetic are checked when its
// own line is reached, and that is the line reported.
TEST_F(RunnerTest, CapturedTimesAreCheckedOnTheirLineOnceKnown) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  };
  // The first script captures 10, and 10 * 1e9 is far above the limit of 86400. The others set no
  // cash and capture 0, which gives -1 for the time limit, a division by 0, and "0 + soon" with
  // the value already filled in.
  const Case cases[] = {
      {"prefs set PlayerCash 10 --float\nscene Menu\nlet t = state cash\nwait $t * 1e9\n", 4,
       "the time to wait must be from 0 to 86400 seconds (one game day), not '10000000000'"},
      {"scene Menu\nlet t = state cash\nuntil scene Nowhere --within $t - 1\n", 3,
       "--within must be from 0 to 86400 seconds (one game day), not '-1'"},
      {"scene Menu\nlet t = state cash\ndrag 1 1 2 2 --for $t / 0\n", 3, "a value cannot be divided by 0"},
      {"scene Menu\nlet t = state cash\nwait $t + soon\n", 3, "'0 + soon' needs a number on each side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScenarioResult r = Run(c.script);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.message.substr(0, std::string(c.message).size()), c.message);
  }
  ScenarioResult ok =
      Run("prefs set PlayerCash 10 --float\nscene Menu\nlet t = state cash\nwait $t - 9.5\n"
          "until state cash == $t --within $t * 2 - 19\nwait $t * 3 frames\n");
  EXPECT_TRUE(ok.passed) << ok.line << ": " << ok.message;
  // With 10 captured, the first wait is 10 - 9.5 = 0.5 s, or 30 frames, and the last is 10 * 3 =
  // 30 frames. The until may take 10 * 2 - 19 = 1 s but is true at once and adds none. With 2 for
  // the scene that makes 62.
  EXPECT_EQ(ok.frames, 2 + 30 + 30);
}

// A pattern has to cover the text from end to end: "Men" does not match "Menu", and [1-9] does not
// match "0". A pattern that cannot be read, one on a check that takes none, and one given beside a
// plain value are refused as well.
TEST_F(RunnerTest, PatternsMatchTheWholeText) {
  const std::pair<const char*, const char*> cases[] = {
      {"scene Menu\nexpect text \"Menu Canvas/TopBar/Cash\" --matches \"[1-9]\"\n",
       "\"Menu Canvas/TopBar/Cash\" shows \"0\", which does not match [1-9]"},
      {"scene Menu\nexpect state scene --matches Men\n", "scene is \"Menu\", which does not match Men"},
      {"scene Menu\nexpect state nothing --matches x\n", "the state has no key \"nothing\""},
      {"scene Menu\nexpect state scene --matches \"[a-\"\n", "'[a-' is not a pattern"},
      {"scene Menu\nexpect count Laborer --matches x\n", "--matches goes with text and state"},
      {"scene Menu\nexpect text \"Menu Canvas/TopBar/Cash\" 0 --matches 0\n",
       "write it as: expect text PATH --matches REGEX"},
  };
  for (auto [script, message] : cases) {
    SCOPED_TRACE(script);
    ScenarioResult r = Run(script);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.message.substr(0, std::string(message).size()), message);
  }
  // M.n[a-z] covers all four letters of Menu. The second pattern is tried on the count of banners
  // shown, so a value that is a number is matched by its digits.
  ScenarioResult ok =
      Run("scene Menu\nexpect state scene --matches \"M.n[a-z]\"\nexpect state ads.shown.banner --matches "
          "\"[0-9]+\"\n");
  EXPECT_TRUE(ok.passed) << ok.line << ": " << ok.message;
}

// A script that checks nothing must not count as a pass. The line is 0 because no single line is
// at fault.
TEST_F(RunnerTest, AFileWithNothingToRunFails) {
  ScenarioResult r = Run("# only a comment\n\n");
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.line, 0);
  EXPECT_EQ(r.message, "the file holds no commands");
}

// Preferences can be set before any scene is loaded, and the scene then reads them as it starts.
// The same 100 is checked in three places: the text on screen, the stored preference and the
// state.
TEST_F(RunnerTest, PrefsSetBeforeTheSceneIsWhatTheSceneShows) {
  ScenarioResult r =
      Run("prefs set PlayerCash 100 --float\n"
          "scene Menu\n"
          "expect text \"Menu Canvas/TopBar/Cash\" 100\n"
          "expect prefs PlayerCash 100\n"
          "expect state cash 100\n"
          "prefs set PlayerCash 12.5\n"  // keeps its kind, a float
          "expect prefs PlayerCash < 13\n");
  EXPECT_TRUE(r.passed) << r.line << ": " << r.message;
}

// Nothing moves or turns the player between goto and the check, so the first button the HUD offers
// shows whether goto chose a good place to stand and the right way to face.
TEST_F(RunnerTest, GotoFacesTheObjectSoTheHudOffersItsAction) {
  // The counter top runs along a wall and the door's sign faces the street:
  // both are met from the room's side.
  const std::pair<const char*, const char*> cases[] = {
      {"Delivery Box", "Pick"},
      {"Laptop", "Laptop"},
      {"Counter Top", "Counter"},
      {"Door/Sign Plate", "Door"},
  };
  for (auto [object, button] : cases) {
    SCOPED_TRACE(object);
    ScenarioResult r = Run(fmt::format(
        "scene \"Shop Gameplay\"\ngoto \"{}\"\nexpect state hud.buttons.0 \"{}\"\n", object, button));
    EXPECT_TRUE(r.passed) << r.line << ": " << r.message;
  }
}

// Two separate runs name the same folder, and the second sets no cash itself, so the 7 it finds
// can only come from what the first one stored. The folder lies inside the fixture's own and is
// removed with it.
TEST_F(RunnerTest, DataFolderIsKeptAndSeenByTheNextRun) {
  const auto data = folder / "kept";
  const std::string dataLine = "data \"" + data.string() + "\"\n";
  ScenarioResult first = Run(dataLine + "prefs set PlayerCash 7 --float\nscene Menu\n");
  ASSERT_TRUE(first.passed) << first.message;
  ScenarioResult second = Run(dataLine + "scene Menu\nexpect state cash 7\n");
  EXPECT_TRUE(second.passed) << second.line << ": " << second.message;
  ScenarioResult late = Run("scene Menu\n" + dataLine);
  EXPECT_EQ(late.line, 2);
  EXPECT_EQ(late.message, "data must come before the first command that starts the game");
}

// A dump without a path is printed to the output, and one with a path is written to that file. The
// searches pick out single pieces of the scene's tree, namely indentation, tags, layers,
// components and grouped siblings, so other objects may change freely.
TEST_F(RunnerTest, DumpsGoToTheOutputOrAFile) {
  ScenarioResult r = Run("scene \"Shop Gameplay\"\ndump scene\ndump state\ndump state \"" +
                         (folder / "state.json").string() + "\"\n");
  ASSERT_TRUE(r.passed) << r.message;
  const std::string out = output.str();
  EXPECT_NE(out.find("scene \"Shop Gameplay\""), std::string::npos);
  EXPECT_NE(out.find("\n  Rack 1  ["), std::string::npos);
  EXPECT_NE(out.find("Shelf 2  tag=Shelf  layer=Interactable"), std::string::npos);
  EXPECT_NE(out.find("Tile  [MeshRenderer]  (x"), std::string::npos);
  EXPECT_NE(out.find("\"Price: $0.00\""), std::string::npos);
  std::ifstream in(folder / "state.json");
  State state = State::parse(in);
  EXPECT_EQ(state["scene"], "Shop Gameplay");
  // One entry for each shelf, in agreement with the 12 that the failing count of "Shelf" reports
  // further up.
  EXPECT_EQ(state["shop"]["shelves"].size(), 12u);
}

}  // namespace app::scenario::testing
