#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class GameObject;

/// The kinds of value a tuning field or an operation argument can hold.
enum class ValueKind { Bool, Int, Float, Text, Vector2, Vector3, Object };

/// A field's value as the registry hands it out. An object reference is held only for the call.
using Value = std::variant<bool, std::int32_t, float, std::string, glm::vec2, glm::vec3, GameObject*>;

ValueKind KindOf(const Value& value);
const char* KindName(ValueKind kind);

/// Plain text: decimals as the shortest digits that read back exactly, written out without an
/// exponent however large or small (`0.000001`, `100000000000000000000`), `true`/`false`,
/// `(x, y, z)`, text as it is (the empty text as `""`), an object as its path (or `none`).
std::string FormatValue(const Value& value);
std::string FormatFloat(float value);

/// Reads text written the way `FormatValue` writes it ("1,2,3" and "(1 2 3)" also work for
/// vectors), with the number rules of `ParseNumber` (no NaN, no infinity, nothing out of range).
/// Objects are not parsed here: the caller looks up paths. On bad text, nothing, and `error` (when
/// given) says what is wrong, naming `what` was read.
std::optional<Value> ParseValue(ValueKind kind, std::string_view text, std::string_view what = "the value",
                                std::string* error = nullptr);

}  // namespace platform
