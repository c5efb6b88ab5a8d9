#include "ball/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "hazards/AutoRotateAround.h"
#include "hazards/DepartBoxTrap.h"
#include "hazards/MovingBoxTrap.h"
#include "hazards/SetupPosAndRotate.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "ui/ActionButton.h"
#include "world/HandleSpawnAndSpeed.h"
#include "world/WorldOrigin.h"

namespace rollway {
namespace {

constexpr float kBallRadius = 0.5f;
constexpr float kLookAhead = 11;
/// The engine's fixed physics step: the ball's steering moves it once a step.
constexpr float kPhysicsStep = 0.02f;
/// A frame of the game's, as the hazards see time pass.
constexpr float kFrameSeconds = 1.0f / 60;
/// The steering closes the gap to its lane over about this many steps.
constexpr float kSettleSteps = 6;
/// How far a lane keeps from a floor's edge to count as on it, and how far to count as on its edge.
constexpr float kFloorMargin = 0.45f;
constexpr float kEdgeMargin = 0.05f;
/// How far ahead the floor lies whose lanes a look chooses among.
constexpr float kProbeDz = 2.5f;
/// The distances ahead at which a look reads the floors across the way, and what a lane off them
/// costs there: the near ones weigh most.
constexpr float kSampleDz[] = {1.5f, 3.5f, 6.0f, 9.0f};
constexpr float kSampleWeight[] = {6.0f, 4.0f, 2.0f, 0.8f};

/// The world x-span and z-span of an object drawn as a scaled unit box.
void BoxSpan(const platform::GameObject& object, float& minX, float& maxX, float& minZ, float& maxZ) {
  const platform::Transform& t = object.GetTransform();
  minX = minZ = std::numeric_limits<float>::max();
  maxX = maxZ = std::numeric_limits<float>::lowest();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner =
        t.TransformPoint({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minZ = std::min(minZ, corner.z);
    maxZ = std::max(maxZ, corner.z);
  }
}

/// Adds `amount` to each of `values[from, to)`, four at a time where it can: each sum is the one
/// the lone addition gives.
void AddToEach(float* values, std::size_t from, std::size_t to, float amount) {
  using Four = float __attribute__((vector_size(4 * sizeof(float))));
  std::size_t i = from;
  for (; i + 4 <= to; i += 4) {
    Four four;
    std::memcpy(&four, values + i, sizeof four);
    four += amount;
    std::memcpy(values + i, &four, sizeof four);
  }
  for (; i < to; ++i) values[i] += amount;
}

/// Where a shuttling coordinate will be after `seconds`, bouncing between its end points.
float Shuttle(float at, bool towardA, const MovingBoxTrap& trap, float seconds) {
  const float span = trap.posPointB - trap.posPointA;
  if (!(span > 0) || !trap.Enabled()) return at;
  float travel = trap.movingSpeed * seconds;
  for (int i = 0; i < 8 && travel > 0; ++i) {
    const float room = towardA ? at - trap.posPointA : trap.posPointB - at;
    if (travel <= room) return towardA ? at - travel : at + travel;
    travel -= std::max(room, 0.0f);
    at = towardA ? trap.posPointA : trap.posPointB;
    towardA = !towardA;
  }
  return at;
}

}  // namespace

Autopilot::PieceView Autopilot::Look(platform::GameObject& piece) {
  PieceView view;
  view.piece = piece;
  view.minZ = std::numeric_limits<float>::max();
  view.maxZ = std::numeric_limits<float>::lowest();
  // Depth first through the piece: floors, the obstacles with whatever moves them, the pickups.
  struct Walk {
    PieceView& view;
    void Visit(platform::GameObject& object, platform::GameObject* mover, DepartBoxTrap* trap, bool left) {
      if (object.Get<AutoRotateAround>() != nullptr || object.Get<SetupPosAndRotate>() != nullptr ||
          object.Get<MovingBoxTrap>() != nullptr) {
        mover = &object;
      }
      if (auto* found = object.Get<DepartBoxTrap>()) trap = found;
      if (trap != nullptr && trap->boxLeft.Get() == &object) left = true;
      const std::string& tag = object.Tag();
      if (tag == "Path" && object.Get<platform::BoxCollider>() != nullptr) {
        const platform::Transform& t = object.GetTransform();
        Floor floor{object, t.TransformPoint({0, 0.5f, -0.5f}), t.TransformPoint({0, 0.5f, 0.5f}),
                    t.LossyScale().x * 0.5f};
        view.minZ = std::min(view.minZ, floor.back.z);
        view.maxZ = std::max(view.maxZ, floor.front.z);
        view.floors.push_back(floor);
      } else if (tag == "Finish") {
        Hazard hazard;
        hazard.object = object;
        if (mover != nullptr) {
          hazard.mover = *mover;
          hazard.shuttle = mover->Get<MovingBoxTrap>();
          hazard.swing = mover->Get<SetupPosAndRotate>();
          hazard.spin = mover->Get<AutoRotateAround>();
        }
        if (trap != nullptr) hazard.trap = *trap;
        hazard.leftOfTrap = left;
        view.hazards.push_back(hazard);
      } else if (tag == "Dinamond" || tag == "ItemBox") {
        view.pickups.emplace_back(&object);
      }
      for (platform::Transform* child : object.GetTransform().Children())
        Visit(child->Owner(), mover, trap, left);
    }
  };
  Walk{view}.Visit(piece, nullptr, nullptr, false);
  return view;
}

void Autopilot::FollowOriginShift() {
  const glm::dvec3 shift = WorldOrigin::Shifted();
  if (shift == seenShift) return;
  const glm::vec3 offset(shift - seenShift);
  seenShift = shift;
  if (lastBall) *lastBall -= offset;
  for (PieceView& view : views) {
    view.minZ -= offset.z;
    view.maxZ -= offset.z;
    for (Floor& floor : view.floors) {
      floor.back -= offset;
      floor.front -= offset;
    }
  }
}

void Autopilot::Refresh() {
  // Most looks: the same pieces as last time, found without making a list.
  const std::vector<platform::Transform*>* children =
      HandleSpawnAndSpeed::Instance ? &HandleSpawnAndSpeed::Instance->GetTransform().Children() : nullptr;
  if (!views.empty() && children != nullptr && children->size() == lastPieces.size() &&
      std::equal(children->begin(), children->end(), lastPieces.begin(),
                 [](const platform::Transform* child, const platform::GameObject* piece) {
                   return &child->Owner() == piece;
                 })) {
    return;
  }
  std::vector<platform::GameObject*> pieces;
  if (children != nullptr) {
    for (platform::Transform* child : *children) pieces.push_back(&child->Owner());
  }
  if (pieces == lastPieces && !views.empty()) return;
  std::vector<PieceView> next;
  if (views.empty()) {
    // Before the spawner's first piece the ball is on the start piece, which stands alone.
    if (platform::GameObject* start = platform::Engine::Current().FindObject("PathStart"))
      next.push_back(Look(*start));
  }
  for (PieceView& view : views) {
    if (view.piece && (std::find(pieces.begin(), pieces.end(), view.piece.Get()) != pieces.end() ||
                       !view.piece->GetTransform().Parent())) {
      next.push_back(std::move(view));
    }
  }
  for (platform::GameObject* piece : pieces) {
    if (std::none_of(next.begin(), next.end(),
                     [piece](const PieceView& v) { return v.piece.Get() == piece; })) {
      next.push_back(Look(*piece));
    }
  }
  views = std::move(next);
  lastPieces = std::move(pieces);
}

std::pair<float, float> Autopilot::TrapSpan(const Hazard& hazard, const glm::vec3& ball,
                                            const Approach& approach) {
  // The boxes slide at their speed from where they are to their targets, starting once the ball
  // comes within the trap's reach: where a box is while the ball rolls past it depends on the
  // ball's speed. A closing gate's box leaves the side lane only just in time for a fast ball.
  const DepartBoxTrap& trap = *hazard.trap;
  const platform::GameObject* box = hazard.leftOfTrap ? trap.boxLeft.Get() : trap.boxRight.Get();
  const float progress = trap.Progress();
  if (box == nullptr || box->GetTransform().Parent() == nullptr || !(progress < 1)) {
    return {hazard.minX, hazard.maxX};
  }
  const glm::vec3 target = box->GetTransform().Parent()->TransformPoint(
      hazard.leftOfTrap ? trap.localLeftPos : trap.localRightPos);
  const float travel = target.x - box->GetTransform().Position().x;  // what is left of its way
  float startsIn = 0;
  if (!trap.IsWorking()) {
    const glm::vec3 toTrap = trap.GetTransform().Position() - ball;
    const float reach = DepartBoxTrap::kDetectPlayerDistance;
    const float aside = toTrap.x * toTrap.x + toTrap.y * toTrap.y;
    // Out of its reach across the way, it never starts: the boxes stay.
    if (!(aside < reach * reach)) return {hazard.minX, hazard.maxX};
    // It notices the ball in one frame and moves the boxes from the next.
    startsIn = approach.SecondsTo(toTrap.z - std::sqrt(reach * reach - aside)) + kFrameSeconds;
  }
  auto shiftAt = [&](float seconds) {
    const float moved = std::clamp((seconds - startsIn) * trap.moveSpeed, 0.0f, 1 - progress);
    return travel * moved / (1 - progress);
  };
  // From the moment the ball touches the box's front to the moment it is past its back.
  const float in = shiftAt(approach.SecondsTo(hazard.minZ - ball.z - kBallRadius));
  const float out = shiftAt(approach.SecondsTo(hazard.maxZ - ball.z + kBallRadius));
  return {hazard.minX + std::min(in, out), hazard.maxX + std::max(in, out)};
}

std::pair<float, float> Autopilot::SpanAt(const Hazard& hazard, const glm::vec3& ball,
                                          const Approach& approach, float& frontZ) {
  const std::uint64_t version = hazard.object->GetTransform().HierarchyVersion();
  if (version != hazard.boxVersion) {
    BoxSpan(*hazard.object, hazard.minX, hazard.maxX, hazard.minZ, hazard.maxZ);
    hazard.boxVersion = version;
  }
  const float minX = hazard.minX, maxX = hazard.maxX, minZ = hazard.minZ, maxZ = hazard.maxZ;
  frontZ = minZ;
  if (hazard.trap) return TrapSpan(hazard, ball, approach);
  const float seconds = approach.SecondsTo(hazard.object->GetTransform().Position().z - ball.z);
  if (!hazard.mover) return {minX, maxX};
  const platform::GameObject& mover = *hazard.mover;
  if (const MovingBoxTrap* shuttle = hazard.shuttle.Get()) {
    const float at = mover.GetTransform().LocalPosition()[static_cast<int>(shuttle->axis)];
    const float shift =
        shuttle->axis == MovingBoxTrap::AXIS::X ? Shuttle(at, shuttle->move2A, *shuttle, seconds) - at : 0;
    return {minX + shift, maxX + shift};
  }
  // A bar turning about its pivot may be anywhere on its circle by then.
  const SetupPosAndRotate* swing = hazard.swing.Get();
  const bool swings = swing != nullptr && swing->Swings();
  if (!swings && !hazard.spin) return {minX, maxX};
  const float reach = std::max(maxX - minX, maxZ - minZ) * 0.5f;
  const glm::vec3 pivot = mover.GetTransform().Position();
  frontZ = std::min(minZ, pivot.z - reach);
  if (swings) {
    const float sweep = reach * std::sin(glm::radians(std::min(swing->maxAngle, 90.0f))) + 0.4f;
    return {std::min(minX, pivot.x - sweep), std::max(maxX, pivot.x + sweep)};
  }
  return {pivot.x - reach, pivot.x + reach};
}

float Autopilot::Approach::GapAfter(float gap, float seconds) const {
  // The tilt closes a sixth of the gap each step, at most `steerRate`: at full tilt until the gap is
  // six steps' worth, then ever more slowly.
  const float settle = kSettleSteps * kPhysicsStep;
  const float near = steerRate * settle;
  const float full = std::max(gap - near, 0.0f) / std::max(steerRate, 1e-3f);
  if (seconds <= full) return gap - steerRate * seconds;
  return std::min(gap, near) * std::exp(-(seconds - full) / settle);
}

float Autopilot::Approach::SecondsTo(float dz) const {
  if (!(dz > 0)) return 0;
  const float rolling = dz / std::max(speed, 2.0f);
  if (!(acceleration > 0.05f)) return rolling;
  const float gathering = (std::sqrt(speed * speed + 2 * acceleration * dz) - speed) / acceleration;
  return std::min(rolling, gathering);
}

std::optional<float> Autopilot::Choose(const glm::vec3& ball, const Approach& approach,
                                       bool& cornered) const {
  FindNearViews(ball);
  const Floor* ahead = FloorAhead(ball);
  if (ahead == nullptr) return std::nullopt;
  ReadHazardsAndPickups(ball, approach);
  SampleFloors(ball);
  LayLanes(*ahead, ball);
  CostOffFloor();
  CostHazards(ball, approach);
  CostSpinners(ball, approach);
  CostPickups();
  return Cheapest(ball, cornered);
}

float Autopilot::CentreOf(const Floor& floor, float z) {
  const float along =
      std::clamp((z - floor.back.z) / std::max(floor.front.z - floor.back.z, 1e-3f), 0.0f, 1.0f);
  return floor.back.x + (floor.front.x - floor.back.x) * along;
}

void Autopilot::FindNearViews(const glm::vec3& ball) const {
  // Every floor a look reads lies between half a unit and nine units ahead (a sum with a larger
  // step is never smaller): the pieces wholly outside that are left out once, not at every sample.
  std::vector<const PieceView*>& nearViews = scratch.nearViews;
  nearViews.clear();
  const float nearest = ball.z + 0.5f, farthest = ball.z + 9.0f;
  for (const PieceView& view : views) {
    if (!(farthest < view.minZ - 1 || nearest > view.maxZ + 1)) nearViews.push_back(&view);
  }
}

const Autopilot::Floor* Autopilot::FloorAt(const glm::vec3& ball, float z) const {
  const Floor* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const PieceView* nearView : scratch.nearViews) {
    const PieceView& view = *nearView;
    if (z < view.minZ - 1 || z > view.maxZ + 1) continue;
    for (const Floor& floor : view.floors) {
      if (!floor.object || z < floor.back.z || z > floor.front.z) continue;
      const float along = (z - floor.back.z) / std::max(floor.front.z - floor.back.z, 1e-3f);
      const float height = floor.back.y + (floor.front.y - floor.back.y) * along;
      if (height > ball.y + 1.0f) continue;  // a floor above the ball is not the one it rolls to
      const float score = std::abs(ball.y - kBallRadius - height);
      if (score < bestScore) {
        bestScore = score;
        best = &floor;
      }
    }
  }
  return best;
}

const Autopilot::Floor* Autopilot::FloorAhead(const glm::vec3& ball) const {
  // The floor the ball will be on a little ahead, or else the one just in front of it.
  const Floor* ahead = FloorAt(ball, ball.z + kProbeDz);
  return ahead != nullptr ? ahead : FloorAt(ball, ball.z + 0.5f);
}

void Autopilot::ReadHazardsAndPickups(const glm::vec3& ball, const Approach& approach) const {
  // Each obstacle's span when the ball gets there, and the pickups, with what each adds to a lane's
  // cost worked out here rather than once per lane.
  std::vector<Span>& spans = scratch.spans;
  std::vector<Spinner>& spinners = scratch.spinners;
  std::vector<Pickup>& pickups = scratch.pickups;
  spans.clear();
  spinners.clear();
  pickups.clear();
  constexpr float kMargin = kBallRadius + 0.45f;
  // On its way across, the ball need only just miss it.
  constexpr float kPassMargin = kBallRadius + 0.1f;
  for (const PieceView& view : views) {
    if (view.maxZ < ball.z - 1 || view.minZ > ball.z + kLookAhead) continue;
    for (const Hazard& hazard : view.hazards) {
      if (!hazard.object || !hazard.object->ActiveInHierarchy()) continue;
      const float dz = hazard.object->GetTransform().Position().z - ball.z;
      if (dz > kLookAhead) continue;
      const float nearness = 1.0f / (1.0f + std::max(dz, 0.0f) * 0.25f);
      if (const std::optional<Spinner> spinner = SpinnerOf(hazard)) {
        // Its far arm sweeps round behind its middle too: it is behind only once out of reach.
        if (dz + spinner->halfLength + kBallRadius + spinner->halfThickness < 0) continue;
        spinners.push_back(*spinner);
        spinners.back().hitCost = 14.0f * nearness;
        spinners.back().nearCost = 1.5f * nearness;
        continue;
      }
      if (dz < -1.2f) continue;
      float frontZ = 0;
      const auto [low, high] = SpanAt(hazard, ball, approach, frontZ);
      Span span;
      // Close ahead, the way over to a lane must not cross it either, as far as the ball is still on
      // its way across when it gets there (from a standstill it has time to get across).
      span.sweeps = dz < 4.5f;
      span.reachSeconds = approach.SecondsTo(frontZ - ball.z - kBallRadius);
      span.hitLow = low - kMargin;
      span.hitHigh = high + kMargin;
      span.passLow = low - kPassMargin;
      span.passHigh = high + kPassMargin;
      span.nearLow = low - kMargin - 0.5f;
      span.nearHigh = high + kMargin + 0.5f;
      span.hitCost = 14.0f * nearness;
      span.nearCost = 1.5f * nearness;  // room to spare is worth a little steering
      spans.push_back(span);
    }
    for (const auto& pickup : view.pickups) {
      if (!pickup || !pickup->ActiveInHierarchy()) continue;
      const glm::vec3 p = pickup->GetTransform().Position();
      const float dz = p.z - ball.z;
      if (dz < 0.5f || dz > 8) continue;
      const float worth = pickup->CompareTag("ItemBox") ? 2.0f : 0.9f;
      pickups.push_back({p.x, worth / (1.0f + dz * 0.2f)});
    }
  }
}

void Autopilot::SampleFloors(const glm::vec3& ball) const {
  // The floors across the way at a few distances ahead: a lane off them is a fall.
  for (std::size_t i = 0; i < std::size(kSampleDz); ++i) {
    std::vector<std::pair<float, float>>& lanes = scratch.lanes[i];  // (centre, half width left for the ball)
    lanes.clear();
    const float z = ball.z + kSampleDz[i];
    for (const PieceView* nearView : scratch.nearViews) {
      const PieceView& view = *nearView;
      if (z < view.minZ - 1 || z > view.maxZ + 1) continue;
      for (const Floor& floor : view.floors) {
        if (!floor.object || z < floor.back.z || z > floor.front.z) continue;
        lanes.emplace_back(CentreOf(floor, z), floor.halfWidth);
      }
    }
  }
}

void Autopilot::LayLanes(const Floor& ahead, const glm::vec3& ball) const {
  // The candidate lanes across the floor ahead, and each one's cost, built up term by term over
  // all lanes at once by the steps that follow: each lane adds its terms in the same order as if it
  // were costed alone.
  const float centre = CentreOf(ahead, ball.z + kProbeDz);
  const float reach = std::max(ahead.halfWidth + 2.5f, 3.0f);
  std::vector<float>& xs = scratch.xs;
  xs.clear();
  for (float x = centre - reach; x <= centre + reach + 1e-3f; x += 0.2f) xs.push_back(x);
  const std::size_t count = xs.size();
  std::vector<float>& costs = scratch.costs;
  costs.resize(count);
  scratch.hazardCosts.assign(count, 0.0f);
  // Steering costs a little, changing one's mind a little more.
  for (std::size_t i = 0; i < count; ++i) {
    costs[i] = 0.12f * std::abs(xs[i] - ball.x) + 0.15f * std::abs(xs[i] - lastTarget);
  }
}

void Autopilot::CostOffFloor() const {
  // A lane off the floor is a fall; one at its very edge, on it still, costs a little: it is where a
  // ball gets past what sweeps the rest of the floor (a spinning bar's circle), and from where a
  // little drift drops it.
  constexpr float kEdgeShare = 0.3f;
  CostOutsideFloors(kFloorMargin, kEdgeShare);
  CostOutsideFloors(kEdgeMargin, 1 - kEdgeShare);
}

void Autopilot::CostOutsideFloors(float margin, float share) const {
  // The near samples matter most. The lanes on one floor are a run of neighbours (the distance to
  // its centre falls, then rises, as the lanes go across), so its edges are found by halving rather
  // than by testing every lane, and only the lanes between the runs pay. A straight floor shows the
  // same centre and width at every sample: its run is found once.
  const std::vector<float>& xs = scratch.xs;
  std::vector<float>& costs = scratch.costs;
  std::vector<std::pair<std::size_t, std::size_t>>& onFloor = scratch.onFloor;
  struct Run {
    float centre = std::numeric_limits<float>::quiet_NaN(), halfWidth = 0;  // NaN: none yet
    std::size_t first = 0, last = 0;
  } lastRun;
  for (std::size_t s = 0; s < std::size(kSampleDz); ++s) {
    onFloor.clear();
    for (const auto& [laneCentre, floorHalfWidth] : scratch.lanes[s]) {
      const float halfWidth = floorHalfWidth - margin;
      if (laneCentre == lastRun.centre && halfWidth == lastRun.halfWidth) {
        onFloor.emplace_back(lastRun.first, lastRun.last);
        continue;
      }
      auto on = [&, c = laneCentre, w = halfWidth](float x) { return std::abs(x - c) <= w; };
      // The lane nearest the centre is one of the two about where the centre falls.
      const auto at = std::lower_bound(xs.begin(), xs.end(), laneCentre);
      auto inside = xs.end();
      if (at != xs.end() && on(*at)) inside = at;
      if (at != xs.begin() && on(*std::prev(at))) inside = std::prev(at);
      if (inside == xs.end()) continue;
      const auto first = std::partition_point(xs.begin(), inside, [&](float x) { return !on(x); });
      const auto last = std::partition_point(inside, xs.end(), on);
      lastRun = {laneCentre, halfWidth, static_cast<std::size_t>(first - xs.begin()),
                 static_cast<std::size_t>(last - xs.begin())};
      onFloor.emplace_back(lastRun.first, lastRun.last);
    }
    std::sort(onFloor.begin(), onFloor.end());
    std::size_t from = 0;
    const float cost = kSampleWeight[s] * share;
    auto offFloor = [&](std::size_t to) { AddToEach(costs.data(), from, to, cost); };
    for (const auto& [first, last] : onFloor) {
      offFloor(first);
      from = std::max(from, last);
    }
    offFloor(xs.size());
  }
}

void Autopilot::CostHazards(const glm::vec3& ball, const Approach& approach) const {
  const std::vector<float>& xs = scratch.xs;
  std::vector<float>& hazardCosts = scratch.hazardCosts;
  for (const Span& span : scratch.spans) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const float x = xs[i];
      const float gap = ball.x - x;
      const float stillAt = x + std::copysign(approach.GapAfter(std::abs(gap), span.reachSeconds), gap);
      const float from = span.sweeps ? std::min(stillAt, x) : x;
      const float to = span.sweeps ? std::max(stillAt, x) : x;
      if ((x > span.hitLow && x < span.hitHigh) || (to > span.passLow && from < span.passHigh)) {
        hazardCosts[i] += span.hitCost;
      } else if (to > span.nearLow && from < span.nearHigh) {
        hazardCosts[i] += span.nearCost;
      }
    }
  }
}

