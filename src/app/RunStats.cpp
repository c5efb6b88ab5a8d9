#include "app/RunStats.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/GameHost.h"
#include "app/Session.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/app/AppServices.h"
#include "platform/app/HeadlessAppBackend.h"
#include "platform/core/Engine.h"
#include "world/HandleSpawnAndSpeed.h"

namespace rollway {

RunStats::RunStats(Session& session) : session_(session), wallStart_(std::chrono::steady_clock::now()) {
  session_.AddObserver(*this);
}

RunStats::~RunStats() { session_.RemoveObserver(*this); }

void RunStats::RunBegan(Session& session) {
  if (running_) return;  // a later run (a restart) goes on counting into the same figures
  running_ = true;
  diamondsAtStart_ = GlobalValue::StoreDiamond();
  const platform::HeadlessAppBackend* app = session.Host().GetApp().Headless();
  vibrations_ = app != nullptr ? app->Vibrations() : 0;
}

void RunStats::FrameEnded(Session& session) {
  ++counted_.frames;
  if (!running_ || !GameManager::Instance) return;
  platform::Engine& engine = session.GetEngine();
  if (engine.Held()) counted_.adSeconds += engine.Time().UnscaledDeltaTime();
  GameManager& game = *GameManager::Instance;
  BallController* ball = game.Ball.Get();
  // An obstacle the ball meets shakes the phone, shielded or not; the ball still there took it on
  // its shield.
  bool unshieldedHit = false;
  if (const platform::HeadlessAppBackend* app = session.Host().GetApp().Headless();
      app != nullptr && app->Vibrations() != vibrations_) {
    const int hits = app->Vibrations() - vibrations_;
    vibrations_ = app->Vibrations();
    counted_.obstacleHits += hits;
    if (ball != nullptr && ball->Owner().ActiveSelf()) {
      counted_.shieldSaves += hits;
    } else {
      unshieldedHit = true;
    }
  }
  const bool nowFalling = game.state == GameManager::State::Falling;
  if (nowFalling && !falling_) ++counted_.falls;
  falling_ = nowFalling;
  WatchEnding(unshieldedHit);
  if (!HandleSpawnAndSpeed::Instance) {
    KeepLastRun(game);
    return;
  }
  FindPieceMarks();
  // The piece the ball is over (from its start to its end marker): where a fall or a hit is charged.
  if (ball != nullptr && ball->Owner().ActiveSelf()) {
    // The last such piece in the spawner's order: looked for from the newest, which lie ahead.
    const float z = ball->GetTransform().Position().z;
    for (auto piece = marks_.rbegin(); piece != marks_.rend(); ++piece) {
      if (piece->end != nullptr && z >= piece->piece->Position().z && z < piece->end->Position().z) {
        platform::GameObject& reached = piece->piece->Owner();
        lastPiece_ = reached.Name();
        if (lastPieceObject_.Get() != &reached) {
          lastPieceObject_ = platform::Ref<platform::GameObject>(&reached);
          ++counted_.encounters[lastPiece_];
        }
        break;
      }
    }
  }
  counted_.piecesAliveMax = std::max(
      counted_.piecesAliveMax, static_cast<int>(HandleSpawnAndSpeed::Instance->GetTransform().ChildCount()));
  if (game.Ball) CountGates(game.Ball->GetTransform().Position().z);
  KeepLastRun(game);
}

void RunStats::KeepLastRun(const GameManager& game) {
  if (game.state != GameManager::State::Menu) Note(lastRun_, game);
}

void RunStats::Note(LastRun& run, const GameManager& game) const {
  run.seen = true;
  run.distance = game.ballDistance;
  run.level = game.currentLevel;
  run.piecesCreated = HandleSpawnAndSpeed::Instance ? HandleSpawnAndSpeed::Instance->PiecesCreated() : 0;
  run.over = game.state == GameManager::State::GameOver;
  run.piece = lastPiece_;
  run.endCause = endCause_;
}

void RunStats::WatchEnding(bool unshieldedHit) {
  const GameManager::State state = GameManager::Instance->state;
  // Back in play after a game over (a continue): what ended the run before no longer does.
  if (state != GameManager::State::GameOver && overBefore_) endCause_.clear();
  overBefore_ = state == GameManager::State::GameOver;
  if (!endCause_.empty()) return;
  if (state == GameManager::State::Falling) {
    endCause_ = "fall";
  } else if (unshieldedHit) {
    endCause_ = "obstacle";
  }
}

void RunStats::FindPieceMarks() {
  platform::Engine& engine = session_.GetEngine();
  const std::uint64_t version = engine.SubtreeVersion(HandleSpawnAndSpeed::Instance->Owner());
  if (marksVersion_ == version) return;
  marks_.clear();
  for (platform::Transform* piece : HandleSpawnAndSpeed::Instance->GetTransform().Children())
    marks_.push_back({piece, piece->FindChild("End"), piece->FindChild("Gate")});
  marksVersion_ = version;
}

void RunStats::CountGates(float ballZ) {
  // Gates are the tagged trigger of a gate piece, a piece being a child of the spawner: looking
  // there, not through every object by tag, keeps the count from costing a search each frame.
  for (const PieceMarks& piece : marks_) {
    platform::Transform* trigger = piece.gate;
    if (trigger == nullptr) continue;
    platform::GameObject* gate = &trigger->Owner();
    if (!gate->ActiveInHierarchy() || !gate->CompareTag("NextLevel")) continue;
    if (trigger->Position().z >= ballZ) continue;
    if (std::none_of(passed_.begin(), passed_.end(), [gate](const auto& p) { return p.Get() == gate; })) {
      passed_.emplace_back(gate);
      ++counted_.gates;
      const GameManager* game = GameManager::Instance.Get();
      counted_.waveStarts.emplace_back(game != nullptr ? game->ballDistance : 0,
                                       session_.GetEngine().Time().GameTime() - session_.RunBeganAt());
    }
  }
}

RunStats::Summary RunStats::Summarize() const {
  Summary summary = counted_;
  const GameManager* game = GameManager::Instance.Get();
  // The run as it stands, or as its last frame in play left it once the menu has come back.
  LastRun run = lastRun_;
  if (game != nullptr && (game->state != GameManager::State::Menu || !lastRun_.seen)) Note(run, *game);
  const bool gameOver = run.over;
  if (const auto ending = session_.Ended()) {
    summary.end = Session::EndingName(*ending);
  } else {
    summary.end = gameOver ? "gameover" : "time";
  }
  summary.endedBy = gameOver ? run.piece : summary.end == "quit" ? "quit" : "time";
  // A game over with neither a fall nor an unshielded hit seen (one asked for by name) counts as
  // the obstacle's: the run ended on the path.
  summary.endCause = gameOver ? (run.endCause.empty() ? "obstacle" : run.endCause) : summary.end;
  summary.distance = run.distance;
  summary.level = run.level;
  summary.diamonds = running_ ? GlobalValue::StoreDiamond() - diamondsAtStart_ : 0;
  summary.piecesCreated = run.piecesCreated;
  summary.gameSeconds =
      session_.RunHasBegun() ? session_.GetEngine().Time().GameTime() - session_.RunBeganAt() : 0;
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  return summary;
}

std::string RunStats::Format(const Summary& s) {
  std::string waveStarts;
  for (const auto& [distance, seconds] : s.waveStarts)
    waveStarts += fmt::format("{}{}@{:.2f}", waveStarts.empty() ? "" : " ", distance, seconds);
  std::string encounters;
  for (const auto& [name, count] : s.encounters)
    encounters += fmt::format("{}{}={}", encounters.empty() ? "" : " ", name, count);
  return fmt::format(
      "end: {}\ndistance: {}\ngates: {}\npieces-created: {}\npieces-alive-max: {}\ndiamonds: {}\nlevel: {}\n"
      "obstacle-hits: {}\nshield-saves: {}\nfalls: {}\nended-by: {}\nend-cause: {}\nwave-starts: {}\n"
      "encounters: {}\nframes: {}\ngame-seconds: {:.2f}\nad-seconds: {:.2f}\nwall-seconds: {:.3f}\n",
      s.end, s.distance, s.gates, s.piecesCreated, s.piecesAliveMax, s.diamonds, s.level, s.obstacleHits,
      s.shieldSaves, s.falls, s.endedBy, s.endCause, waveStarts, encounters, s.frames, s.gameSeconds,
      s.adSeconds, s.wallSeconds);
}

}  // namespace rollway
