#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

namespace platform {

class Component;
class GameObject;

/// An operation of a component class that can be called by name: by delayed calls, by controls
/// wired in scene data, and by the console's `send`. It takes no argument or one.
struct OperationInfo {
  std::string name;
  std::optional<ValueKind> argument;
  std::function<void(Component&, const Value* argument)> call;
};

/// A public tuning field, read and written by name.
struct FieldInfo {
  std::string name;
  ValueKind kind;
  std::function<Value(const Component&)> get;
  /// False when the value does not fit (an object without the referenced component, say).
  std::function<bool(Component&, const Value&)> set;
  /// The bounds of a number field (each component of a vector) that is written by name, for the
  /// fields whose values become an amount of work or memory (copies made, pixels drawn).
  std::optional<double> min;
  std::optional<double> max;

  /// Whether a value of this field's kind lies within its bounds (always, for a field without).
  bool InRange(const Value& value) const;
};

/// What the registry knows of one component class.
class ClassInfo {
 public:
  ClassInfo(std::string name, std::type_index type, std::size_t index)
      : name_(std::move(name)), type_(type), index_(index) {}

  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  /// The order in which the class was entered, from 0: a dense key for per-class tables.
  std::size_t Index() const { return index_; }
  const OperationInfo* FindOperation(std::string_view name) const;
  const FieldInfo* FindField(std::string_view name) const;
  const std::vector<OperationInfo>& Operations() const { return operations_; }
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  /// The every-frame hooks (`EveryFrameHook` bits) the class leaves to `Component`'s own do-nothing
  /// versions: learned the first time one of those runs for a component of the class, and then known
  /// of all its components, whose class is their most derived type (`GameObject::Add<T>`).
  std::uint8_t EmptyHooks() const { return emptyHooks_.load(std::memory_order_relaxed); }
  void NoteEmptyHook(std::uint8_t hook) const { emptyHooks_.fetch_or(hook, std::memory_order_relaxed); }

 private:
  template <class T>
  friend class ClassBuilder;

  std::string name_;
  std::type_index type_;
  std::size_t index_;
  std::vector<OperationInfo> operations_;
  std::vector<FieldInfo> fields_;
  mutable std::atomic<std::uint8_t> emptyHooks_{0};
};

/// Handed to a component class's `static void Describe(ClassBuilder<T>&)` to list what may be
/// reached by name:
///
///     static void Describe(ClassBuilder<GameManager>& c) {
///       c.Operation("StartGame", &GameManager::StartGame).Field("speedBallAllow",
///       &GameManager::speedBallAllow);
///     }
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  ClassBuilder& Operation(std::string name, void (T::*operation)()) {
    info_.operations_.push_back({std::move(name), std::nullopt, [operation](Component& c, const Value*) {
                                   (static_cast<T&>(c).*operation)();
                                 }});
    return *this;
  }
  /// An operation with one argument of a field kind (bool, int, float, text, vectors).
  template <class A>
  ClassBuilder& Operation(std::string name, void (T::*operation)(A)) {
    using Plain = std::remove_cvref_t<A>;
    info_.operations_.push_back(
        {std::move(name), KindFor<Plain>(), [operation](Component& c, const Value* argument) {
           Plain value{};
           if (argument != nullptr) value = std::get<Stored<Plain>>(*argument);
           (static_cast<T&>(c).*operation)(value);
         }});
    return *this;
  }
  /// An operation made when the class is described, for operations alike but for what they capture
  /// (one per row of a table).
  ClassBuilder& Operation(std::string name, std::function<void(T&)> operation) {
    info_.operations_.push_back(
        {std::move(name), std::nullopt,
         [operation = std::move(operation)](Component& c, const Value*) { operation(static_cast<T&>(c)); }});
    return *this;
  }
  /// A routine started by name on the component.
  ClassBuilder& Operation(std::string name, Routine (T::*routine)()) {
    info_.operations_.push_back({std::move(name), std::nullopt, [routine](Component& c, const Value*) {
                                   T& self = static_cast<T&>(c);
                                   self.StartRoutine((self.*routine)());
                                 }});
    return *this;
  }

