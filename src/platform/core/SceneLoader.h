#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

/// The registered scenes and the loads asked for: which scene replaces the current one, and when.
/// The engine does the replacing (unloading the old objects, building the new ones) when the
/// loader tells it to, at the end of a frame.
///
/// A background load runs one preparation step of its scene per frame and then the switch; a
/// switch asked during a frame (`Request`) happens at the end of that frame. While a background load
/// prepares, a requested switch still happens and the load goes on in the new scene; the frame in
/// which the background load switches drops a switch requested before it.
class SceneLoader {
 public:
  /// Adds a scene, or replaces the one with the same name or build index.
  void Register(SceneDefinition definition);
  const SceneDefinition* Find(std::string_view name) const;
  const SceneDefinition* Find(int buildIndex) const;

  /// The scene to switch to at the end of the current frame (a later request replaces it).
  void Request(const SceneDefinition& definition);
  /// Starts loading the scene in the background, replacing a background load under way.
  std::shared_ptr<const SceneLoad> StartBackground(const SceneDefinition& definition);

  /// At the end of a frame: one step of the background load, or its switch once its preparation is
  /// done; then the requested switch, if any (also one asked while the background switch built).
  void EndOfFrame(const std::function<void(const SceneDefinition&)>& switchTo);

 private:
  std::vector<SceneDefinition> definitions_;
  const SceneDefinition* requested_ = nullptr;
  std::shared_ptr<SceneLoad> background_;
};

}  // namespace platform
