/*
 * Holds the process-wide table of component classes and the lookups by name on it. Entries are
 * added under a lock and not removed here, so references and pointers to them stay valid.
 */
#include "platform/core/ClassRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct RegistryState {
  std::mutex mutex;
  std::deque<ClassInfo> classes;  // a deque keeps references stable as classes are entered
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

}  // namespace

// Bounds are inclusive and a missing one always passes. With bounds 0 to 10, the vector (3, 12)
// fails because of its second component. NaN fails any bound that is set, and kinds without
// numbers pass.
bool FieldInfo::InRange(const Value& value) const {
  auto within = [this](double number) { return (!min || number >= *min) && (!max || number <= *max); };
  if (const auto* i = std::get_if<std::int32_t>(&value)) return within(*i);
  if (const auto* f = std::get_if<float>(&value)) return within(*f);
  if (const auto* v = std::get_if<glm::vec2>(&value)) return within(v->x) && within(v->y);
  if (const auto* v = std::get_if<glm::vec3>(&value)) return within(v->x) && within(v->y) && within(v->z);
  return true;
}

const OperationInfo* ClassInfo::FindOperation(std::string_view name) const {
  for (const OperationInfo& op : operations_) {
    if (op.name == name) return &op;
  }
  return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
  for (const FieldInfo& field : fields_) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// Names are compared exactly; if several classes share one, the first entered is found.
const ClassInfo* ClassRegistry::FindByName(std::string_view name) {
  RegistryState& state = State();
  std::lock_guard lock(state.mutex);
  for (const ClassInfo& info : state.classes) {
    if (info.Name() == name) return &info;
  }
  return nullptr;
}

std::string ClassRegistry::DisplayName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  // The demangler allocates its result with malloc, so it is released with free, which also
  // accepts the null of a failure.
  std::free(demangled);
  // Strip the namespaces (but not inside template arguments).
  std::size_t templateStart = name.find('<');
  // Searching backwards from the first '<' turns "platform::Slot<platform::Item>" into
  // "Slot<platform::Item>"; without a '<' the whole name is searched.
  std::size_t lastColon = name.rfind("::", templateStart);
  if (lastColon != std::string::npos) name = name.substr(lastColon + 2);
  return name;
}

ClassInfo& ClassRegistry::Insert(std::string name, std::type_index type) {
  RegistryState& state = State();
  std::lock_guard lock(state.mutex);
  // The size is read before the entry is added, so the first class gets index 0.
  return state.classes.emplace_back(std::move(name), type, state.classes.size());
}

}  // namespace platform
