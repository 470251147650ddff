/*
 * Lists, prints, sets and removes the keys of the player's store from the command line.
 * AddPrefsCommand ties the flags and subcommands to a PrefsRequest, and after parsing
 * RunPrefsCommand asks the subcommand pointers in that same request which action was given. It
 * settles whether the store exists, can be read and can be changed before it hands over to Show,
 * Get or Set. Results go to out; a refusal goes through Fail, which writes one sentence to err and
 * hands back the exit code.
 */
#include "app/PrefsCommand.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>

#include "app/CommandNumbers.h"
#include "engine/services/Files.h"
#include "engine/services/KeyValueStore.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"

namespace app {

namespace {

constexpr const char* kProgram = "packs-pictures";

int Fail(std::ostream& err, int code, const std::string& message) {
  err << kProgram << ": " << message << "\n";
  return code;
}

// Text comes back as it is, without quotes. Numbers take fmt's shortest form that reads back the
// same, so 0.1 prints as 0.1.
std::string ValueText(const engine::StoreEntry& entry) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else
          return fmt::format("{}", v);
      },
      entry.value);
}

std::optional<int32_t> ParseInt(const std::string& text) {
  auto v = StrictWhole(text);
  // Checked before the cast, which could not hold the value: 2147483647 passes and 2147483648
  // gives nothing.
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*v);
}

// Within a float's range too, so every reader of the key gets a finite number;
// kept as the double that was typed, so that 200000.13 reads back as 200000.13.
std::optional<double> ParseFloat(const std::string& text) {
  auto v = StrictNumber(text);
  // The largest float is about 3.4e38, so 1e39 is refused although a double could hold it. The
  // test ignores the sign; the value returned keeps it.
  if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
  return *v;
}

int Show(engine::KeyValueStore& store, std::ostream& out) {
  auto entries = store.Entries();
  if (entries.empty()) {
    out << "The store at " << store.file().string() << " is empty.\n";
    return 0;
  }
  // The longest key sets the column width, so the kinds line up below each other.
  size_t width = 0;
  for (auto& e : entries) width = std::max(width, e.key.size());
  for (auto& e : entries)
    out << fmt::format("{:<{}}  {:<6}  {}\n", e.key, width, engine::StoreKindName(e.kind()), ValueText(e));
  return 0;
}

// Prints the bare value, without key or kind, so that a shell script can take it as it is.
int Get(engine::KeyValueStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
  for (auto& e : store.Entries())
    if (e.key == key) {
      out << ValueText(e) << "\n";
      return 0;
    }
  return Fail(err, 1, fmt::format("the store has no key \"{}\"", key));
}

int Set(engine::KeyValueStore& store, const PrefsRequest& r, std::ostream& out, std::ostream& err) {
  if (r.key.empty()) return Fail(err, 2, "the key must not be empty");
  std::optional<engine::StoreKind> kind;
  // The three flags exclude each other in AddPrefsCommand, so at most one of these lines applies
  // and their order does not matter.
  if (r.asInt) kind = engine::StoreKind::Int;
  if (r.asFloat) kind = engine::StoreKind::Float;
  if (r.asString) kind = engine::StoreKind::String;
  // Taken before the stored kind is looked up, because the hint below must tell a kind the player
  // named from one the key already had.
  const bool chosen = kind.has_value();
  // Without a flag a key keeps the kind it has; a new key takes the first kind the value reads as.
  if (!kind) kind = store.KindOf(r.key);
  // Concerns new keys only. Without this check 1e39, a number outside the float range, would fail
  // both number tests below and quietly be stored as text.
  if (!kind && StrictNumber(r.value) && !ParseFloat(r.value))
    return Fail(err, 2,
                fmt::format("\"{}\" is not a finite number (add --string to store text instead)", r.value));
  // Integer is tried first because a whole number also reads as a float: 12 becomes an integer,
  // 12.5 a float, 3000000000 a float because it is too big for 32 bits, and abc text.
  if (!kind)
    kind = ParseInt(r.value)     ? engine::StoreKind::Int
           : ParseFloat(r.value) ? engine::StoreKind::Float
                                 : engine::StoreKind::String;
  // Without a flag, a value can only fail below when the kind came from the stored key, since a
  // kind picked from the value has already parsed. That is why the hint can say what the key
  // holds.
  const std::string hint = chosen
                               ? ""
                               : fmt::format(" (\"{}\" holds {}; add --string to store text instead)", r.key,
                                             *kind == engine::StoreKind::Int ? "an integer" : "a float");
  switch (*kind) {
    case engine::StoreKind::Int: {
      auto v = ParseInt(r.value);
      if (!v)
        return Fail(
            err, 2,
            fmt::format("\"{}\" is not a whole number from -2147483648 to 2147483647{}", r.value, hint));
      store.SetInt(r.key, *v);
      break;
    }
    case engine::StoreKind::Float: {
      auto v = ParseFloat(r.value);
      if (!v) return Fail(err, 2, fmt::format("\"{}\" is not a finite number{}", r.value, hint));
      // The cash changes through its ledger, so that it stays the sum of its changes.
      if (r.key == game::PlayerPrefManager::CashKey)
        game::CashLedger::SetIn(store, game::Money::FromDollars(*v), game::CashReason::SetByHand);
      else
        store.SetDouble(r.key, *v);
      break;
    }
    case engine::StoreKind::String:
      store.SetString(r.key, r.value);
      break;
  }
  // RunPrefsCommand lets only a persistent store get this far, so a store that is no longer
  // persistent here lost that state during the write above.
  if (!store.isPersistent())
    return Fail(err, 1, fmt::format("\"{}\" was not saved: {}", r.key, store.saveProblem()));
  // Read back, so that what is printed is what the store now holds.
  for (auto& e : store.Entries())
    if (e.key == r.key) {
      out << fmt::format("{} = {} ({})\n", e.key, ValueText(e), engine::StoreKindName(e.kind()));
      return 0;
    }
  return Fail(err, 1, fmt::format("\"{}\" could not be written to the store", r.key));
}

}  // namespace

