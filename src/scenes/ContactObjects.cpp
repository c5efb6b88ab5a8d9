/*
 * Builds the path's touchable objects onto a root the caller supplies: each builder sets the
 * root's tag, gives it a trigger collider and adds the visible parts. Template wraps the same
 * builders for copying elsewhere, so a change to a builder reaches both uses. Materials and
 * templates are kept in function-local statics, made on first use and shared from then on. The
 * bursts come from one helper and differ only in look, size, spread, lifetime and whether they are
 * destroyed at the end.
 */
#include "scenes/ContactObjects.h"

#include <algorithm>
#include <array>
#include <string>

#include "assets/MeshFactory.h"
#include "assets/SoundSynth.h"
#include "assets/TextureFactory.h"
#include "ball/RandomBoxItem.h"
#include "hazards/AutoDisableObject.h"
#include "hazards/AutoRotateAround.h"
#include "hazards/FlyApart.h"
#include "hazards/OffsetTexture.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace rollway {
namespace {

using platform::GameObject;
using platform::MaterialRef;

// As wide as the path is at its widest: a zone spans far more, the glow only where a ball falls.
constexpr float kGlowWidth = 10;

// Creates a new material on every call, so callers keep the result in a static; calling it per
// object would give each its own material.
MaterialRef Look(const char* name, const glm::vec4& color, const platform::TextureRef& texture = nullptr) {
  MaterialRef material = platform::Material::Create(name);
  material->color = color;
  material->mainTexture = texture;
  return material;
}

// The position and scale are local to the parent, so a part hung under another part is also scaled
// by it.
GameObject& Part(GameObject& parent, const char* name, const glm::vec3& position, const glm::vec3& scale,
                 const platform::MeshRef& mesh, const MaterialRef& material) {
  GameObject& part = parent.GetEngine().CreateObject(name, &parent.GetTransform());
  part.GetTransform().SetLocalPosition(position);
  part.GetTransform().SetLocalScale(scale);
  auto& renderer = part.Add<platform::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.SetSharedMaterial(material);
  return part;
}

// Shared by the diamond and by its burst, so a change of colour here shows in both.
const MaterialRef& GemLook() {
  static const MaterialRef m = Look("Gem", {0.35f, 0.95f, 1.0f, 1});
  return m;
}
const MaterialRef& GlintLook() {
  static const MaterialRef m = Look("Glint", {1, 1, 1, 1});
  return m;
}
const MaterialRef& WarningLook() {
  static const MaterialRef m = Look("Warning", {1.0f, 0.55f, 0.1f, 1}, TextureFactory::WarningStripes());
  return m;
}
const MaterialRef& BoxLook() {
  static const MaterialRef m = Look("ItemBox", {0.75f, 0.45f, 1.0f, 1}, TextureFactory::ItemBox());
  return m;
}
const MaterialRef& FlameLook() {
  static const MaterialRef m = Look("Flame", {1.0f, 0.45f, 0.15f, 1});
  return m;
}

/// Pieces round the centre in eight directions, flying apart when enabled.
platform::TemplateRef Burst(const char* name, const MaterialRef& material, float pieceSize, float spread,
                            float lifetime, bool pooled) {
  // The builder captures by value, so it stays usable after Burst has returned and its parameters
  // are gone.
  return platform::MakeTemplate(name, [=](GameObject& root) {
    // These are used unnormalised as the pieces' starting positions: four sit low on the axes and
    // four higher on the diagonals, about 1.17 and 1.56 from the centre. All have a positive y, so
    // no piece starts below the root.
    constexpr std::array<glm::vec3, 8> kDirections = {{{1, 0.6f, 0},
                                                       {-1, 0.6f, 0},
                                                       {0, 0.6f, 1},
                                                       {0, 0.6f, -1},
                                                       {0.7f, 1.2f, 0.7f},
                                                       {-0.7f, 1.2f, 0.7f},
                                                       {0.7f, 1.2f, -0.7f},
                                                       {-0.7f, 1.2f, -0.7f}}};
    for (const glm::vec3& direction : kDirections) {
      Part(root, "Piece", direction, glm::vec3(pieceSize), MeshFactory::Gem(), material);
    }
    auto& fly = root.Add<FlyApart>();
    fly.spread = spread;
    fly.lifetime = lifetime;
    auto& retire = root.Add<AutoDisableObject>();
    // The same lifetime drives the flight and the retirement, so the object does not linger after
    // its pieces are done.
    retire.delay = lifetime;
    // A pooled burst must survive to be enabled again, so it is only switched off; the others are
    // destroyed.
    retire.destroy = !pooled;
  });
}

}  // namespace

