#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/OriginShift.h"

namespace platform {

/// A ribbon behind a moving object, built from the last positions of the object.
///
/// Every frame while it is enabled (and its object active) it forgets the points older than `time`
/// and records the object's position, if it has moved at least `minVertexDistance` from the newest
/// point. The points sit in a ring of fixed capacity: when it is full the oldest is overwritten.
/// Disabling it hides the trail and forgets the points, so that enabling it again starts a fresh
/// trail instead of a streak from where it was. The renderer draws the ribbon from the oldest
/// point through the newest to the object's current position, `width` wide, from `endColor` at the
/// tail to `color` at the head.
class TrailRenderer : public Component, public OriginShiftListener {
 public:
  struct Point {
    glm::vec3 position;
    /// Game time at which the point was recorded.
    double time;
  };

  /// A trail holding at most `capacity` points (at least 2).
  explicit TrailRenderer(std::size_t capacity = 256);

  /// Seconds of game time a point stays in the trail.
  float time = 0.5f;
  float width = 0.5f;
  glm::vec4 color{1, 1, 1, 1};
  glm::vec4 endColor{1, 1, 1, 0};
  /// Closer than this to the newest point, a position is not recorded (an object at rest would
  /// otherwise pile up points in one place).
  float minVertexDistance = 0.05f;
  /// Its light added to what is behind it (a glow) instead of blended over it.
  bool additive = false;

  std::size_t PointCount() const { return count_; }
  std::size_t Capacity() const { return ring_.size(); }
  /// The `index`th point, oldest first.
  const Point& PointAt(std::size_t index) const { return ring_[(first_ + index) % ring_.size()]; }
  /// The recorded positions, oldest first.
  std::vector<glm::vec3> Positions() const;
  /// Forgets every point (after a teleport, say).
  void Clear();
  /// The ribbon moves with the world.
  void OnOriginShift(const glm::vec3& offset) override;

  static void Describe(ClassBuilder<TrailRenderer>& c);

 protected:
  // Joins and leaves the renderers' `RenderRegistry`; leaving, it forgets its points.
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  std::vector<Point> ring_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace platform
