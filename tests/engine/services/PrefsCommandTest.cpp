/*
 * Drives the prefs command from its argument list to its exit code and printed text, against a
 * store in a temporary data folder. Run parses the arguments into a PrefsRequest and hands it to
 * RunPrefsCommand with two string streams. Tests prepare and inspect the same file through
 * Store(), usually in a block that closes the connection before the command opens its own. The
 * command is told of no folder, so it depends on the DataFolder set in SetUp, which TearDown
 * resets. Exit code 0 means done, 1 that the store could not give or take what was asked, and 2
 * misuse.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/PrefsCommand.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"
#include "engine/services/KeyValueStore.h"
#include "game/shell/CashLedger.h"
#include "tests/support/Faults.h"
#include "tests/support/TestWorld.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out, err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = engine::testing::MakeTempFolder("pp-prefs");
    engine::DataFolder::Set(folder_);
  }
  void TearDown() override {
    engine::DataFolder::Reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // As the executable does: a misuse the parser finds exits with 2.
  Result Run(std::vector<std::string> args) {
    // A new parser and a new request for each call keep the flags of one run, such as --string,
    // from leaking into the next.
    CLI::App cli{"test", "packs-pictures"};
    PrefsRequest request;
    AddPrefsCommand(cli, request);
    // The first entry stands for the program name, as in main. The other pointers refer to the
    // strings in args, which live until Run returns.
    std::vector<const char*> argv{"packs-pictures"};
    for (auto& a : args) argv.push_back(a.c_str());
    try {
      cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
      // Returning here means RunPrefsCommand is never reached, so arguments the parser refuses
      // can't touch the store.
      return {2, "", e.what()};
    }
    std::ostringstream out, err;
    int code = RunPrefsCommand(request, out, err);
    return {code, out.str(), err.str()};
  }

  // Each call opens another connection to the file. A test that keeps the result in a variable
  // holds the store open until that variable's scope ends.
  engine::KeyValueStore Store() { return engine::KeyValueStore(folder_ / "prefs.sqlite"); }

  fs::path folder_;
};

TEST_F(PrefsCommandTest, LookingAtAFolderWithoutAStoreLeavesNoneBehind) {
  auto show = Run({"prefs", "show"});
  EXPECT_EQ(show.code, 0);
  EXPECT_NE(show.out.find("There is no store yet"), std::string::npos);
  EXPECT_EQ(Run({"prefs", "get", "PlayerCash"}).code, 1);
  EXPECT_EQ(Run({"prefs", "reset"}).code, 0);
  // Looks at the path itself, since opening a Store() to check could create the very file that
  // must be absent.
  EXPECT_FALSE(fs::exists(folder_ / "prefs.sqlite"));
}

TEST_F(PrefsCommandTest, SetTakesTheKindOfTheKeyOrOfTheValueOrOfTheFlag) {
  {
    auto store = Store();
    store.SetFloat("PlayerCash", 10.0f);
  }
  struct Case {
    std::vector<std::string> args;
    std::string printed;
  };
  // The cases run in order on one store. "500" becomes a float because PlayerCash already holds
  // one, while "1" for the new key Tutorial becomes an int. A flag overrides what the text looks
  // like: "007" keeps its zeros as a string, and "3" becomes a float.
  const Case cases[] = {
      {{"prefs", "set", "PlayerCash", "500"}, "PlayerCash = 500 (float)\n"},  // keeps its kind
      {{"prefs", "set", "Tutorial", "1"}, "Tutorial = 1 (int)\n"},
      {{"prefs", "set", "Ratio", "0.25"}, "Ratio = 0.25 (float)\n"},
      {{"prefs", "set", "Name", "Shop 1"}, "Name = Shop 1 (string)\n"},
      {{"prefs", "set", "Code", "007", "--string"}, "Code = 007 (string)\n"},
      {{"prefs", "set", "Big", "3", "--float"}, "Big = 3 (float)\n"},
      {{"prefs", "set", "Tutorial", "-2147483648", "--int"}, "Tutorial = -2147483648 (int)\n"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.printed);
  }
  auto store = Store();
  EXPECT_EQ(store.GetFloat("PlayerCash"), 500.0f);
  // The cash changed through its ledger: the change is kept with it.
  std::vector<game::LedgerEntry> kept;
  std::string error;
  ASSERT_TRUE(game::ReadKeptLedger(store, kept, error)) << error;
  // Several keys were set, two of them new floats, but a single entry is kept: the ledger follows
  // the cash and not every number.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].reason, game::CashReason::SetByHand);
  // The amount is the change and not the new value: 500 minus the 10 stored at the start is 490,
  // and the balance is the 500 that results.
  EXPECT_EQ(kept[0].amount, game::Money::WholeDollars(490));
  EXPECT_EQ(kept[0].balance, game::Money::WholeDollars(500));
  EXPECT_EQ(store.GetString("Code"), "007");
  EXPECT_EQ(store.GetInt("Tutorial"), std::numeric_limits<int32_t>::min());
}

TEST_F(PrefsCommandTest, ShowListsEveryKeyAndGetPrintsOneValue) {
  {
    auto store = Store();
    store.SetFloat("PlayerCash", 12.5f);
    store.SetInt("Tutorial", 1);
    store.SetString("PurchasedCards", "{\"cards\":[]}");
  }
  auto show = Run({"prefs", "show"});
  EXPECT_EQ(show.code, 0);
  // Rows come sorted by key. The key column is as wide as the longest key plus two spaces, here 14
  // + 2 = 16, so the widths in this text change if a longer key is added above.
  EXPECT_EQ(show.out,
            "PlayerCash      float   12.5\n"
            "PurchasedCards  string  {\"cards\":[]}\n"
            "Tutorial        int     1\n");
  auto get = Run({"prefs", "get", "PurchasedCards"});
  EXPECT_EQ(get.code, 0);
  // The value is printed bare, without its key or kind, so a script can use it directly.
  EXPECT_EQ(get.out, "{\"cards\":[]}\n");
  auto missing = Run({"prefs", "get", "Nope"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "packs-pictures: the store has no key \"Nope\"\n");
}

TEST_F(PrefsCommandTest, ResetRemovesEveryKey) {
  {
    auto store = Store();
    store.SetInt("a", 1);
    store.SetInt("b", 2);
  }
  auto r = Run({"prefs", "reset"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Removed 2 keys"), std::string::npos);
  EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(PrefsCommandTest, MisuseGetsOneSentenceExitTwoAndChangesNothing) {
  {
    auto store = Store();
    store.SetFloat("PlayerCash", 10.0f);
    store.SetInt("Tutorial", 1);
  }
  struct Case {
    std::vector<std::string> args;
    std::string error;  // a part of the sentence; empty: the parser's own
  };
  // The kind already stored limits what set accepts without a flag: "1.5" is refused for Tutorial
  // because that key holds an int. 2147483648 is one more than the largest 32-bit int, and 1e99 is
  // far beyond the largest float, about 3.4e38.
  const Case cases[] = {
      {{"prefs"}, ""},
      {{"prefs", "get"}, ""},
      {{"prefs", "set", "PlayerCash"}, ""},
      {{"prefs", "set", "k", "1", "--int", "--float"}, ""},
      {{"prefs", "frobnicate"}, ""},
      {{"prefs", "set", "PlayerCash", "lots"},
       "\"lots\" is not a finite number (\"PlayerCash\" holds a float"},
      {{"prefs", "set", "Tutorial", "1.5"}, "\"1.5\" is not a whole number"},
      {{"prefs", "set", "Tutorial", "2147483648"}, "\"2147483648\" is not a whole number"},
      {{"prefs", "set", "k", "abc", "--int"}, "\"abc\" is not a whole number"},
      {{"prefs", "set", "k", "1e99", "--float"}, "is not a finite number"},
      {{"prefs", "set", "k", "nan", "--float"}, "is not a finite number"},
      {{"prefs", "set", "", "1"}, "the key must not be empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(r.err.empty());
    if (!c.error.empty()) {
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
      // One newline means one sentence. Errors from the parser are left out of this check because
      // their wording and length belong to the CLI library.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line";
    }
  }
  auto store = Store();
  EXPECT_EQ(store.GetFloat("PlayerCash"), 10.0f);
  EXPECT_EQ(store.GetInt("Tutorial"), 1);
  // Two keys, as at the start: the refused writes to "k" and to the empty key left nothing behind.
  EXPECT_EQ(store.Keys().size(), 2u);
}

TEST_F(PrefsCommandTest, AStoreThatCannotBeWrittenCanBeLookedAtAndIsNeverChanged) {
  {
    auto store = Store();
    store.SetFloat("PlayerCash", 257.23f);
  }
  // The store above is closed by now, so the command meets a finished file in a folder where
  // nothing can be created. Where permissions can't be taken away the test is skipped, as it would
  // prove nothing.
  if (!engine::testing::MakeReadOnly(folder_)) GTEST_SKIP() << "this process cannot make a read-only folder";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string printed;  // a part of what it prints on stdout or stderr
  };
  const Case cases[] = {
      {{"prefs", "show"}, 0, "PlayerCash  float   257.23\n"},
      {{"prefs", "get", "PlayerCash"}, 0, "257.23\n"},
      {{"prefs", "set", "PlayerCash", "1"},
       1,
       "cannot be changed: the folder " + folder_.string() + " cannot be written"},
      {{"prefs", "reset"}, 1, "cannot be changed: the folder "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    auto r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE((r.out + r.err).find(c.printed), std::string::npos) << r.out << r.err;
    // A command that succeeds writes nothing to stderr, even though the store is read-only, and
    // one that fails writes exactly one line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.code == 0 ? 0 : 1);
  }
  // Write access has to return before the store is opened normally below, and before TearDown
  // removes the folder.
  engine::testing::MakeWritable(folder_);
  EXPECT_EQ(Store().GetFloat("PlayerCash"), 257.23f);
  EXPECT_TRUE(engine::Files::ListFiles(folder_, "prefs.sqlite.*").empty());  // nothing moved aside
}

TEST_F(PrefsCommandTest, APathThatIsAFolderIsSaidToBeOne) {
  // A folder at the store's path must be reported as such, rather than taken for a missing store,
  // which show answers with code 0.
  fs::create_directories(folder_ / "prefs.sqlite");
  auto r = Run({"prefs", "show"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "packs-pictures: " + (folder_ / "prefs.sqlite").string() + " is a folder, not a store\n");
}

}  // namespace
}  // namespace app
