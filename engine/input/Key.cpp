/*
 * Maps keys to their names and back through one table indexed by the value of Key, built on first
 * use.
 */
#include "engine/input/Key.h"

#include <array>
#include <string>

namespace engine {

namespace {
const std::array<std::string, kKeyCount>& Names() {
  static const std::array<std::string, kKeyCount> names = [] {
    std::array<std::string, kKeyCount> n;
    n[0] = "None";
    // Relies on the letters being consecutive in Key; the digits and function keys below need the
    // same.
    for (int i = 0; i < 26; ++i) n[static_cast<int>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) n[static_cast<int>(Key::Alpha0) + i] = "Alpha" + std::to_string(i);
    const char* named[] = {"Escape",      "Space",        "Return",    "Tab",
                           "Backspace",   "Delete",       "UpArrow",   "DownArrow",
                           "LeftArrow",   "RightArrow",   "LeftShift", "RightShift",
                           "LeftControl", "RightControl", "LeftAlt",   "RightAlt"};
    // Filled by counting up from Escape, so this list must follow the enumerator order exactly.
    int k = static_cast<int>(Key::Escape);
    for (const char* name : named) n[k++] = name;
    for (int i = 0; i < 12; ++i) n[static_cast<int>(Key::F1) + i] = "F" + std::to_string(i + 1);
    n[static_cast<int>(Key::Period)] = "Period";
    return n;
  }();
  return names;
}
}  // namespace

// The view points into the static table, so it stays valid after the call.
std::string_view KeyName(Key key) {
  int k = static_cast<int>(key);
  if (k < 0 || k >= kKeyCount) return "None";
  return Names()[k];
}

// Linear search for an exact, case-sensitive match.
std::optional<Key> KeyFromName(std::string_view name) {
  const auto& names = Names();
  for (int k = 0; k < kKeyCount; ++k)
    if (names[k] == name) return static_cast<Key>(k);
  return std::nullopt;
}

}  // namespace engine
