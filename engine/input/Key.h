#pragma once
// Key codes of our own, so that game code never sees a backend's codes.
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Escape,
  Space,
  Return,
  Tab,
  Backspace,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Period,  // the main row's full stop
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "E", "Escape", "UpArrow", "Alpha1", ... ("None" for None).
std::string_view KeyName(Key key);
// The key of a name as KeyName writes it; nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
