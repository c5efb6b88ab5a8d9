#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rollway {

/// Lays out the children of a template in a world-aligned design frame whose origin is the
/// template's root. Templates are copied at a fixed rotation (path pieces at (−45, 0, 0)); the
/// builder turns every design pose into the local pose that lands on it after that rotation, so a
/// floor designed to descend gently descends gently in the world.
class PieceBuilder {
 public:
  PieceBuilder(platform::GameObject& root, const glm::quat& spawnRotation);

  /// A child at a design position and rotation.
  platform::GameObject& Child(const std::string& name, const glm::vec3& position,
                              const glm::quat& rotation = glm::quat(1, 0, 0, 0));
  /// A floor slab tagged "Path" whose top surface starts at `from` and runs `length` forward,
  /// pitched down by `slopeDegrees`, `width` wide. Returns the end of its top surface.
  glm::vec3 Slab(const std::string& name, const glm::vec3& from, float length, float width,
                 float slopeDegrees, const platform::MaterialRef& material);
  /// A solid decoration without collision (posts, rails): a box unless another mesh is given.
  platform::GameObject& Decoration(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                   const platform::MaterialRef& material,
                                   const platform::MeshRef& mesh = nullptr);
  /// The "End" marker: where the next piece attaches.
  void End(const glm::vec3& at);

  static constexpr float kSlabThickness = 0.5f;

 private:
  platform::GameObject& root_;
  glm::quat toLocal_;
};

}  // namespace rollway
