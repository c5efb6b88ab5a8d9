#pragma once

#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace platform {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Sky;
class TrailRenderer;
class WorldBender;

/// What the renderers draw from: the cameras, lights, skies, world benders, mesh renderers, trails and
/// particle systems that are enabled on active objects, each kind in the order its members were
/// enabled. A member joins in
/// its `OnEnable` and leaves in its `OnDisable` (deactivated, disabled or destroyed), as colliders do
/// with the physics world, so a drawn frame reads these lists instead of searching the scenes.
///
/// The first renderer made for an engine adds the registry, which then finds the members enabled
/// before it; an engine that never draws (a headless run) has none, and its drawing components only
/// look for it as they are enabled and disabled. A member whose destruction has been asked stays on
/// its list until the end of the frame: what reads the lists skips it (see `Drawn`).
class RenderRegistry final : public EngineSystem {
 public:
  explicit RenderRegistry(Engine& engine);

  /// The engine's registry, added when there is none yet. Outside the systems' passes of a frame
  /// (a renderer is made between frames).
  static RenderRegistry& Of(Engine& engine);

  /// For a drawing component's `OnEnable` and `OnDisable`: nothing happens without a registry.
  template <class T>
  static void Join(T& member) {
    if (auto* registry = member.GetEngine().template GetSystem<RenderRegistry>()) registry->Add(member);
  }
  template <class T>
  static void Leave(T& member) {
    if (auto* registry = member.GetEngine().template GetSystem<RenderRegistry>()) registry->Remove(member);
  }

  /// Members of a kind, in the order they joined (some perhaps on their way out).
  template <class T>
  std::span<T* const> All() const {
    return std::get<std::vector<T*>>(members_);
  }
  /// The first member of a kind to draw with, or null.
  template <class T>
  T* First() const {
    for (T* member : All<T>()) {
      if (Drawn(*member)) return member;
    }
    return nullptr;
  }
  /// False for a member whose object or own destruction has been asked: it is not drawn in the
  /// frame in which it goes.
  static bool Drawn(const Component& member) {
    return !member.DestroyRequested() && !member.Owner().DestroyRequested();
  }

 private:
  template <class T>
  void Add(T& member) {
    std::vector<T*>& list = std::get<std::vector<T*>>(members_);
    if (std::find(list.begin(), list.end(), &member) == list.end()) list.push_back(&member);
  }
  template <class T>
  void Remove(T& member) {
    std::vector<T*>& list = std::get<std::vector<T*>>(members_);
    if (auto at = std::find(list.begin(), list.end(), &member); at != list.end()) list.erase(at);
  }

  std::tuple<std::vector<Camera*>, std::vector<Light*>, std::vector<Sky*>, std::vector<WorldBender*>,
             std::vector<MeshRenderer*>, std::vector<TrailRenderer*>, std::vector<ParticleSystem*>>
      members_;
};

}  // namespace platform
