#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "game/PowerUps.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/TiltSource.h"

namespace platform {
class Engine;
}

namespace rollway {

class ActionButton;
class AutoRotateAround;
class DepartBoxTrap;
class MovingBoxTrap;
class SetupPosAndRotate;

/// Steers the ball the way a player would, from what a player sees: the path pieces ahead of the
/// ball and what stands on them. It picks the lane a little ahead that keeps the ball on a floor,
/// clear of obstacles where they will be when the ball gets there (a shuttling box, a swinging or
/// spinning bar, a trap closing), and through diamonds and power-up boxes; when an obstacle cannot
/// be dodged it taps the HUD's shield button, as a player would. All it does goes through the input
/// a recording keeps: the tilt reading it answers, and its taps, which the input system hands the UI
/// in the next frame; it never moves the ball, fires a power-up itself or touches physics. While
/// switched off it reports nothing, so the next tilt source (the device, the keys) takes over.
class Autopilot : public platform::TiltSource {
 public:
  bool enabled = true;
  /// The largest tilt it uses, in g.
  float maxTilt = 1.0f;
  /// Taps the shield button when an obstacle cannot be dodged.
  bool usePowerUps = true;
  /// The pointer its taps are made with, apart from the mouse's and the fingers'.
  static constexpr long long kPointer = 1'000'000;

  std::optional<glm::vec3> Poll(float seconds) override;

 private:
  struct Floor {
    platform::Ref<platform::GameObject> object;
    glm::vec3 back{0}, front{0};  // the top face's centre line
    float halfWidth = 0;
  };
  struct Hazard {
    platform::Ref<platform::GameObject> object;
    platform::Ref<platform::GameObject> mover;  // the object whose motion carries it, if any
    platform::Ref<MovingBoxTrap> shuttle;       // what moves it: a shuttle, a swing or a spin
    platform::Ref<SetupPosAndRotate> swing;
    platform::Ref<AutoRotateAround> spin;
    platform::Ref<DepartBoxTrap> trap;  // the trap it belongs to, if any
    bool leftOfTrap = false;
    /// Its box's world spans as last worked out, for the hierarchy version they are for: most
    /// obstacles stand still, and the eight corners need not be worked out again every look.
    mutable std::uint64_t boxVersion = ~std::uint64_t{0};
    mutable float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  };
  /// What a piece shows, collected once when the piece comes into view.
  struct PieceView {
    platform::Ref<platform::GameObject> piece;
    float minZ = 0, maxZ = 0;
    std::vector<Floor> floors;
    std::vector<Hazard> hazards;
    std::vector<platform::Ref<platform::GameObject>> pickups;
  };

  /// An obstacle ahead as one look at the lanes reads it: the sideways bounds a lane (and the way
  /// over to it, as long as the ball is still on its way when it gets there) must keep out of, and
  /// what a lane within them costs.
  struct Span {
    /// Whether the way over matters (it is close), and the seconds until the ball reaches it.
    bool sweeps = false;
    float reachSeconds = 0;
    float hitLow = 0, hitHigh = 0, nearLow = 0, nearHigh = 0;
    /// The tighter bounds of the way over to a lane.
    float passLow = 0, passHigh = 0;
    float hitCost = 0, nearCost = 0;
  };
  struct Pickup {
    float x = 0, gain = 0;
  };
  /// A bar turning about its middle ahead, spinning or swinging to and fro, as one look reads it (in
  /// the world's x-z plane).
  struct Spinner {
    float pivotX = 0, pivotZ = 0;
    float dirX = 1, dirZ = 0;  // the bar's length now
    float radiansPerSecond = 0;
    /// A swinging bar's swing, valid for the look, with the game time of the look and the axes of
    /// the frame it swings in.
    const SetupPosAndRotate* swing = nullptr;
    double now = 0;
    glm::vec2 frameX{1, 0}, frameZ{0, 1};
    /// Which way the bar lies `seconds` from now.
    glm::vec2 DirectionIn(float seconds) const;
    float halfLength = 0, halfThickness = 0;
    float hitCost = 0, nearCost = 0;
  };
  /// How the ball comes on: its speed forward, how fast it gathers speed, and how fast the tilt can
  /// move it sideways.
  struct Approach {
    float speed = 0, acceleration = 0, steerRate = 0;
    /// Seconds until it has come `dz` further (at least 2 units a second, as if it were rolling).
    float SecondsTo(float dz) const;
    /// What is left after `seconds` of a sideways `gap` the tilt steers it across.
    float GapAfter(float gap, float seconds) const;
    /// How far it comes in `seconds`.
    float DistanceIn(float seconds) const {
      return speed * seconds + 0.5f * acceleration * seconds * seconds;
    }
  };

