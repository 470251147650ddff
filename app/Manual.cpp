/*
 * Builds the roff source of the manual page as one string. ManualPage has DescribeCommandLine fill
 * a CLI::App that never parses anything, then walks it, so the flags and commands come from the
 * description itself while the prose sections are fixed text. Commands recurses through the
 * subcommands and has Usage, Options and AlsoTakes write the parts of each entry. Text read from
 * the command line goes through Roff on its way in; the fixed text is already escaped by hand, so
 * it must not go through Roff again.
 */
#include "app/Manual.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/Version.h"
#include "app/scenario/Runner.h"

namespace app {
namespace {

// Text as roff reads it: backslashes and dashes escaped, no line starting a request.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // \& prints nothing but takes the first column, so ".scn files" is printed and not read as a
  // request. It goes in after the loop, which would have escaped its backslash.
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

std::string OptionName(const CLI::Option& option) {
  std::string name = Roff(option.get_name(false, true));
  // The step of 3 clears the new ", " and one character of the next name, so the same comma is not
  // found again.
  for (size_t at = 0; (at = name.find(',', at)) != std::string::npos; at += 3) name.replace(at, 1, ", ");
  std::string type = option.get_type_name();
  // An option that can stand without a value has a minimum of 0; its type is left out, as a plain
  // flag takes none.
  bool isFlag = option.get_expected_min() == 0;
  if (!type.empty() && !isFlag)
    name = fmt::format("\\fB{}\\fR \\fI{}\\fR", name, Roff(type));
  else
    name = fmt::format("\\fB{}\\fR", name);
  return name;
}

// Positionals are skipped because Commands lists them itself, ahead of this call. The program has
// no parent, so its own --help stays in.
void Options(std::string& out, const CLI::App& command) {
  for (const CLI::Option* option : command.get_options()) {
    // Every command takes --help; the page says so once, among the program's options.
    if (option->get_positional() || (command.get_parent() && option == command.get_help_ptr())) continue;
    out += fmt::format(".TP\n{}\n{}\n", OptionName(*option), Roff(option->get_description()));
  }
}

// Each part sits on its own source line and roff fills them into one: for `prefs set` the bold
// path, then KEY, VALUE and [OPTIONS]. An argument that accepts several values gets "..." after
// it.
std::string Usage(const std::string& path, const CLI::App& command) {
  std::string usage = fmt::format(".B {}\n", Roff(path));
  for (const CLI::Option* option : command.get_options())
    if (option->get_positional())
      usage += fmt::format("\\fI{}\\fR{}\n", Roff(option->get_name(true)),
                           option->get_items_expected_max() > 1 ? "..." : "");
  usage += "[\\fIOPTIONS\\fR]\n";
  return usage;
}

// The program's flags a command honours, as its --help's footer lists them.
void AlsoTakes(std::string& out, const CLI::App& command) {
  std::vector<std::string> flags;
  std::string footer = command.get_footer();
  // The match begins at the newline, so the two dashes are 3 characters on: a match at 10 puts the
  // name at 13, and it runs to the next space. A flag on the footer's very first line has no
  // newline before it and is not listed.
  for (size_t at = 0; (at = footer.find("\n  --", at)) != std::string::npos; ++at) {
    size_t start = at + 3, end = footer.find(' ', start);
    flags.push_back("\\fB" + Roff(footer.substr(start, end - start)) + "\\fR");
  }
  if (!flags.empty())
    out += fmt::format(".PP\nAlso takes {}, before or after the command.\n", fmt::join(flags, ", "));
}

// Each command that runs on its own: how it is called, what it does, what it takes.
void Commands(std::string& out, const std::string& path, const CLI::App& command) {
  // The empty filter asks CLI11 for all subcommands; called with no argument it would give only
  // the parsed ones, and here that is none.
  for (const CLI::App* sub : command.get_subcommands({})) {
    std::string subPath = path + " " + sub->get_name();
    // A command with subcommands, such as prefs, gets a heading, its description and its options
    // but no usage line; its children follow under the longer path.
    if (!sub->get_subcommands({}).empty()) {
      out += fmt::format(".SS \"{}\"\n{}\n", Roff(subPath), Roff(sub->get_description()));
      Options(out, *sub);
      Commands(out, subPath, *sub);
      continue;
    }
    out += fmt::format(".SS \"{}\"\n{}.PP\n{}\n", Roff(subPath), Usage(subPath, *sub),
                       Roff(sub->get_description()));
    for (const CLI::Option* option : sub->get_options())
      if (option->get_positional())
        out += fmt::format(".TP\n\\fI{}\\fR\n{}\n", Roff(option->get_name(true)),
                           Roff(option->get_description()));
    Options(out, *sub);
    AlsoTakes(out, *sub);
  }
}

}  // namespace

std::string ManualPage() {
  CLI::App cli{kProgramSummary, "packs-pictures"};
  PlayOptions play;
  FlagTexts texts;
  DescribeCommandLine(cli, play, texts);

  std::string out;
  // The third field, the date, is empty, so the page changes with the version line and not with
  // the day it is built.
  out += fmt::format(".TH PACKS\\-PICTURES 6 \"\" \"{}\" \"Games\"\n", Roff(VersionLine()));
  out += ".SH NAME\npacks\\-pictures \\- a trading\\-card shop and a movie studio\n";
  out +=
      ".SH SYNOPSIS\n.B packs\\-pictures\n[\\fIOPTIONS\\fR]\n.br\n.B packs\\-pictures\n\\fICOMMAND\\fR "
      "[\\fIOPTIONS\\fR]\n";
  out +=
      ".SH DESCRIPTION\n"
      "Packs & Pictures is a single\\-player 3D game with two modes. In the trading\\-card shop, seen in "
      "first "
      "person, you order stock, stock the shelves, set prices, serve customers at the counter, open packs "
      "and "
      "sell single cards. In the movie studio, seen from above, laborers put up the buildings, you hire a "
      "writer, a director, an actor and a production team, pose the cast, record the movie camera and watch "
      "the movie. Cash is shared by both modes and kept between runs.\n"
      ".PP\nWithout a command the game opens its window on the splash screen and the menu.\n";
  out += ".SH OPTIONS\n";
  Options(out, cli);
  out += ".SH COMMANDS\n";
  // The path goes in unescaped, because Commands applies Roff when it prints it; escaping it here
  // would double the backslashes.
  Commands(out, "packs-pictures", cli);
  // The language of `run`, as its --help gives it.
  out += ".SH \"SCENARIO SCRIPTS\"\n.nf\n";
  const std::string help = scenario::ScriptHelp();
  // Line breaks are kept between .nf and .fi, and each line goes through Roff alone so that a
  // leading dot is guarded on every one. Help that is empty or only newlines gives npos, which
  // ends the loop before it starts.
  for (size_t start = help.find_first_not_of('\n'); start < help.size();) {
    size_t end = help.find('\n', start);
    if (end == std::string::npos) end = help.size();
    const std::string line = help.substr(start, end - start);
    out += line.empty() ? ".sp\n" : Roff(line) + "\n";
    start = end + 1;
  }
  out += ".fi\n";
  out +=
      ".SH FILES\n"
      ".TP\n\\fI$XDG_DATA_HOME/packs\\-pictures\\fR (by default \\fI~/.local/share/packs\\-pictures\\fR)\n"
      "The player's data folder, or the one given with \\fB\\-\\-data\\-dir\\fR: \\fIprefs.sqlite\\fR (cash, "
      "progress and the card collection), \\fIlogs/game.log\\fR, \\fIanalytics.jsonl\\fR (usage events, kept "
      "on this machine) and \\fIRecordings/Movie_N.mp4\\fR (the studio's movies). Removing the package "
      "leaves "
      "it untouched.\n"
      ".SH \"EXIT STATUS\"\n"
      ".TP\n0\nDone: played, listed, stored, every scenario passed.\n"
      ".TP\n1\nA check or run failed: a scenario failed, the bot gave up early, a key is not in the store, a "
      "file cannot be written, a window cannot open.\n"
      ".TP\n2\nBad usage or input: a flag, a number or a command the program does not know; one sentence on "
      "standard error.\n"
      ".SH EXAMPLES\n"
      ".TP\n\\fBpacks\\-pictures \\-\\-scene \"Shop Gameplay\"\\fR\nStart in the card shop.\n"
      ".TP\n\\fBpacks\\-pictures prefs show\\fR\nList the stored progress.\n"
      ".TP\n\\fBpacks\\-pictures autoplay studio \\-\\-cycles 2 \\-\\-headless\\fR\nLet the bot make two "
      "movies "
      "without a window.\n";
  return out;
}

}  // namespace app
