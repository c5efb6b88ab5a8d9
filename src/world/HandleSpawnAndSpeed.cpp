/*
 * Builds the path piece by piece during a run and steps the game through its waves of speed and
 * piece weights. OnStart sets the first attachment point and the piece lists, which the two
 * routines started by IPlay depend on. CreatePathCo adds pieces and counts them in pathCounter;
 * SetVelocityCo watches that count, and by resetting it to 0 asks for a level gate as the next
 * piece.
 */
#include "world/HandleSpawnAndSpeed.h"

#include <fmt/format.h>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rotation.h"
#include "world/NextLevelPath.h"
#include "world/SpawnRotations.h"
#include "world/UltiHepler.h"

namespace rollway {
namespace {
// Also false without a game manager, so the routines wait instead of reading an empty Instance.
bool IsPlaying() {
  return GameManager::Instance && GameManager::Instance->state == GameManager::State::Playing;
}
}  // namespace

platform::Ref<HandleSpawnAndSpeed> HandleSpawnAndSpeed::Instance;

void HandleSpawnAndSpeed::OnCreate() { Instance = this; }

void HandleSpawnAndSpeed::OnStart() {
  if (useTestPath && !testPath.empty()) platform::Log::Error("TESTING PATH ");
  endPointObj = beginPointSpawn;
  UpdatePathAndWeight();
  platform::Engine& engine = GetEngine();
  if (pathStart) engine.Instantiate(*pathStart, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  if (building) {
    engine.Instantiate(*building, {0, 0, 0}, kBuildingRotation);
    engine.Instantiate(*building, {0, -240, 210}, kBuildingRotation);
  }
}

void HandleSpawnAndSpeed::IPlay() {
  StartRoutine(CreatePathCo());
  StartRoutine(SetVelocityCo());
}

// Flattens the three groups into two parallel lists, where weights[i] belongs to paths[i]. Both
// are cleared first because SetVelocityCo calls this again for each wave.
void HandleSpawnAndSpeed::UpdatePathAndWeight() {
  paths.clear();
  weights.clear();
  const std::pair<const std::vector<WeightedObject>*, float> groups[] = {
      {&pathGroup1, path1Weight}, {&pathGroup2, path2Weight}, {&pathGroup3, path3Weight}};
  for (const auto& [group, groupWeight] : groups) {
    // A group's weight goes to each of its entries undivided: three entries under a weight of 2
    // weigh 6 together. A group weight of 0 does not switch the group off but lets the entries'
    // own weights count.
    for (const WeightedObject& entry : *group) {
      paths.push_back(entry.pieceTemplate);
      // A NaN group weight is "not 0" and so replaces the entries' own weights.
      weights.push_back(groupWeight != 0 ? groupWeight : entry.weight);
    }
  }
}

int HandleSpawnAndSpeed::RandomWeightedObject() const {
  if (paths.empty()) return -1;
  return UltiHepler::GetRandomWeightedIndex(&weights);
}

platform::Routine HandleSpawnAndSpeed::CreatePathCo() {
  platform::Engine& engine = GetEngine();
  for (;;) {
    while (!IsPlaying()) co_await platform::NextFrame();
    co_await platform::WaitSeconds(0.5);

    // Drawn even when a gate or a test piece is due, so with empty groups neither of those is
    // created.
    const int index = RandomWeightedObject();
    if (index != -1 && !stoppedForMissingEnd) {
      platform::TemplateRef source;
      // A round that creates nothing leaves pathCounter as it was, so a gate that is due stays due
      // in the next round.
      const bool isGate = pathCounter == 0;
      if (isGate) {
        source = nextLevelPath;
      } else if (useTestPath && !testPath.empty()) {
        source =
            testPath[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(testPath.size())))];
      } else {
        source = paths[static_cast<std::size_t>(index)];
      }
      if (!endPointObj) {
        stoppedForMissingEnd = true;
        platform::Log::Error("the path has no attachment point: no more pieces are created");
      } else if (!source) {
        platform::Log::Error(isGate ? "the spawner has no level gate template"
                                    : "a path group entry has no template");
      } else {
        // Read before endPointObj moves on to the new piece's own "End", where the following piece
        // will attach.
        const glm::vec3 at = endPointObj->GetTransform().Position();
        platform::GameObject& piece = engine.Instantiate(*source, at, kPieceRotation);
        if (isGate) {
          if (auto* gate = piece.Get<NextLevelPath>()) gate->Init(currentLevel);
        }
        piece.GetTransform().SetParent(&GetTransform(), true);
        platform::Transform* end = piece.GetTransform().FindChild("End");
        endPointObj = end != nullptr ? &end->Owner() : nullptr;
        if (end == nullptr) {
          // Without an "End" there is nowhere to attach the next piece: stop building, loudly.
          stoppedForMissingEnd = true;
          platform::Log::Error(fmt::format(
              "path piece \"{}\" has no child \"End\": no more pieces are created", source->Name()));
        }
        // pathSpawned is measured anew and can drop as pieces go, while pathCounter only grows
        // until SetVelocityCo resets it.
        pathSpawned = ChildCount();
        ++pathCounter;
        ++piecesCreated;
      }
    }

    // At the limit, building pauses and the children are recounted once a frame: with a limit of
    // 10, the next piece waits until 9 are left.
    while (pathSpawned >= maxAllowPaths) {
      pathSpawned = ChildCount();
      co_await platform::NextFrame();
    }
  }
}

