/*
 * Looks keys up by name and names by key in one table, so the two directions agree.
 */
#include "platform/input/Key.h"

#include "platform/core/EnumNames.h"

namespace platform {
namespace {

// A key added to the end of `Key` must also move `kKeyCount`, which sets this table's size, and
// needs a row here.
constexpr EnumNames<Key, kKeyCount> kNames{{
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::A, "A"},
    {Key::D, "D"},
    {Key::S, "S"},
    {Key::W, "W"},
    {Key::R, "R"},
    {Key::Escape, "Escape"},
    {Key::Space, "Space"},
    {Key::Enter, "Enter"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::P, "P"},
    {Key::GamepadA, "GamepadA"},
    {Key::GamepadB, "GamepadB"},
    {Key::GamepadStart, "GamepadStart"},
}};

}  // namespace

std::string_view KeyName(Key key) { return kNames.Name(key); }

std::optional<Key> KeyFromName(std::string_view name) { return kNames.FindIgnoringCase(name); }

}  // namespace platform
