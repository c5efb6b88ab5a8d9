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
  if (const platform::HeadlessAppBackend* app = session.Host().GetApp().Headless();
      app != nullptr && app->Vibrations() != vibrations_) {
    const int hits = app->Vibrations() - vibrations_;
    vibrations_ = app->Vibrations();
    counted_.obstacleHits += hits;
    if (ball != nullptr && ball->Owner().ActiveSelf()) counted_.shieldSaves += hits;
  }
  const bool nowFalling = game.state == GameManager::State::Falling;
  if (nowFalling && !falling_) ++counted_.falls;
  falling_ = nowFalling;
  if (!HandleSpawnAndSpeed::Instance) return;
  FindPieceMarks();
  // The piece the ball is over (from its start to its end marker): where a fall or a hit is charged.
  if (ball != nullptr && ball->Owner().ActiveSelf()) {
    // The last such piece in the spawner's order: looked for from the newest, which lie ahead.
    const float z = ball->GetTransform().Position().z;
    for (auto piece = marks_.rbegin(); piece != marks_.rend(); ++piece) {
      if (piece->end != nullptr && z >= piece->piece->Position().z && z < piece->end->Position().z) {
        lastPiece_ = piece->piece->Owner().Name();
        break;
      }
    }
  }
  counted_.piecesAliveMax = std::max(
      counted_.piecesAliveMax, static_cast<int>(HandleSpawnAndSpeed::Instance->GetTransform().ChildCount()));
  if (game.Ball) CountGates(game.Ball->GetTransform().Position().z);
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
    }
  }
}

RunStats::Summary RunStats::Summarize() const {
  Summary summary = counted_;
  const GameManager* game = GameManager::Instance.Get();
  const bool gameOver = game != nullptr && game->state == GameManager::State::GameOver;
  if (const auto ending = session_.Ended()) {
    summary.end = Session::EndingName(*ending);
  } else {
    summary.end = gameOver ? "gameover" : "time";
  }
  summary.endedBy = gameOver ? lastPiece_ : summary.end == "quit" ? "quit" : "time";
  summary.distance = game != nullptr ? game->ballDistance : 0;
  summary.level = game != nullptr ? game->currentLevel : 0;
  summary.diamonds = running_ ? GlobalValue::StoreDiamond() - diamondsAtStart_ : 0;
  summary.piecesCreated = HandleSpawnAndSpeed::Instance ? HandleSpawnAndSpeed::Instance->PiecesCreated() : 0;
  summary.gameSeconds =
      session_.RunHasBegun() ? session_.GetEngine().Time().GameTime() - session_.RunBeganAt() : 0;
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  return summary;
}

std::string RunStats::Format(const Summary& s) {
  return fmt::format(
      "end: {}\ndistance: {}\ngates: {}\npieces-created: {}\npieces-alive-max: {}\ndiamonds: {}\nlevel: {}\n"
      "obstacle-hits: {}\nshield-saves: {}\nfalls: {}\nended-by: {}\nframes: {}\ngame-seconds: {:.2f}\n"
      "ad-seconds: {:.2f}\nwall-seconds: {:.3f}\n",
      s.end, s.distance, s.gates, s.piecesCreated, s.piecesAliveMax, s.diamonds, s.level, s.obstacleHits,
      s.shieldSaves, s.falls, s.endedBy, s.frames, s.gameSeconds, s.adSeconds, s.wallSeconds);
}

}  // namespace rollway
