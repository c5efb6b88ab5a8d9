#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "game/IListener.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace rollway {

class BallController;
class CameraFollow;

/// The spine of a run: the phase of the game, the run's distance and level, the run-wide values
/// that other components read, and the list of event receivers. Every change of phase sets the
/// state first and then broadcasts the matching event to every receiver in list order.
/// One per playing scene; a new run always starts in a freshly loaded scene.
class GameManager : public platform::Component {
 public:
  enum class State : std::int32_t { Menu = 0, Playing = 1, Falling = 2, Pause = 3, GameOver = 4 };
  static const char* StateName(State state);

  State state = State::Menu;
  static platform::Ref<GameManager> Instance;
  /// The ball's own object, written by the ball before its first frame.
  platform::Ref<platform::GameObject> ballObj;
  /// Velocity given to the ball when it lands on a path piece faster than `speedBallAllow`.
  glm::vec3 vecBallHitPath{0, 0, 0};
  /// Scenery swing threshold: a whole number drawn in 0..99 at most this makes a piece swing.
  float rateRotate = 15;
  /// Speed threshold of the ball's landing on a path piece.
  float speedBallAllow = 15;
  /// Bounds of a random sideways offset of scenery objects; nothing writes them.
  float moveXMin = 0;
  float moveXMax = 0;
  /// The player ball and the camera rig, found at creation.
  platform::Ref<BallController> Ball;
  platform::Ref<CameraFollow> cameraFollow;
  /// Whether the continue prompt has been offered in this run.
  bool isUseRespawn = false;
  /// The registered receivers, in registration order; they belong to the scene, not to the list.
  std::vector<platform::Ref<IListener>> listeners;
  /// Level gates passed in this run.
  std::int32_t currentLevel = 0;
  /// The run's distance in world units (the ball's z, clamped at 0, truncated).
  std::int32_t ballDistance = 0;

  /// Appends the receiver unless it is already in the list.
  void AddListener(IListener& listener);
  /// Removes the receiver if it is in the list.
  void RemoveListener(IListener& listener);

  void StartGame();
  void Gamepause();
  void UnPause();
  /// The ball has fallen: state `Falling`, game over one second later.
  void BallFalling();
  /// Game over `delay` seconds later; the state does not change now.
  void GameOverDelay(float delay);
  /// Stores the run's distance as the best distance when it is better: at game over, and when a
  /// run is left before it (a restart or the menu from the pause card).
  void RecordBestDistance();
  /// Ends the run (reached through delayed calls by name): best distance, `IGameOver`.
  void GameOver();
  /// Resumes the run after a continue: every game over still pending is dropped, state `Playing`,
  /// `IOnRespawn`.
  void Continue();

  static void Describe(platform::ClassBuilder<GameManager>& c);

 protected:
  void OnCreate() override;

 private:
  template <class Event>
  void Broadcast(Event event);
};

}  // namespace rollway