namespace {
// A new kind needs an entry here with the array size raised, a case in Template and a word in
// KindNames.
constexpr platform::EnumNames<ContactObjects::Kind, 6> kKindNames{{
    {ContactObjects::Kind::Diamond, "diamond"},
    {ContactObjects::Kind::Boost, "boost"},
    {ContactObjects::Kind::Boost2, "boost2"},
    {ContactObjects::Kind::Falling, "falling"},
    {ContactObjects::Kind::Obstacle, "obstacle"},
    {ContactObjects::Kind::Box, "box"},
}};
}  // namespace

std::optional<ContactObjects::Kind> ContactObjects::KindFromName(std::string_view name) {
  return kKindNames.Find(name);
}

// Written out by hand, not built from the table above, so the two must be kept in step.
const char* ContactObjects::KindNames() { return "diamond, boost, boost2, falling, obstacle or box"; }

void ContactObjects::Diamond(GameObject& root) {
  root.SetTag("Dinamond");
  // The trigger sits on the root, beside the gem rather than on it, so the gem's scale and spin do
  // not affect it.
  auto& trigger = root.Add<platform::SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = 0.55f;
  // A turning gem with a small white core set at a slant inside it: the facets catch the sun in turn
  // and the core flashes through them.
  GameObject& gem = Part(root, "Gem", {0, 0, 0}, {0.75f, 0.95f, 0.75f}, MeshFactory::Gem(), GemLook());
  gem.Add<AutoRotateAround>().speed = 140;
  // As a child of the gem, the core turns with it and takes its scale too: 0.75 * 0.55 gives about
  // 0.41 across, and 0.95 * 0.5 about 0.48 high.
  GameObject& glint =
      Part(gem, "Glint", {0, 0.05f, 0}, {0.55f, 0.5f, 0.55f}, MeshFactory::Gem(), GlintLook());
  glint.GetTransform().SetLocalRotation(platform::EulerToQuaternion({0, 45, 0}));
}

void ContactObjects::Boost(GameObject& root, bool second) {
  root.SetTag(second ? "Boost II" : "Boost");
  auto& trigger = root.Add<platform::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {2.4f, 0.8f, 2.6f};
  // Half the height of 0.8, so the trigger stands on the floor instead of being half sunk in it.
  trigger.center = {0, 0.4f, 0};
  // Flat on the floor with the texture's horizontal axis pointing back, so the arrows run forward.
  GameObject& arrows = root.GetEngine().CreateObject("Arrows", &root.GetTransform());
  // Lifted slightly so that the quad does not lie in the floor's own plane and flicker against it.
  arrows.GetTransform().SetLocalPosition({0, 0.03f, 0});
  arrows.GetTransform().SetLocalRotation(platform::EulerToQuaternion({90, 90, 0}));
  // After the turn above, the quad's x runs along the path and its y across it: 2.6 long, matching
  // the trigger, and 2.2 wide.
  arrows.GetTransform().SetLocalScale({2.6f, 2.2f, 1});
  auto& renderer = arrows.Add<platform::MeshRenderer>();
  renderer.mesh = MeshFactory::Quad();
  static const MaterialRef first = Look("BoostPad", {1.0f, 0.8f, 0.15f, 1}, TextureFactory::BoostArrows());
  static const MaterialRef other = Look("BoostPadII", {0.3f, 1.0f, 0.45f, 1}, TextureFactory::BoostArrows());
  renderer.SetSharedMaterial(second ? other : first);
  arrows.Add<OffsetTexture>().speed = second ? 2.0f : 1.4f;
}

