#include "app/HeadlessRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/GameHost.h"
#include "app/ReplayFile.h"
#include "ball/Autopilot.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/app/AppServices.h"
#include "platform/app/HeadlessAppBackend.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "scenes/Scenes.h"
#include "world/HandleSpawnAndSpeed.h"

namespace rollway {

HeadlessRun::Summary HeadlessRun::Play(GameHost& host, Options options) {
  const auto wallStart = std::chrono::steady_clock::now();
  platform::Engine& engine = host.GetEngine();
  platform::Input& input = host.GetInput();
  platform::InputRecording* record = options.record;
  ReplayFile::RecordFrames(input, engine, record);
  platform::InputReplay* replay = nullptr;
  double seconds = options.seconds;
  if (options.replay) {
    replay = &input.AddEventSource(std::make_unique<platform::InputReplay>(std::move(*options.replay)));
    options.autopilot = false;
    seconds = std::numeric_limits<double>::infinity();  // the recording says when it ends
  }
  host.GetAutopilot().enabled = options.autopilot;
  const auto nextSeconds = [replay] {
    return replay != nullptr && !replay->Done() ? replay->Next().seconds : 1.0f / 60;
  };

  const bool fromBoot = replay != nullptr && ReplayFile::OpensAtBoot(replay->Recording());
  engine.LoadScene(fromBoot && engine.FindScene(kBootSceneIndex) != nullptr ? kBootScene : kPlayingScene);
  // The frames before the run: one, in which everything starts; a replay plays its own, up to the
  // one after which its run began.
  Summary summary;
  do {
    engine.Frame(nextSeconds());
    ++summary.frames;
  } while (replay != nullptr && !replay->Done() && (replay->Last()->marks & ReplayFile::kRunBegan) == 0);
  if (GameManager::Instance) GameManager::Instance->StartGame();
  ReplayFile::MarkRunBegan(record);
  const int diamondsAtStart = GlobalValue::StoreDiamond();
  platform::HeadlessAppBackend* app = host.GetApp().Headless();
  int vibrations = app != nullptr ? app->Vibrations() : 0;
  bool falling = false;
  std::string lastPiece = "PathStart";

  // A gate counts once the ball is past its trigger. Weak references: a recycled gate's memory
  // may hold the next gate, which must count again.
  std::vector<platform::Ref<platform::GameObject>> passed;
  struct PieceMarks {
    platform::Transform* piece;
    const platform::Transform* end;
    platform::Transform* gate;
  };
  std::vector<PieceMarks> marks;
  std::uint64_t marksVersion = ~std::uint64_t{0};
  const double start = engine.Time().GameTime();
  while (GameManager::Instance && GameManager::Instance->state != GameManager::State::GameOver &&
         engine.Time().GameTime() - start + 1e-6 < seconds && !(replay != nullptr && replay->Done())) {
    engine.Frame(nextSeconds());
    ++summary.frames;
    if (!GameManager::Instance) break;
    BallController* ball = GameManager::Instance->Ball.Get();
    if (app != nullptr && app->Vibrations() != vibrations) {
      const int hits = app->Vibrations() - vibrations;
      vibrations = app->Vibrations();
      summary.obstacleHits += hits;
      if (ball != nullptr && ball->Owner().ActiveSelf()) summary.shieldSaves += hits;
    }
    const bool nowFalling = GameManager::Instance->state == GameManager::State::Falling;
    if (nowFalling && !falling) ++summary.falls;
    falling = nowFalling;
    // Each piece's end marker and gate trigger, looked up again only once the tree under the
    // spawner has changed.
    if (HandleSpawnAndSpeed::Instance &&
        marksVersion != engine.SubtreeVersion(HandleSpawnAndSpeed::Instance->Owner())) {
      marks.clear();
      for (platform::Transform* piece : HandleSpawnAndSpeed::Instance->GetTransform().Children())
        marks.push_back({piece, piece->FindChild("End"), piece->FindChild("Gate")});
      marksVersion = engine.SubtreeVersion(HandleSpawnAndSpeed::Instance->Owner());
    }
    // The piece the ball is over (from its start to its end marker): where a fall or a hit is charged.
    if (ball != nullptr && ball->Owner().ActiveSelf() && HandleSpawnAndSpeed::Instance) {
      // The last such piece in the spawner's order: looked for from the newest, which lie ahead.
      const float z = ball->GetTransform().Position().z;
      for (auto piece = marks.rbegin(); piece != marks.rend(); ++piece) {
        if (piece->end != nullptr && z >= piece->piece->Position().z && z < piece->end->Position().z) {
          lastPiece = piece->piece->Owner().Name();
          break;
        }
      }
    }
    if (HandleSpawnAndSpeed::Instance) {
      summary.piecesAliveMax =
          std::max(summary.piecesAliveMax,
                   static_cast<int>(HandleSpawnAndSpeed::Instance->GetTransform().ChildCount()));
    }
    if (GameManager::Instance && GameManager::Instance->Ball && HandleSpawnAndSpeed::Instance) {
      // Gates are the tagged trigger of a gate piece, a piece being a child of the spawner: looking
      // there, not through every object by tag, keeps the count from costing a search each frame.
      const float ballZ = GameManager::Instance->Ball->GetTransform().Position().z;
      for (const PieceMarks& piece : marks) {
        platform::Transform* trigger = piece.gate;
        if (trigger == nullptr) continue;
        platform::GameObject* gate = &trigger->Owner();
        if (!gate->ActiveInHierarchy() || !gate->CompareTag("NextLevel")) continue;
        if (trigger->Position().z >= ballZ) continue;
        if (std::none_of(passed.begin(), passed.end(), [gate](const auto& p) { return p.Get() == gate; })) {
          passed.emplace_back(gate);
          ++summary.gates;
        }
      }
    }
  }

  summary.end = GameManager::Instance && GameManager::Instance->state == GameManager::State::GameOver
                    ? "gameover"
                    : "time";
  summary.distance = GameManager::Instance ? GameManager::Instance->ballDistance : 0;
  summary.level = GameManager::Instance ? GameManager::Instance->currentLevel : 0;
  summary.diamonds = GlobalValue::StoreDiamond() - diamondsAtStart;
  summary.endedBy = summary.end == "time" ? "time" : lastPiece;
  summary.piecesCreated = HandleSpawnAndSpeed::Instance ? HandleSpawnAndSpeed::Instance->PiecesCreated() : 0;
  summary.gameSeconds = engine.Time().GameTime() - start;
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  input.SetFrameObserver({});
  return summary;
}

std::string HeadlessRun::Format(const Summary& s) {
  return fmt::format(
      "end: {}\ndistance: {}\ngates: {}\npieces-created: {}\npieces-alive-max: {}\ndiamonds: {}\nlevel: {}\n"
      "obstacle-hits: {}\nshield-saves: {}\nfalls: {}\nended-by: {}\nframes: {}\ngame-seconds: {:.2f}\n"
      "wall-seconds: {:.3f}\n",
      s.end, s.distance, s.gates, s.piecesCreated, s.piecesAliveMax, s.diamonds, s.level, s.obstacleHits,
      s.shieldSaves, s.falls, s.endedBy, s.frames, s.gameSeconds, s.wallSeconds);
}

}  // namespace rollway
