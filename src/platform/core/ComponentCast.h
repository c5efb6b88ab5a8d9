#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace platform {

/// `dynamic_cast<T*>(&component)`, answered from memory after the first time for each component
/// class. A component's class in the registry is its most derived type (components are made by
/// `GameObject::Add<T>`), and for one most derived type whether it is a T, and where its T part
/// lies, never change. Lookups by type run every frame; the cast's walk of the type tree need not.
template <class T>
T* ComponentCast(Component& component) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return &component;
  } else {
    // Per class index: not yet asked, not a T, or the distance to its T part.
    constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    constexpr std::ptrdiff_t kNotOne = PTRDIFF_MAX;
    thread_local std::vector<std::ptrdiff_t> offsets;
    const std::size_t index = component.Class().Index();
    if (index >= offsets.size()) offsets.resize(index + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[index];
    char* const base = reinterpret_cast<char*>(&component);
    if (offset == kUnknown) {
      T* cast = dynamic_cast<T*>(&component);
      offset = cast == nullptr ? kNotOne : reinterpret_cast<char*>(cast) - base;
    }
    return offset == kNotOne ? nullptr : reinterpret_cast<T*>(base + offset);
  }
}

}  // namespace platform