  /// A public field: bool, 32-bit int, float, text, vectors, an enumeration (as its number), or a
  /// reference to a game object or component (as the object's path).
  template <class F>
  ClassBuilder& Field(std::string name, F T::*member) {
    if constexpr (IsRef<F>::value) {
      using Target = typename IsRef<F>::Target;
      info_.fields_.push_back({std::move(name), ValueKind::Object,
                               [member](const Component& c) -> Value {
                                 return ObjectOf((static_cast<const T&>(c).*member).Get());
                               },
                               [member](Component& c, const Value& v) {
                                 GameObject* object = std::get<GameObject*>(v);
                                 if (object == nullptr) {
                                   (static_cast<T&>(c).*member).Reset();
                                   return true;
                                 }
                                 Target* target = TargetOn<Target>(*object);
                                 if (target == nullptr) return false;
                                 static_cast<T&>(c).*member = Ref<Target>(target);
                                 return true;
                               },
                               std::nullopt, std::nullopt});
    } else if constexpr (std::is_enum_v<F>) {
      info_.fields_.push_back({std::move(name), ValueKind::Int,
                               [member](const Component& c) -> Value {
                                 return static_cast<std::int32_t>(static_cast<const T&>(c).*member);
                               },
                               [member](Component& c, const Value& v) {
                                 static_cast<T&>(c).*member = static_cast<F>(std::get<std::int32_t>(v));
                                 return true;
                               },
                               std::nullopt, std::nullopt});
    } else {
      info_.fields_.push_back({std::move(name), KindFor<F>(),
                               [member](const Component& c) -> Value {
                                 return static_cast<Stored<F>>(static_cast<const T&>(c).*member);
                               },
                               [member](Component& c, const Value& v) {
                                 static_cast<T&>(c).*member = static_cast<F>(std::get<Stored<F>>(v));
                                 return true;
                               },
                               std::nullopt, std::nullopt});
    }
    return *this;
  }

  /// Bounds the field added last: a value written by name outside [min, max] is refused.
  ClassBuilder& Range(double min, double max) {
    info_.fields_.back().min = min;
    info_.fields_.back().max = max;
    return *this;
  }

  /// A field reached through accessors (a property, or an enumeration shown by its names).
  ClassBuilder& Field(std::string name, ValueKind kind, std::function<Value(const T&)> get,
                      std::function<bool(T&, const Value&)> set) {
    info_.fields_.push_back({std::move(name), kind,
                             [get](const Component& c) { return get(static_cast<const T&>(c)); },
                             [set](Component& c, const Value& v) { return set(static_cast<T&>(c), v); },
                             std::nullopt, std::nullopt});
    return *this;
  }

  /// A field that may be read by name but not written: a write is refused.
  ClassBuilder& ReadOnlyField(std::string name, ValueKind kind, std::function<Value(const T&)> get) {
    return Field(std::move(name), kind, std::move(get), [](T&, const Value&) { return false; });
  }

 private:
  template <class F>
  struct IsRef : std::false_type {};
  template <class U>
  struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
  };

  // int fields are stored as 32-bit values whatever the platform's int is.
  template <class F>
  using Stored = std::conditional_t<std::is_same_v<F, int>, std::int32_t, F>;

  template <class F>
  static constexpr ValueKind KindFor() {
    if constexpr (std::is_same_v<F, bool>)
      return ValueKind::Bool;
    else if constexpr (std::is_same_v<F, int> || std::is_same_v<F, std::int32_t>)
      return ValueKind::Int;
    else if constexpr (std::is_same_v<F, float>)
      return ValueKind::Float;
    else if constexpr (std::is_same_v<F, std::string>)
      return ValueKind::Text;
    else if constexpr (std::is_same_v<F, glm::vec2>)
      return ValueKind::Vector2;
    else if constexpr (std::is_same_v<F, glm::vec3>)
      return ValueKind::Vector3;
    else
      static_assert(sizeof(F) == 0, "unsupported field type");
  }

  static GameObject* ObjectOf(GameObject* object) { return object; }
  template <class U>
  static GameObject* ObjectOf(U* component) {
    return component == nullptr ? nullptr : &component->Owner();
  }
  template <class Target>
  static Target* TargetOn(GameObject& object);

  ClassInfo& info_;
};

/// One registry entry per component class. A class is entered the first time a component of it is
/// added to an object; its optional `static void Describe(ClassBuilder<T>&)` runs then, once.
class ClassRegistry {
 public:
  template <class T>
  static const ClassInfo& Ensure() {
    static const ClassInfo& info = Enter<T>();
    return info;
  }
  static const ClassInfo* FindByName(std::string_view name);
  /// The class name without namespaces, from the compiler's type name.
  static std::string DisplayName(const std::type_info& type);

 private:
  template <class T>
  static const ClassInfo& Enter() {
    ClassInfo& info = Insert(DisplayName(typeid(T)), typeid(T));
    if constexpr (requires(ClassBuilder<T> & b) { T::Describe(b); }) {
      ClassBuilder<T> builder(info);
      T::Describe(builder);
    }
    return info;
  }
  static ClassInfo& Insert(std::string name, std::type_index type);
};

}  // namespace platform
