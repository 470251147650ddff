#pragma once
// A scenario script: one command a line, '#' starts a comment, words in
// double quotes where they hold spaces. Read here into lines of words; the
// runner gives the words their meaning.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::scenario {

struct Command {
  int line = 0;
  std::string text;                            // the line as written, without its comment
  std::string name;                            // "expect", "wait", ...
  std::vector<std::string> words;              // the words after the name, options taken out
  std::map<std::string, std::string> options;  // "--hold" -> "0.5", "--float" -> ""
  // The option's value when it was given.
  std::optional<std::string> Option(const std::string& option) const;
  bool Has(const std::string& option) const { return options.count(option) > 0; }
};

struct Script {
  std::filesystem::path file;
  std::vector<Command> commands;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Splits one line into words. A quoted word may hold spaces, '#' and \" or
// \\; a '#' outside quotes ends the line. False (with the reason) for a
// quote left open.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted,
                std::string& error);

// Reads a whole script. Options are words that start with "--" (outside
// quotes); those named in `valued` take the next word as their value.
std::optional<Script> ParseScript(std::string_view text, const std::filesystem::path& file,
                                  ScriptError& error);
std::optional<Script> ReadScript(const std::filesystem::path& file, ScriptError& error);

// Numbers as a script writes them: no spaces, no trailing letters.
std::optional<double> ParseNumber(std::string_view text);
std::optional<long long> ParseWhole(std::string_view text);

}  // namespace app::scenario
