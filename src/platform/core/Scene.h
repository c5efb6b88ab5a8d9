#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// A loaded scene. Its objects are held by the engine in one list, in creation order; each object
/// knows the scene it belongs to.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& Name() const { return name_; }
  /// -1 for the scene of objects kept across loads.
  int BuildIndex() const { return buildIndex_; }

 private:
  std::string name_;
  int buildIndex_;
};

/// How a scene is made, registered with the engine by name and build index.
struct SceneDefinition {
  std::string name;
  int buildIndex = 0;
  /// Work that a load does before the objects are made (generating assets, say), one step per
  /// frame when loading in the background; each step must be safe to run again in a later load.
  std::vector<std::function<void()>> preparation;
  /// Creates the scene's objects. Their hooks run once the whole scene is built.
  std::function<void(class Engine&)> build;
};

/// The progress of a background scene load.
class SceneLoad {
 public:
  /// From 0 to 1; it reaches 1 as the new scene replaces the old one.
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }

 private:
  friend class SceneLoader;
  float progress_ = 0;
  bool done_ = false;
  const SceneDefinition* definition_ = nullptr;
  std::size_t stepsDone_ = 0;
};

}  // namespace platform