std::optional<Autopilot::Spinner> Autopilot::SpinnerOf(const Hazard& hazard) {
  const AutoRotateAround* spin = hazard.spin.Get();
  const SetupPosAndRotate* swing = hazard.swing.Get();
  const bool spins = spin != nullptr && spin->IsActiveAndEnabled() && spin->axis == AutoRotateAround::AXIS::Y;
  const bool swings = swing != nullptr && swing->IsActiveAndEnabled() && swing->Swings();
  if (!(spins || swings) || hazard.trap || hazard.shuttle) return std::nullopt;
  auto across = [](const glm::vec3& v) { return glm::vec2(v.x, v.z); };
  const platform::Transform& bar = hazard.object->GetTransform();
  const glm::vec2 length = across(bar.TransformDirection({1, 0, 0}));
  if (!(glm::length(length) > 1e-3f)) return std::nullopt;
  const platform::Transform& pivot = hazard.mover->GetTransform();
  const glm::vec3 scale = bar.LossyScale();
  Spinner spinner;
  spinner.pivotX = pivot.Position().x;
  spinner.pivotZ = pivot.Position().z;
  spinner.dirX = length.x / glm::length(length);
  spinner.dirZ = length.y / glm::length(length);
  spinner.halfLength = std::abs(scale.x) * 0.5f;
  spinner.halfThickness = std::abs(scale.z) * 0.5f;
  if (swings) {
    // It swings about its pivot's y axis in the frame of the pivot's parent.
    spinner.swing = swing;
    spinner.now = platform::Engine::Current().Time().GameTime();
    if (const platform::Transform* frame = pivot.Parent()) {
      spinner.frameX = across(frame->TransformDirection({1, 0, 0}));
      spinner.frameZ = across(frame->TransformDirection({0, 0, 1}));
    }
  } else {
    spinner.radiansPerSecond = glm::radians(spin->speed);
  }
  return spinner;
}

