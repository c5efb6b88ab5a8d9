#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

/// Shared flag that outlives the object it describes, so that weak references can tell whether the
/// object still exists.
struct Lifetime {
  bool alive = true;
};

/// Base of everything a weak `Ref` can point to: game objects and components.
class EngineObject {
 public:
  EngineObject() : lifetime_(std::make_shared<Lifetime>()) {}
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() { lifetime_->alive = false; }

  /// False once the engine has carried out the destruction of this object.
  bool IsAlive() const { return lifetime_->alive; }
  const std::shared_ptr<Lifetime>& LifetimeToken() const { return lifetime_; }

 protected:
  void MarkDestroyed() { lifetime_->alive = false; }

 private:
  std::shared_ptr<Lifetime> lifetime_;
};

/// A weak reference to a game object or component. It reads as empty once the target has been
/// destroyed, so "the reference is set and its object still exists" is simply `if (ref)`.
/// Single-instance slots are static `Ref`s: they clear themselves when their object goes.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    const EngineObject* object = target_ != nullptr ? AsEngineObject(target_) : nullptr;
    if (object != nullptr) {
      lifetime_ = object->LifetimeToken();
    } else {
      target_ = nullptr;
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The target, or null when it was never set or has been destroyed.
  T* Get() const { return lifetime_ && lifetime_->alive ? target_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() {
    target_ = nullptr;
    lifetime_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  static const EngineObject* AsEngineObject(const T* target) {
    if constexpr (std::is_base_of_v<EngineObject, T>) {
      return target;
    } else {
      // An interface type (say, an event receiver) implemented by a component.
      return dynamic_cast<const EngineObject*>(target);
    }
  }

  T* target_ = nullptr;
  std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace platform
