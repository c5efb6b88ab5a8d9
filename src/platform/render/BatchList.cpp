/*
 * Turns a frame's renderers into instanced batches. `Add` culls a renderer, finds or opens the
 * batch for its mesh and material, and stores the instance in arrival order beside its batch
 * number; `Sort` then orders the batches and moves the instances into matching runs. A frame goes
 * `Clear`, its `Add` calls, then one `Sort`, since sorting drops the lookup and leaves the stored
 * batch numbers referring to the old order.
 */
#include "platform/render/BatchList.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/render/Frustum.h"
#include "platform/render/WorldBend.h"

namespace platform {

std::size_t BatchList::KeyHash::operator()(const std::pair<const Mesh*, const Material*>& key) const {
  const std::size_t a = std::hash<const void*>()(key.first);
  const std::size_t b = std::hash<const void*>()(key.second);
  return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

void BatchList::Clear() {
  index_.clear();
  batches_.clear();
  gathered_.clear();
  batchOf_.clear();
  instances_.clear();
  culled_ = 0;
}

bool BatchList::Add(const MeshRef& mesh, const Material& material, const glm::mat4& relativeModel,
                    const Frustum& frustum, const WorldBend& bend) {
  const glm::mat3 linear(relativeModel);
  // The normal matrix below needs an inverse, which a flattened matrix lacks. A uniform scale
  // under about 0.0001 falls below this limit, and is not counted as culled.
  if (std::abs(glm::determinant(linear)) < 1e-12f) return false;  // scaled to nothing
  if (!frustum.Intersects(bend.Apply(mesh->LocalBounds().Transformed(relativeModel)))) {
    ++culled_;
    return false;
  }
  const float distance = glm::length(glm::vec3(relativeModel[3]));
  // The batch count is the index a new batch is about to get; for a key already present,
  // `try_emplace` changes nothing and yields the stored index.
  const auto [found, added] =
      index_.try_emplace({mesh.get(), &material}, static_cast<std::uint32_t>(batches_.size()));
  if (added) {
    Batch batch;
    batch.mesh = &mesh;
    batch.material = &material;
    batch.nearest = distance;
    batch.transparent = Transparent(material);
    batches_.push_back(batch);
  }
  Batch& batch = batches_[found->second];
  batch.nearest = std::min(batch.nearest, distance);
  ++batch.count;

  DrawInstance instance;
  std::copy_n(glm::value_ptr(relativeModel), 16, instance.model);
  const glm::mat3 normal = glm::inverseTranspose(linear);
  std::copy_n(glm::value_ptr(normal), 9, instance.normal);
  gathered_.push_back(instance);
  batchOf_.push_back(found->second);
  return true;
}

void BatchList::Sort() {
  order_.resize(batches_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Batch& x = batches_[a];
    const Batch& y = batches_[b];
    if (x.transparent != y.transparent) return !x.transparent;
    return x.transparent ? x.nearest > y.nearest : x.nearest < y.nearest;
  });

  // Lay the instances out batch after batch: each batch's start, then each instance to its place.
  std::vector<Batch> sorted;
  sorted.reserve(batches_.size());
  std::vector<std::size_t> next(batches_.size());
  std::size_t first = 0;
  for (std::uint32_t index : order_) {
    Batch batch = batches_[index];
    batch.first = first;
    next[index] = first;
    first += batch.count;
    sorted.push_back(batch);
  }
  instances_.resize(gathered_.size());
  // `next` holds each batch's next free slot, by old index. With counts 2 and 1 and batch 1 drawn
  // first, it starts as {1, 0}, so instances of batches 0, 1, 0 land in slots 1, 0, 2.
  for (std::size_t i = 0; i < gathered_.size(); ++i) instances_[next[batchOf_[i]]++] = gathered_[i];
  batches_ = std::move(sorted);
  index_.clear();
}

}  // namespace platform