glm::vec2 Autopilot::Spinner::DirectionIn(float seconds) const {
  if (swing != nullptr) {
    // A turn about +y takes x toward −z.
    const float turn = glm::radians(swing->AngleAt(now + seconds));
    const glm::vec2 along = frameX * std::cos(turn) - frameZ * std::sin(turn);
    const float size = glm::length(along);
    return size > 1e-6f ? along / size : glm::vec2(dirX, dirZ);
  }
  const float turn = radiansPerSecond * seconds;
  const float c = std::cos(turn), s = std::sin(turn);
  return {dirX * c + dirZ * s, -dirX * s + dirZ * c};
}

void Autopilot::CostSpinners(const glm::vec3& ball, const Approach& approach) const {
  // The ball is hit if, at some moment while it crosses the bar's circle, it is nearer the bar than
  // its radius, and a little. Each moment: where the ball is along the way (it comes on at its speed,
  // gathering more), where it is across (it steers over to the lane as the tilt moves it), and which
  // way the bar lies by then (it turns at its speed about its middle).
  constexpr float kHitMargin = 0.1f;
  constexpr float kNearMargin = kHitMargin + 0.5f;
  const std::vector<float>& xs = scratch.xs;
  std::vector<float>& hazardCosts = scratch.hazardCosts;
  std::vector<SpinnerMoment>& moments = scratch.spinnerMoments;
  for (const Spinner& spinner : scratch.spinners) {
    const float hit = kBallRadius + kHitMargin;
    const float near = kBallRadius + kNearMargin;
    const float reach = std::hypot(spinner.halfLength, spinner.halfThickness) + near;
    const float ahead = spinner.pivotZ - ball.z;
    if (ahead + reach < 0) continue;  // passed
    const float from = approach.SecondsTo(ahead - reach);
    const float to = std::min(approach.SecondsTo(ahead + reach), from + 8.0f);
    // Moments close enough that neither the ball nor the bar's end moves far between two of them.
    const int count = std::clamp(static_cast<int>(std::ceil((to - from) / 0.03f)), 4, 64);
    moments.clear();
    for (int k = 0; k <= count; ++k) {
      const float t = from + (to - from) * static_cast<float>(k) / static_cast<float>(count);
      const glm::vec2 dir = spinner.DirectionIn(t);
      moments.push_back({t, dir.x, dir.y, approach.DistanceIn(t)});
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const float gap = ball.x - xs[i];
      float nearest = std::numeric_limits<float>::max();
      for (const SpinnerMoment& m : moments) {
        const float rx = xs[i] + std::copysign(approach.GapAfter(std::abs(gap), m.t), gap) - spinner.pivotX;
        const float rz = ball.z + m.come - spinner.pivotZ;
        // The bar is a long box: how far the ball's centre is from it, along it and across it.
        const float along = std::max(std::abs(rx * m.dirX + rz * m.dirZ) - spinner.halfLength, 0.0f);
        const float across = std::max(std::abs(rz * m.dirX - rx * m.dirZ) - spinner.halfThickness, 0.0f);
        nearest = std::min(nearest, std::hypot(along, across));
      }
      if (nearest < hit) {
        hazardCosts[i] += spinner.hitCost;
      } else if (nearest < near) {
        hazardCosts[i] += spinner.nearCost;
      }
    }
  }
}