// The options write straight into r, so it must stay at the same address until parsing is done.
// KEY of get and of set share r.key, which works because one run takes exactly one action.
void AddPrefsCommand(CLI::App& cli, PrefsRequest& r) {
  r.command = cli.add_subcommand("prefs", "Look at or change the stored progress");
  r.command->require_subcommand(1);
  r.command->fallthrough();
  r.show = r.command->add_subcommand("show", "List every stored key with its kind and value");
  r.get = r.command->add_subcommand("get", "Print the value of one key");
  r.get->add_option("KEY", r.key, "The key")->required();
  r.set = r.command->add_subcommand("set", "Store a value under a key");
  r.set->add_option("KEY", r.key, "The key")->required();
  r.set->add_option("VALUE", r.value, "The value")->required();
  auto* asInt = r.set->add_flag("--int", r.asInt, "Store the value as an integer");
  auto* asFloat = r.set->add_flag("--float", r.asFloat, "Store the value as a float");
  auto* asString = r.set->add_flag("--string", r.asString, "Store the value as text");
  // An exclusion in CLI11 holds both ways, so these three cover every pair of the three flags.
  asInt->excludes(asFloat)->excludes(asString);
  asFloat->excludes(asString);
  r.reset = r.command->add_subcommand("reset", "Remove every stored key");
  // Flags an action does not know climb to prefs and from there to the program, which is why both
  // levels need fallthrough.
  for (CLI::App* action : {r.show, r.get, r.set, r.reset}) action->fallthrough();
}

bool PrefsChosen(const PrefsRequest& r) {
  return r.command && r.command->parsed();
}

int RunPrefsCommand(const PrefsRequest& r, std::ostream& out, std::ostream& err) {
  const auto file = engine::KeyValueStore::DefaultFile();
  std::error_code ec;
  // With an error_code this does not throw; a path that cannot be examined counts as no folder and
  // goes on to the checks below.
  if (std::filesystem::is_directory(file, ec))
    return Fail(err, 1, fmt::format("{} is a folder, not a store", file.string()));
  const bool exists = engine::Files::FileExists(file);
  // Looking must not leave a store behind where there was none.
  if (!exists && (r.show->parsed() || r.get->parsed() || r.reset->parsed())) {
    // Only get fails on a missing store, as the key it was asked for is not there. For show and
    // reset an absent store is simply an empty one. A set goes on and opens the store.
    if (r.get->parsed()) return Fail(err, 1, fmt::format("the store has no key \"{}\"", r.key));
    out << "There is no store yet at " << file.string() << ".\n";
    return 0;
  }
  engine::KeyValueStore store(file);
  // A store that can only be read can still be looked at.
  const bool readable = store.isPersistent() || store.isReadOnly();
  if (!readable)
    return Fail(err, 1, fmt::format("the store {} cannot be used: {}", file.string(), store.saveProblem()));
  if (r.show->parsed()) return Show(store, out);
  if (r.get->parsed()) return Get(store, r.key, out, err);
  // Only set and reset come this far, and both have to write; a read-only store was good enough
  // for show and get.
  if (!store.isPersistent())
    return Fail(err, 1,
                fmt::format("the store {} cannot be changed: {}", file.string(), store.saveProblem()));
  if (r.set->parsed()) return Set(store, r, out, err);
  if (r.reset->parsed()) {
    // Counted before the removal, since afterwards there would be nothing left to count.
    const size_t count = store.Keys().size();
    store.DeleteAll();
    if (!store.isPersistent())
      return Fail(err, 1, fmt::format("the store {} was not reset: {}", file.string(), store.saveProblem()));
    out << fmt::format("Removed {} {} from {}.\n", count, count == 1 ? "key" : "keys", file.string());
    return 0;
  }
  return Fail(err, 2, "choose one of show, get, set or reset");
}

}  // namespace app