platform::Routine HandleSpawnAndSpeed::SetVelocityCo() {
  const int waveCount = static_cast<int>(updateWaves.size());
  for (int i = 0; i < waveCount; ++i) {
    const UpdateWave wave = updateWaves[static_cast<std::size_t>(i)];
    while (!IsPlaying()) co_await platform::NextFrame();
    // Taken after IsPlaying has confirmed the manager, and not used past the next wait, during
    // which it could go away.
    GameManager& game = *GameManager::Instance;
    game.vecBallHitPath = wave.velocityContactPath;
    game.rateRotate = wave.rateRotate;
    game.speedBallAllow = wave.speedBallAllow;
    path1Weight = wave.path1Weight;
    path2Weight = wave.path2Weight;
    path3Weight = wave.path3Weight;
    // Without this, CreatePathCo would go on drawing from the lists made with the previous wave's
    // weights.
    UpdatePathAndWeight();
    while (pathCounter <= wave.spawnPaths) co_await platform::NextFrame();
    // Reached once pathCounter exceeds spawnPaths: counted from a reset with spawnPaths at 10,
    // that is the gate and ten more pieces. The level rises before the reset so that the next gate
    // is given the new number.
    ++currentLevel;
    // Once currentLevel passes waveCount the counter runs on, so no further gate comes and the
    // last wave's settings stay in force.
    if (currentLevel <= waveCount) pathCounter = 0;
  }
}

void HandleSpawnAndSpeed::Describe(platform::ClassBuilder<HandleSpawnAndSpeed>& c) {
  c.Field("beginPointSpawn", &HandleSpawnAndSpeed::beginPointSpawn)
      .Field("useTestPath", &HandleSpawnAndSpeed::useTestPath)
      // Every live piece holds meshes, colliders and its objects: a few hundred is already far past
      // what the camera can see, and an unbounded count would grow the path without end.
      .Field("maxAllowPaths", &HandleSpawnAndSpeed::maxAllowPaths)
      .Range(1, 200)
      .ReadOnlyField("pathCounter", platform::ValueKind::Int,
                     [](const HandleSpawnAndSpeed& s) -> platform::Value { return s.pathCounter; })
      .ReadOnlyField("currentLevel", platform::ValueKind::Int,
                     [](const HandleSpawnAndSpeed& s) -> platform::Value { return s.currentLevel; });
}

}  // namespace rollway