void Autopilot::CostPickups() const {
  const std::vector<float>& xs = scratch.xs;
  std::vector<float>& costs = scratch.costs;
  for (const Pickup& pickup : scratch.pickups) {
    // The lanes within reach of a pickup are neighbours too: pickup.x − x falls as the lanes go
    // across, so those below 0.7 and above −0.7 follow one another.
    const auto near =
        std::partition_point(xs.begin(), xs.end(), [&](float x) { return pickup.x - x >= 0.7f; });
    const auto past = std::partition_point(near, xs.end(), [&](float x) { return pickup.x - x > -0.7f; });
    for (std::size_t i = near - xs.begin(); i < static_cast<std::size_t>(past - xs.begin()); ++i) {
      costs[i] -= pickup.gain;
    }
  }
}

float Autopilot::Cheapest(const glm::vec3& ball, bool& cornered) const {
  float best = ball.x;
  float bestCost = std::numeric_limits<float>::max();
  float bestHazardCost = 0;
  for (std::size_t i = 0; i < scratch.xs.size(); ++i) {
    const float cost = scratch.costs[i] + scratch.hazardCosts[i];
    if (cost < bestCost) {
      bestCost = cost;
      best = scratch.xs[i];
      bestHazardCost = scratch.hazardCosts[i];
    }
  }
  // The best lane still runs into something close ahead: nothing steering can do.
  cornered = bestHazardCost > 7.0f;
  return best;
}

