/*
 * Records where an object has been as a ring of timed points. `first_` marks the oldest point and
 * `count_` how many follow it in order, so dropping or clearing points changes these two and
 * leaves the slots alone.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

TrailRenderer::TrailRenderer(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 2)) {}

void TrailRenderer::Describe(ClassBuilder<TrailRenderer>& c) {
  c.Field("time", &TrailRenderer::time)
      .Field("width", &TrailRenderer::width)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("additive", &TrailRenderer::additive)
      .Operation("Clear", &TrailRenderer::Clear);
}

std::vector<glm::vec3> TrailRenderer::Positions() const {
  std::vector<glm::vec3> positions;
  positions.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) positions.push_back(PointAt(i).position);
  return positions;
}

void TrailRenderer::OnOriginShift(const glm::vec3& offset) {
  // Moves the unused slots too, which does no harm: a slot is overwritten before it counts again.
  for (Point& point : ring_) point.position -= offset;
}

void TrailRenderer::Clear() {
  first_ = 0;
  count_ = 0;
}

void TrailRenderer::OnEnable() { RenderRegistry::Join(*this); }

void TrailRenderer::OnDisable() {
  RenderRegistry::Leave(*this);
  Clear();
}

void TrailRenderer::OnFrame() {
  const double now = GetEngine().Time().GameTime();
  // Points are stored in time order, so the first one still young enough ends the loop.
  while (count_ > 0 && now - PointAt(0).time >= time) {
    first_ = (first_ + 1) % ring_.size();
    --count_;
  }

  const glm::vec3 position = GetTransform().Position();
  if (count_ > 0 && glm::distance(PointAt(count_ - 1).position, position) < minVertexDistance) return;
  if (count_ == ring_.size()) {
    first_ = (first_ + 1) % ring_.size();
    --count_;
  }
  // With 4 slots, first_ 3 and count_ 2, the new point goes to slot (3 + 2) % 4 = 1.
  ring_[(first_ + count_) % ring_.size()] = {position, now};
  ++count_;
}

}  // namespace platform
