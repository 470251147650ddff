#pragma once
// packs-pictures prefs show | get KEY | set KEY VALUE [--int|--float|--string] | reset
// Looks at and changes the stored progress in the data folder.
#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

namespace app {

struct PrefsRequest {
  CLI::App* command = nullptr;
  CLI::App *show = nullptr, *get = nullptr, *set = nullptr, *reset = nullptr;
  std::string key, value;
  bool asInt = false, asFloat = false, asString = false;
};

// Adds "prefs" and its four actions to the command line.
void AddPrefsCommand(CLI::App& cli, PrefsRequest& request);
// Whether "prefs" was given.
bool PrefsChosen(const PrefsRequest& request);
// Runs the chosen action on the store of the current data folder; the exit
// code: 0 done, 1 the key is not there or the store cannot be used, 2 misuse.
int RunPrefsCommand(const PrefsRequest& request, std::ostream& out, std::ostream& err);

}  // namespace app
