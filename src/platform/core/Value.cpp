#include "platform/core/Value.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::vector<float>> ParseFloats(std::string_view text, std::size_t count) {
  text = Trim(text);
  if (!text.empty() && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  std::vector<float> values;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(", ", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = Trim(text.substr(start, end - start));
    if (!piece.empty()) {
      auto value = ParseFloat(piece);
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    start = end + 1;
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

}  // namespace

ValueKind KindOf(const Value& value) { return static_cast<ValueKind>(value.index()); }

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool:
      return "true or false";
    case ValueKind::Int:
      return "a whole number";
    case ValueKind::Float:
      return "a number";
    case ValueKind::Text:
      return "text";
    case ValueKind::Vector2:
      return "(x, y)";
    case ValueKind::Vector3:
      return "(x, y, z)";
    case ValueKind::Object:
      return "an object path";
  }
  return "a value";
}

std::string FormatFloat(float value) {
  if (value == 0) return "0";  // no "-0"
  return fmt::format("{}", value);
}

std::string FormatValue(const Value& value) {
  struct Visitor {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return FormatFloat(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const glm::vec2& v) const {
      return fmt::format("({}, {})", FormatFloat(v.x), FormatFloat(v.y));
    }
    std::string operator()(const glm::vec3& v) const {
      return fmt::format("({}, {}, {})", FormatFloat(v.x), FormatFloat(v.y), FormatFloat(v.z));
    }
    std::string operator()(GameObject* v) const { return v == nullptr ? "none" : v->Path(); }
  };
  return std::visit(Visitor{}, value);
}

std::optional<Value> ParseValue(ValueKind kind, std::string_view text) {
  switch (kind) {
    case ValueKind::Bool: {
      text = Trim(text);
      if (text == "true" || text == "1") return Value(true);
      if (text == "false" || text == "0") return Value(false);
      return std::nullopt;
    }
    case ValueKind::Int: {
      text = Trim(text);
      if (!text.empty() && text.front() == '+') text.remove_prefix(1);
      std::int32_t value = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
      return Value(value);
    }
    case ValueKind::Float: {
      auto value = ParseFloat(text);
      if (!value) return std::nullopt;
      return Value(*value);
    }
    case ValueKind::Text:
      return Value(std::string(text));
    case ValueKind::Vector2: {
      auto values = ParseFloats(text, 2);
      if (!values) return std::nullopt;
      return Value(glm::vec2((*values)[0], (*values)[1]));
    }
    case ValueKind::Vector3: {
      auto values = ParseFloats(text, 3);
      if (!values) return std::nullopt;
      return Value(glm::vec3((*values)[0], (*values)[1], (*values)[2]));
    }
    case ValueKind::Object:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace platform
