#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// The keys the engine reports. Keyboard keys are named by what is printed on them (the layout's
/// meaning), so `R` is the key labelled R on any layout; a game controller's d-pad reports as the
/// arrow keys.
enum class Key {
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  S,
  W,
  R,
  Escape,
  Space,
  Enter,
  Backspace,
  Tab,
  P,
  /// A game controller's face buttons: A (bottom) confirms, B (right) goes back; its start button.
  GamepadA,
  GamepadB,
  GamepadStart,
};

/// The number of keys in `Key`, for tables indexed by key.
inline constexpr int kKeyCount = static_cast<int>(Key::GamepadStart) + 1;

/// The key's name as the console writes it ("Left", "R", "Escape").
std::string_view KeyName(Key key);
/// The key with this name, ignoring case; nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace platform
