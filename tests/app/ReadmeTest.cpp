// The README's scenario examples are scripts: each whole one runs, each
// excerpt stands in the scenario it names, and the shop's state shown there
// is what its first example leaves. So the examples cannot drift from the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scenario/Runner.h"
#include "app/scenario/Script.h"
#include "app/scenario/StateDump.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/TestWorld.h"

namespace app::scenario::testing {

namespace {

// A fence's info string decides which test picks the block up: exactly "scn" runs whole, "scn
// excerpt " and a path is compared with that file, and one fixed json label marks the state.
struct Block {
  std::string info;  // what follows the opening ```
  std::string text;
  int line = 0;  // of the opening fence
};

// The environment variable wins over the built-in path. Only an unset variable falls back; one set
// to an empty string is used as it is.
std::filesystem::path SourceDir() {
  const char* dir = std::getenv("PP_SOURCE_DIR");
  return dir ? dir : PP_FALLBACK_SOURCE_DIR;
}

// A file that cannot be opened gives an empty string, not an error. An unfound README therefore
// shows up as no blocks, which the tests catch through their minimum counts and the check for both
// examples.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fence counts only at the very start of a line, so an indented one is ordinary text. Fences
// alternate between opening and closing, and a block never closed runs to the end of the text and
// is still returned.
std::vector<Block> FencedBlocks(const std::string& text) {
  std::vector<Block> blocks;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Points into the vector, which a push_back may move. That holds because a block is pushed only
  // while none is open.
  Block* open = nullptr;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("```", 0) == 0) {
      if (open) {
        open = nullptr;
        continue;
      }
      blocks.push_back({line.substr(3), "", number});
      open = &blocks.back();
      continue;
    }
    if (open) open->text += line + "\n";
  }
  return blocks;
}

// The commands as written, comments and spacing left out.
std::vector<std::string> Commands(const std::string& text, const std::string& name) {
  // A script that does not parse records a failure and gives an empty list, so the calling test
  // goes on.
  ScriptError error;
  auto script = ParseScript(text, name, error);
  EXPECT_TRUE(script) << name << ":" << error.line << ": " << error.message;
  std::vector<std::string> out;
  if (script)
    for (const Command& c : script->commands) out.push_back(c.text);
  return out;
}

// Every leaf the README gives is in the dump, numbers to a hundredth.
void ExpectWithin(const State& shown, const State& dumped, const std::string& key) {
  // Objects are compared one way: the dump may hold keys the README leaves out. Arrays must agree
  // in length, and an empty array shown falls to the last branch, which wants an empty one in the
  // dump.
  if (shown.is_object()) {
    ASSERT_TRUE(dumped.is_object()) << key << " is " << dumped.dump();
    for (auto& [name, value] : shown.items()) {
      ASSERT_TRUE(dumped.contains(name)) << "the state has no " << key + "." + name;
      ExpectWithin(value, dumped[name], key + "." + name);
    }
  } else if (shown.is_array() && !shown.empty()) {
    ASSERT_TRUE(dumped.is_array() && dumped.size() == shown.size()) << key << " is " << dumped.dump();
    for (size_t i = 0; i < shown.size(); ++i)
      ExpectWithin(shown[i], dumped[i], key + "." + std::to_string(i));
  } else if (shown.is_number()) {
    ASSERT_TRUE(dumped.is_number()) << key << " is " << dumped.dump();
    EXPECT_NEAR(shown.get<double>(), dumped.get<double>(), 0.01) << key;
  } else {
    EXPECT_EQ(shown, dumped) << key;
  }
}

}  // namespace

class ReadmeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    folder = engine::testing::MakeTempFolder("pp-readme");
    blocks = FencedBlocks(ReadFile(SourceDir() / "README.md"));
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The file is named after the block's line, so blocks run in one test do not overwrite each
  // other. The unnamed stream closes at the end of its statement, which puts the text on disk
  // before the runner reads it.
  ScenarioResult Run(const std::string& text, int line) {
    auto file = folder / ("readme-" + std::to_string(line) + ".scn");
    std::ofstream(file) << text;
    return RunScenario(file, output);
  }

  std::filesystem::path folder;
  std::vector<Block> blocks;
  std::ostringstream output;
};

TEST_F(ReadmeTest, EveryWholeScenarioExampleRunsAndPasses) {
  int ran = 0;
  for (const Block& b : blocks) {
    if (b.info != "scn") continue;
    SCOPED_TRACE("README.md:" + std::to_string(b.line));
    ScenarioResult r = Run(b.text, b.line);
    EXPECT_TRUE(r.passed) << "line " << r.line << " of the block: " << r.command << "\n" << r.message;
    ++ran;
  }
  EXPECT_GE(ran, 5) << "the README's scenario examples are marked ```scn";
}

TEST_F(ReadmeTest, EveryExcerptStandsInOrderInTheScenarioItNames) {
  const std::string marker = "scn excerpt ";
  int checked = 0;
  for (const Block& b : blocks) {
    if (b.info.rfind(marker, 0) != 0) continue;
    SCOPED_TRACE("README.md:" + std::to_string(b.line));
    const std::string name = b.info.substr(marker.size());
    const auto path = SourceDir() / name;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << name;
    const auto excerpt = Commands(b.text, "README.md");
    const auto file = Commands(ReadFile(path), name);
    // Kept across the excerpt's lines, so order counts but gaps are allowed: for A, C against A,
    // B, C it goes to 1 after A, passes B and ends at 3.
    size_t at = 0;
    for (const std::string& line : excerpt) {
      while (at < file.size() && file[at] != line) ++at;
      EXPECT_LT(at, file.size()) << "\"" << line << "\" is not in " << name << " (after the lines before it)";
      if (at < file.size()) ++at;
    }
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

TEST_F(ReadmeTest, TheShopStateShownIsWhatTheFirstExampleLeaves) {
  const Block* first = nullptr;
  const Block* json = nullptr;
  for (const Block& b : blocks) {
    if (!first && b.info == "scn") first = &b;
    if (!json && b.info == "json state after the first example") json = &b;
  }
  ASSERT_TRUE(first && json);
  std::string shown = json->text;
  // Erases the comma, the space and the three dots, so {"cash": 28, ...} becomes {"cash": 28}.
  // Dots without that comma and space stay and make the parse below fail.
  for (size_t at; (at = shown.find(", ...")) != std::string::npos;) shown.erase(at, 5);
  const State example = State::parse(shown, nullptr, false);
  ASSERT_FALSE(example.is_discarded()) << "the README's state is not JSON once its ... are left out";
  const auto dump = folder / "state.json";
  // The dump is added as the last command of the same run, because the game's state has to be
  // written before that run ends.
  ScenarioResult r = Run(first->text + "dump state \"" + dump.string() + "\"\n", first->line);
  ASSERT_TRUE(r.passed) << r.message;
  std::ifstream in(dump);
  ExpectWithin(example, State::parse(in), "state");
}

}  // namespace app::scenario::testing