void ContactObjects::Falling(GameObject& root, const glm::vec3& size) {
  root.SetTag("Falling");
  auto& trigger = root.Add<platform::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = size;
  // A red glow lying on its top, seen through the gap above it: the drop is a danger, not scenery.
  // Laid over what is behind rather than added (added red vanishes on the white clouds), unlit, and
  // one material for every zone, so all of them are one draw call.
  static const MaterialRef glow = [] {
    MaterialRef m = Look("FallingGlow", {0.95f, 0.08f, 0.2f, 0.75f}, TextureFactory::SoftGlow());
    m->lighting = 0;
    return m;
  }();
  // The quad is laid flat by the rotation below, so its y scale takes the zone's depth. A zone of
  // {30, 2, 4} gets a glow 10 wide and 4 long, 1 above the root.
  GameObject& haze = Part(root, "Glow", {0, size.y / 2, 0}, {std::min(size.x, kGlowWidth), size.z, 1},
                          MeshFactory::Quad(), glow);
  haze.GetTransform().SetLocalRotation(platform::EulerToQuaternion({90, 0, 0}));
}

// The size becomes the root's own scale, stretching collider and mesh together. It replaces any
// scale already set and would distort other children, so pass a root made for the block alone, as
// the path pieces do with a bar under its pivot.
void ContactObjects::Obstacle(GameObject& root, const glm::vec3& size) {
  root.SetTag("Finish");
  root.GetTransform().SetLocalScale(size);
  root.Add<platform::BoxCollider>().isTrigger = true;
  auto& renderer = root.Add<platform::MeshRenderer>();
  renderer.mesh = MeshFactory::GroundedBox();
  renderer.SetSharedMaterial(WarningLook());
}

void ContactObjects::Box(GameObject& root) {
  root.SetTag("ItemBox");
  // Stays square to the root while only the crate turns. With the root 1.0 above the floor, as the
  // path pieces place it, the trigger's underside is at 0.55.
  auto& trigger = root.Add<platform::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {0.9f, 0.9f, 0.9f};
  GameObject& crate = Part(root, "Crate", {0, 0, 0}, {0.9f, 0.9f, 0.9f}, MeshFactory::Box(), BoxLook());
  crate.Add<AutoRotateAround>().speed = 70;
  auto& item = root.Add<RandomBoxItem>();
  item.destroyFX = BoxBurst();
  item.soundCollect = SoundSynth::BuyItem();
}

// Each case holds its own static, so a kind's template is made when first asked for and the same
// one is returned afterwards.
platform::TemplateRef ContactObjects::Template(Kind kind) {
  switch (kind) {
    case Kind::Diamond: {
      static const platform::TemplateRef t =
          platform::MakeTemplate("Diamond", [](GameObject& r) { Diamond(r); });
      return t;
    }
    case Kind::Boost: {
      static const platform::TemplateRef t =
          platform::MakeTemplate("Boost", [](GameObject& r) { Boost(r, false); });
      return t;
    }
    case Kind::Boost2: {
      static const platform::TemplateRef t =
          platform::MakeTemplate("BoostII", [](GameObject& r) { Boost(r, true); });
      return t;
    }
    case Kind::Falling: {
      static const platform::TemplateRef t = platform::MakeTemplate("FallingZone", [](GameObject& r) {
        Falling(r, {8, 2, 8});
      });
      return t;
    }
    case Kind::Obstacle: {
      static const platform::TemplateRef t = platform::MakeTemplate("Obstacle", [](GameObject& r) {
        Obstacle(r, {1.2f, 1.2f, 1.2f});
      });
      return t;
    }
    case Kind::Box: {
      static const platform::TemplateRef t = platform::MakeTemplate("ItemBox", [](GameObject& r) { Box(r); });
      return t;
    }
  }
  // Every kind returns from its case, so only a value outside the enum gets here.
  return nullptr;
}

platform::TemplateRef ContactObjects::DiamondBurst() {
  static const platform::TemplateRef t = Burst("DiamondFX", GemLook(), 0.22f, 1.4f, 0.45f, true);
  return t;
}

platform::TemplateRef ContactObjects::Explosion() {
  static const platform::TemplateRef t = Burst("Explosion", FlameLook(), 0.45f, 3.0f, 0.7f, false);
  return t;
}

platform::TemplateRef ContactObjects::BoxBurst() {
  static const platform::TemplateRef t = Burst("BoxFX", BoxLook(), 0.3f, 2.0f, 0.5f, false);
  return t;
}

}  // namespace rollway
