/*
 * Drives a run through its phases and passes each event on to the registered receivers. StartGame
 * gathers the receivers from the scene and announces play; pause, resume and respawn then go out
 * through the same Broadcast. A fall or a delayed end only schedules GameOver by name, and
 * GameOver records the best distance, syncs the store and broadcasts the end. Continue drops what
 * is still scheduled before it puts the run back in play.
 */
#include "game/GameManager.h"

#include "ball/BallController.h"
#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "world/CameraFollow.h"

namespace rollway {

platform::Ref<GameManager> GameManager::Instance;

namespace {
constexpr platform::EnumNames<GameManager::State, 5> kStateNames{{
    {GameManager::State::Menu, "Menu"},
    {GameManager::State::Playing, "Playing"},
    {GameManager::State::Falling, "Falling"},
    {GameManager::State::Pause, "Pause"},
    {GameManager::State::GameOver, "GameOver"},
}};
}  // namespace

const char* GameManager::StateName(State state) { return kStateNames.Name(state); }

void GameManager::OnCreate() {
  Instance = this;
  listeners.clear();
  Ball = GetEngine().FindComponent<BallController>();
  cameraFollow = GetEngine().FindComponent<CameraFollow>();
  currentLevel = 0;
}

void GameManager::AddListener(IListener& listener) {
  for (const auto& existing : listeners) {
    if (existing.Get() == &listener) return;
  }
  listeners.emplace_back(&listener);
}

void GameManager::RemoveListener(IListener& listener) {
  // Compares addresses, so an entry whose object is gone, which gives null, matches no receiver
  // and stays in the list.
  std::erase_if(listeners, [&listener](const platform::Ref<IListener>& r) { return r.Get() == &listener; });
}

template <class Event>
void GameManager::Broadcast(Event event) {
  // Receivers do not change the list while it is walked; a receiver whose object has been
  // destroyed since it registered is passed over.
  const std::size_t count = listeners.size();
  // The count taken beforehand keeps a receiver appended during the walk from hearing this event,
  // and the second test keeps the index inside a list that has shrunk.
  for (std::size_t i = 0; i < count && i < listeners.size(); ++i) {
    if (IListener* listener = listeners[i].Get()) (listener->*event)();
  }
}

void GameManager::StartGame() {
  state = State::Playing;
  // Added once each: a second start (a script's) must not have every later event heard twice.
  for (IListener* listener : GetEngine().FindComponents<IListener>()) AddListener(*listener);
  Broadcast(&IListener::IPlay);
}

void GameManager::Gamepause() {
  state = State::Pause;
  GlobalValue::SyncToDisk();
  Broadcast(&IListener::IPause);
}

void GameManager::UnPause() {
  state = State::Playing;
  Broadcast(&IListener::IUnPause);
}

void GameManager::BallFalling() {
  // No event goes out here: receivers hear of the fall only when GameOver runs a second later.
  state = State::Falling;
  CallLater("GameOver", 1);
}

void GameManager::GameOverDelay(float delay) { CallLater("GameOver", delay); }

void GameManager::GameOver() {
  // Two delayed calls can both arrive, one from BallFalling and one from GameOverDelay: the second
  // stops here, so receivers hear one end per run.
  if (state == State::GameOver) return;
  state = State::GameOver;
  // Recorded before the sync, so that the sync covers it, and before the broadcast, so that a
  // receiver reading the best distance gets this run's result.
  RecordBestDistance();
  GlobalValue::SyncToDisk();
  Broadcast(&IListener::IGameOver);
}

void GameManager::RecordBestDistance() {
  // An equal distance writes nothing: with 120 stored, a run of 120 leaves the store alone and 121
  // replaces it.
  if (ballDistance > GlobalValue::BestDistance()) GlobalValue::SetBestDistance(ballDistance);
}

void GameManager::Continue() {
  // A game over still on its way (a second contact after the fall, say) belongs to the run that
  // ended: the continued run must not end by it during its countdown, its diamonds spent.
  CancelCallLater("GameOver");
  state = State::Playing;
  Broadcast(&IListener::IOnRespawn);
}

void GameManager::Describe(platform::ClassBuilder<GameManager>& c) {
  using platform::Value;
  using platform::ValueKind;
  c.Operation("StartGame", &GameManager::StartGame)
      .Operation("Gamepause", &GameManager::Gamepause)
      .Operation("UnPause", &GameManager::UnPause)
      .Operation("BallFalling", &GameManager::BallFalling)
      .Operation("GameOverDelay", &GameManager::GameOverDelay)
      .Operation("GameOver", &GameManager::GameOver)
      .Operation("Continue", &GameManager::Continue)
      .Field(
          "state", ValueKind::Text,
          [](const GameManager& g) -> Value { return std::string(StateName(g.state)); },
          [](GameManager& g, const Value& v) {
            // A name outside the table leaves the state as it was and returns false. A known one
            // sets the state alone, with no broadcast.
            const auto found = kStateNames.Find(std::get<std::string>(v));
            if (found) g.state = *found;
            return found.has_value();
          })
      .Field("ballObj", &GameManager::ballObj)
      .Field("Ball", &GameManager::Ball)
      .Field("cameraFollow", &GameManager::cameraFollow)
      .Field("vecBallHitPath", &GameManager::vecBallHitPath)
      .Field("rateRotate", &GameManager::rateRotate)
      .Field("speedBallAllow", &GameManager::speedBallAllow)
      .Field("moveXMin", &GameManager::moveXMin)
      .Field("moveXMax", &GameManager::moveXMax)
      .Field("isUseRespawn", &GameManager::isUseRespawn)
      .Field("currentLevel", &GameManager::currentLevel)
      .Field("ballDistance", &GameManager::ballDistance);
}

}  // namespace rollway