  void Refresh();
  /// What it keeps of the world where it stood (the pieces' floors, the ball's last place) follows the
  /// world when it has been shifted back toward the origin since the last look.
  void FollowOriginShift();
  /// Taps the HUD's button for `kind` (its press and release, for the next frame) if pressing it
  /// now would fire the power-up. True when it tapped.
  bool TapPowerUp(platform::Engine& engine, PowerUpKind kind);
  static PieceView Look(platform::GameObject& piece);
  /// The hazard as a bar spinning or swinging about its middle, when it is one.
  static std::optional<Spinner> SpinnerOf(const Hazard& hazard);
  /// The sideways span a hazard will cover when the ball, coming on from `ball` as `approach` says,
  /// reaches it, and (`frontZ`) the nearest it may come.
  static std::pair<float, float> SpanAt(const Hazard& hazard, const glm::vec3& ball, const Approach& approach,
                                        float& frontZ);
  /// A trap's box's span over the time the ball takes to roll past it.
  static std::pair<float, float> TrapSpan(const Hazard& hazard, const glm::vec3& ball,
                                          const Approach& approach);
  /// The lane to steer for: the cheapest of the lanes across the floor ahead (off the floors, into
  /// obstacles, far from the ball or from the last choice, away from pickups all cost). `cornered`:
  /// even that one runs into an obstacle close ahead. Nothing when there is no floor ahead.
  std::optional<float> Choose(const glm::vec3& ball, const Approach& approach, bool& cornered) const;
  // The steps of a look, in order; each fills its part of `scratch`.
  void FindNearViews(const glm::vec3& ball) const;
  /// The floor under `z` nearest below the ball (one above it is not the one it rolls to).
  const Floor* FloorAt(const glm::vec3& ball, float z) const;
  const Floor* FloorAhead(const glm::vec3& ball) const;
  void ReadHazardsAndPickups(const glm::vec3& ball, const Approach& approach) const;
  void SampleFloors(const glm::vec3& ball) const;
  void LayLanes(const Floor& ahead, const glm::vec3& ball) const;
  void CostOffFloor() const;
  /// Adds `share` of each sample's weight to the lanes that keep less than `margin` inside a floor.
  void CostOutsideFloors(float margin, float share) const;
  void CostHazards(const glm::vec3& ball, const Approach& approach) const;
  /// The spinning bars' costs, lane by lane: where the bar will be while the ball crosses its circle
  /// on the way to each lane.
  void CostSpinners(const glm::vec3& ball, const Approach& approach) const;
  void CostPickups() const;
  float Cheapest(const glm::vec3& ball, bool& cornered) const;
  /// The floor's centre across the way at `z`, held to its ends.
  static float CentreOf(const Floor& floor, float z);

  /// One moment of the ball's crossing of a spinning bar: when, which way the bar lies, and how far
  /// the ball has come.
  struct SpinnerMoment {
    float t = 0, dirX = 1, dirZ = 0, come = 0;
  };
  /// Lists a look fills and empties again, kept so that a look allocates nothing.
  struct Scratch {
    std::vector<Span> spans;
    std::vector<Spinner> spinners;
    std::vector<Pickup> pickups;
    std::vector<SpinnerMoment> spinnerMoments;
    std::array<std::vector<std::pair<float, float>>, 4>
        lanes;                                  // per sample: (centre, half width) of its floors
    std::vector<float> xs, costs, hazardCosts;  // per candidate lane
    std::vector<std::pair<std::size_t, std::size_t>> onFloor;  // runs of lanes on a floor, [first, last)
    std::vector<const PieceView*> nearViews;                   // the pieces whose floors a look may read
  };

  std::vector<PieceView> views;
  mutable Scratch scratch;
  std::vector<platform::GameObject*> lastPieces;
  std::optional<glm::vec3> lastBall;
  glm::dvec3 seenShift{0, 0, 0};
  float unmovedSeconds = 0;
  float lastTarget = 0;
  platform::Ref<ActionButton> powerUpButtons;
  /// A tap made in the last look reaches the button in this frame: none again until it has.
  bool tapInFlight = false;
  float forwardSpeed = 10;
  float forwardAcceleration = 0;
};

}  // namespace rollway