bool Autopilot::TapPowerUp(platform::Engine& engine, PowerUpKind kind) {
  if (!powerUpButtons) powerUpButtons = engine.FindComponent<ActionButton>();
  if (!powerUpButtons || !powerUpButtons->Ready(kind)) return false;
  const platform::Button* button = powerUpButtons->controls[kind].button.Get();
  auto* ui = engine.GetSystem<platform::UiSystem>();
  auto* input = engine.GetSystem<platform::Input>();
  if (button == nullptr || !button->interactable || !button->Shown() || ui == nullptr || input == nullptr) {
    return false;
  }
  const glm::vec2 screen(ui->ScreenSize());
  if (!(screen.x > 0 && screen.y > 0)) return false;
  platform::PointerEvent tap;
  tap.pointerId = kPointer;
  tap.position = button->ScreenRect().Center() / screen;
  tap.phase = platform::PointerEvent::Phase::Down;
  input->PushPointerEvent(tap);
  tap.phase = platform::PointerEvent::Phase::Up;
  input->PushPointerEvent(tap);
  return true;
}

std::optional<glm::vec3> Autopilot::Poll(float seconds) {
  if (!enabled) return std::nullopt;
  platform::Engine* engine = platform::Engine::CurrentOrNull();
  if (engine == nullptr || !GameManager::Instance || !GameManager::Instance->Ball) return std::nullopt;
  BallController& controller = *GameManager::Instance->Ball;
  FollowOriginShift();
  const glm::vec3 ball = controller.GetTransform().Position();

  // Put back on the path (a continue) or on a new one: it starts again from a standstill, and what
  // it saw of the ball's motion before says nothing of it now.
  if (lastBall && (ball.z < lastBall->z - 1 || glm::distance(ball, *lastBall) > 20)) {
    lastBall.reset();
    unmovedSeconds = 0;
    forwardSpeed = 0;
    forwardAcceleration = 0;
    lastTarget = ball.x;
  }
  // The drift a player sees: how far the ball moved since it last moved. A frame between physics
  // steps shows it where it was; its motion is over the time since it last moved, or the frames
  // with a step would read too fast.
  float drift = 0;
  if (lastBall && seconds > 0) {
    unmovedSeconds += seconds;
    if (ball != *lastBall) {
      drift = (ball.x - lastBall->x) / unmovedSeconds;
      const float vz = (ball.z - lastBall->z) / unmovedSeconds;
      if (std::isfinite(vz) && vz > 0 && vz < 60) {
        const float was = forwardSpeed;
        forwardSpeed += (vz - forwardSpeed) * 0.2f;
        // How fast it gathers speed: a ball rolling off from a standstill gets to an obstacle
        // sooner than its speed now says.
        forwardAcceleration +=
            (std::clamp((forwardSpeed - was) / unmovedSeconds, 0.0f, 8.0f) - forwardAcceleration) * 0.1f;
      }
      unmovedSeconds = 0;
    }
  }
  lastBall = ball;

  Refresh();
  bool cornered = false;
  // At full tilt a physics step moves the ball `speedMobile` sideways.
  const Approach approach{forwardSpeed, forwardAcceleration, controller.speedMobile * maxTilt / kPhysicsStep};
  if (const auto target = Choose(ball, approach, cornered)) lastTarget = *target;
  if (tapInFlight) {
    tapInFlight = false;
  } else if (cornered && usePowerUps && controller.IsPlaying()) {
    tapInFlight = TapPowerUp(*engine, PowerUpKind::Shield);
  }

  // Each physics step moves the ball by tilt × speedMobile; close the gap over about six steps
  // and lean against the drift.
  const float perStep = std::max(controller.speedMobile, 1e-3f);
  float tilt = (lastTarget - ball.x) / (perStep * kSettleSteps) - drift * kPhysicsStep / perStep * 0.5f;
  tilt = std::clamp(tilt, -maxTilt, maxTilt);
  return glm::vec3(tilt, 0, -std::sqrt(std::max(0.0f, 1 - tilt * tilt)));
}

}  // namespace rollway
