#pragma once

#include <vector>

#include "game/IListener.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "world/UpdateWave.h"
#include "world/WeightedObject.h"

namespace rollway {

/// Builds the endless path: pieces chosen by weight from three template groups, each placed at the
/// "End" marker of the one before, at most `maxAllowPaths` alive under the spawner, in difficulty
/// waves that each open with a level gate. At the start of a scene it places the start piece and
/// the two background buildings.
class HandleSpawnAndSpeed : public platform::Component, public IListener {
 public:
  static platform::Ref<HandleSpawnAndSpeed> Instance;

  platform::TemplateRef pathStart;
  platform::TemplateRef building;
  /// Where the first spawned piece attaches.
  platform::Ref<platform::GameObject> beginPointSpawn;
  std::vector<platform::TemplateRef> testPath;
  bool useTestPath = false;
  /// The level-gate piece; carries a `NextLevelPath`.
  platform::TemplateRef nextLevelPath;
  std::vector<WeightedObject> pathGroup1;
  std::vector<WeightedObject> pathGroup2;
  std::vector<WeightedObject> pathGroup3;
  int maxAllowPaths = 12;
  std::vector<UpdateWave> updateWaves;

  void IPlay() override;

  // Read-outs for tests, the console and the headless summary.
  int PathCounter() const { return pathCounter; }
  int CurrentLevel() const { return currentLevel; }
  int PiecesCreated() const { return piecesCreated; }
  const std::vector<float>& Weights() const { return weights; }

  static void Describe(platform::ClassBuilder<HandleSpawnAndSpeed>& c);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void UpdatePathAndWeight();
  int RandomWeightedObject() const;
  platform::Routine CreatePathCo();
  platform::Routine SetVelocityCo();
  int ChildCount() const { return static_cast<int>(GetTransform().ChildCount()); }

  float path1Weight = 0;
  float path2Weight = 0;
  float path3Weight = 0;
  std::vector<platform::TemplateRef> paths;
  std::vector<float> weights;
  int pathSpawned = 0;
  int pathCounter = 0;
  platform::Ref<platform::GameObject> endPointObj;
  int currentLevel = 1;
  int piecesCreated = 0;
  bool stoppedForMissingEnd = false;
};

}  // namespace rollway
