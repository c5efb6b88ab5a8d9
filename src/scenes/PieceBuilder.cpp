/*
 * Places a template's children from world-aligned design poses. Slab, Decoration and End all go
 * through Child, which applies the inverse spawn rotation, so callers never handle local poses.
 * Slab returns where its top surface ends, which can serve as the next slab's `from` or as the
 * point for End.
 */
#include "scenes/PieceBuilder.h"

#include "assets/MeshFactory.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace rollway {

PieceBuilder::PieceBuilder(platform::GameObject& root, const glm::quat& spawnRotation)
    : root_(root), toLocal_(glm::inverse(spawnRotation)) {}

platform::GameObject& PieceBuilder::Child(const std::string& name, const glm::vec3& position,
                                          const glm::quat& rotation) {
  platform::GameObject& child = root_.GetEngine().CreateObject(name, &root_.GetTransform());
  // The spawn rotation of the copied root cancels this factor: with a spawn pitch of −45, a design
  // pitch of 10 is stored as 55, and −45 + 55 gives 10 again.
  child.GetTransform().SetLocalPosition(toLocal_ * position);
  child.GetTransform().SetLocalRotation(toLocal_ * rotation);
  return child;
}

glm::vec3 PieceBuilder::Slab(const std::string& name, const glm::vec3& from, float length, float width,
                             float slopeDegrees, const platform::MaterialRef& material) {
  const glm::quat pitch = platform::EulerToQuaternion({slopeDegrees, 0, 0});
  const glm::vec3 forward = pitch * glm::vec3(0, 0, 1);
  const glm::vec3 up = pitch * glm::vec3(0, 1, 0);
  // `from` lies on the top surface, so the centre is half a length on and half a thickness down,
  // along the pitched axes. A level slab of length 10 from the origin is centred at (0, −0.25, 5).
  const glm::vec3 centre = from + forward * (length / 2) - up * (kSlabThickness / 2);
  platform::GameObject& slab = Child(name, centre, pitch);
  slab.SetTag("Path");
  slab.GetTransform().SetLocalScale({width, kSlabThickness, length});
  slab.Add<platform::BoxCollider>();
  auto& renderer = slab.Add<platform::MeshRenderer>();
  renderer.mesh = MeshFactory::Box();
  renderer.SetSharedMaterial(material);
  return from + forward * length;
}

platform::GameObject& PieceBuilder::Decoration(const std::string& name, const glm::vec3& position,
                                               const glm::vec3& size, const platform::MaterialRef& material,
                                               const platform::MeshRef& mesh) {
  platform::GameObject& decoration = Child(name, position);
  decoration.GetTransform().SetLocalScale(size);
  auto& renderer = decoration.Add<platform::MeshRenderer>();
  renderer.mesh = mesh ? mesh : MeshFactory::Box();
  renderer.SetSharedMaterial(material);
  return decoration;
}

void PieceBuilder::End(const glm::vec3& at) { Child("End", at); }

}  // namespace rollway
