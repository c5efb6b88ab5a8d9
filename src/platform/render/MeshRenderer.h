#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Draws `mesh` at its object's transform with a material.
///
/// The material is shared unless asked otherwise: `SetSharedMaterial` makes the renderer draw with
/// a material that others may use too, and changing it changes all of them. `GetMaterial` gives the
/// renderer its own copy of that material the first time it is asked (the same copy afterwards),
/// so that changing what it returns changes this renderer alone. Setting a shared material again
/// drops the copy.
class MeshRenderer : public Component {
 public:
  MeshRef mesh;
  /// Whether it darkens what lies behind it from the sun (where the light casts shadows). Transparent
  /// materials never do.
  bool castShadows = true;

  /// The material as set, shared with whoever else uses it; the renderer's own copy, once made,
  /// does not replace it here.
  const MaterialRef& SharedMaterial() const { return shared_; }
  void SetSharedMaterial(MaterialRef material);
  /// This renderer's own material: a copy of the shared one (or a new default material when there
  /// is none), made on the first call.
  const MaterialRef& GetMaterial();
  /// Whether `GetMaterial` has made this renderer's own copy.
  bool HasOwnMaterial() const { return own_ != nullptr; }
  /// The material drawn: the renderer's own copy if it has one, else the shared material (null
  /// draws with the renderer's default look).
  const MaterialRef& DrawnMaterial() const { return own_ ? own_ : shared_; }

 protected:
  // Joins and leaves the renderers' `RenderRegistry`.
  void OnEnable() override;
  void OnDisable() override;

 private:
  MaterialRef shared_;
  MaterialRef own_;
};

}  // namespace platform
