/*
 * Turns the text of a scenario into commands, each with a name, plain words and options, and keeps
 * the line number for error reports. ReadScript loads the file and hands its text to ParseScript,
 * which cuts it into lines, has SplitWords break up each one, then sorts the words into options
 * and plain words. What the words mean is not checked here. The first bad line ends the read: the
 * caller gets nullopt with the reason in ScriptError, not a partial script.
 */
#include "app/scenario/Script.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "app/CommandNumbers.h"

namespace app::scenario {

namespace {

// Options that take the next word as their value.
const std::set<std::string>& ValuedOptions() {
  // An option missing from this set parses as a bare flag, and the word after it lands among the
  // command's plain words.
  static const std::set<std::string> valued = {"--hold",  "--for",      "--within",    "--count",
                                               "--field", "--distance", "--tolerance", "--yaw",
                                               "--pitch", "--trigger",  "--glob",      "--matches"};
  return valued;
}

std::string Trim(std::string_view s) {
  // '\r' counts as blank because the file is read in binary and lines are cut at '\n' alone.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

bool IsOperator(const std::string& word) {
  return word == "+" || word == "-" || word == "*" || word == "/";
}

// The length of "#N" right after a closing quote at `at` ("Laborer"#3), or 0.
size_t IndexAfterQuote(std::string_view line, size_t at) {
  // The length includes the '#': #3 gives 2, #12 gives 3. A '#' with no digit after it gives 0 and
  // is left to start a comment.
  if (at >= line.size() || line[at] != '#') return 0;
  size_t end = at + 1;
  while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
  return end > at + 1 ? end - at : 0;
}

// The line up to a '#' outside quotes.
std::string_view WithoutComment(std::string_view line) {
  bool inQuote = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // Steps over the escaped character, so \" does not close the quote early.
    if (inQuote && line[i] == '\\') {
      ++i;
      continue;
    }
    if (line[i] == '"') {
      inQuote = !inQuote;
      // For "Laborer"#3 this moves i onto the 3, and the loop's own step then passes it.
      if (!inQuote) i += IndexAfterQuote(line, i + 1);
      continue;
    }
    if (!inQuote && line[i] == '#') return line.substr(0, i);
  }
  return line;
}

}  // namespace

std::optional<std::string> Command::Option(const std::string& option) const {
  // A bare flag is stored with an empty value, so nullopt means the option was not given at all.
  auto it = options.find(option);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

bool SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted,
                std::string& error) {
  words.clear();
  quoted.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only where a word would start. A '#' inside a bare word, as in Candidate#1, is kept
    // by the loop further down.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i];
        if (d == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
          continue;
        }
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        word += d;
        ++i;
      }
      if (!closed) {
        error = "a quote is opened and never closed";
        return false;
      }
      // "Laborer"#3: the index among same-named siblings, not a comment.
      if (size_t digits = IndexAfterQuote(line, i)) {
        word.append(line.substr(i, digits));
        i += digits;
      }
      words.push_back(std::move(word));
      quoted.push_back(true);
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      if (line[i] == '"') {
        // A quoted part of a state key (ui."HUD/Cash".text) stays in the word as
        // written, quotes and escapes too, for the key to read.
        if (word.empty() || word.back() != '.') {
          error = "a quote must start a word of its own, or a part of a key after a dot";
          return false;
        }
        // The quotes are kept, so the copy below runs from the opening quote through the closing
        // one. An escaped character is skipped as a pair and cannot end the part.
        const size_t open = i++;
        while (i < line.size() && line[i] != '"') i += line[i] == '\\' && i + 1 < line.size() ? 2 : 1;
        if (i >= line.size()) {
          error = "a quote is opened and never closed";
          return false;
        }
        word.append(line.substr(open, ++i - open));
        continue;
      }
      word += line[i++];
    }
    words.push_back(std::move(word));
    quoted.push_back(false);
  }
  return true;
}

std::optional<Script> ParseScript(std::string_view text, const std::filesystem::path& file,
                                  ScriptError& error) {
  Script script;
  script.file = file;
  // Editors on some systems start a UTF-8 file with a byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int lineNumber = 0;
  size_t start = 0;
  // An empty text still passes once, as one blank line, and gives a script without commands rather
  // than an error.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string problem;
    if (!SplitWords(line, words, quoted, problem)) {
      error = {lineNumber, problem};
      return std::nullopt;
    }
    if (words.empty()) continue;
    Command command;
    command.line = lineNumber;
    command.name = words[0];
    command.text = Trim(WithoutComment(line));
    for (size_t w = 1; w < words.size(); ++w) {
      const std::string& word = words[w];
      // A quoted "--x" stays a plain word, and so do a lone "--" and a negative number such as -5.
      if (!quoted[w] && word.size() > 2 && word.rfind("--", 0) == 0) {
        if (ValuedOptions().count(word)) {
          if (w + 1 >= words.size()) {
            error = {lineNumber, fmt::format("{} needs a value", word)};
            return std::nullopt;
          }
          // The next word is taken whatever it looks like, and an option given twice keeps its
          // last value.
          command.options[word] = words[++w];
          // A captured value with its sum: --within $t + 5.
          const bool captured = !quoted[w] && words[w].size() > 1 && words[w][0] == '$';
          // Joins the sum into one string, "$t + 5", for later evaluation. A plain number is not
          // extended: in --for 2 + 3 the option gets 2, while + and 3 become words.
          while (captured && w + 2 < words.size() && !quoted[w + 1] && IsOperator(words[w + 1]) &&
                 words[w + 2].rfind("--", 0) != 0) {
            command.options[word] += " " + words[w + 1] + " " + words[w + 2];
            w += 2;
          }
        } else {
          command.options[word] = "";
        }
        continue;
      }
      command.words.push_back(word);
    }
    script.commands.push_back(std::move(command));
    if (end == text.size()) break;
  }
  return script;
}

std::optional<Script> ReadScript(const std::filesystem::path& file, ScriptError& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = {0, std::filesystem::exists(file, ec) ? "is not a file" : "there is no such file"};
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = {0, "the file cannot be read"};
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseScript(buffer.str(), file, error);
}

std::optional<double> ParseNumber(std::string_view text) {
  return StrictNumber(text);
}

std::optional<long long> ParseWhole(std::string_view text) {
  return StrictWhole(text);
}

}  // namespace app::scenario
