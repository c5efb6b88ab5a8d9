#include "scenes/PlayerBall.h"

#include <string>
#include <vector>

#include "assets/MeshFactory.h"
#include "assets/TextureFactory.h"
#include "ball/BallController.h"
#include "ball/BallMagnet.h"
#include "ball/BallShadow.h"
#include "game/PowerUps.h"
#include "hazards/AutoRotateAround.h"
#include "hazards/KeepUpright.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "scenes/BallSkins.h"
#include "scenes/ContactObjects.h"

namespace rollway {
namespace {

using platform::Engine;
using platform::GameObject;

constexpr glm::vec3 kBallStart{0, 0.2f, 0};

platform::MaterialRef Glow(const std::string& name, const glm::vec4& color,
                           const platform::TextureRef& texture = nullptr) {
  auto material = platform::Material::Create(name);
  material->color = color;
  material->mainTexture = texture;
  return material;
}

// The scale goes on this child, not on its parent, so the ring's 2.2 does not stretch the magnet's
// trigger radius.
GameObject& Visual(Engine& engine, GameObject& parent, const char* name, const glm::vec3& scale,
                   const platform::MeshRef& mesh, const platform::MaterialRef& material) {
  GameObject& visual = engine.CreateObject(name, &parent.GetTransform());
  visual.GetTransform().SetLocalScale(scale);
  auto& renderer = visual.Add<platform::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.SetSharedMaterial(material);
  return visual;
}

/// A marker: an object the ball shows while its power-up runs, hidden at first.
GameObject& Marker(Engine& engine, GameObject& ball, const char* name) {
  GameObject& marker = engine.CreateObject(name, &ball.GetTransform());
  // Parts added under the marker later are hidden with it, since an inactive parent keeps its
  // children inactive.
  marker.SetActive(false);
  return marker;
}

}  // namespace

GameObject& PlayerBall::Build(Engine& engine) {
  GameObject& ball = engine.CreateObject("Ball");
  ball.SetTag("Player");
  ball.GetTransform().SetPosition(kBallStart);
  auto& body = ball.Add<platform::RigidBody>();
  body.mass = 1;
  body.drag = 0.05f;
  body.continuousCollision = true;
  ball.Add<platform::SphereCollider>().radius = 0.5f;
  auto& renderer = ball.Add<platform::MeshRenderer>();
  renderer.mesh = MeshFactory::Sphere();
  // Shown only when the ball is fast (a boost): a warm streak that stands out against the cool
  // paths and skies, bright at the ball and fading behind; wide enough that it still reads over a
  // deep blue floor, into which its fading end turns sooner than into a pale one.
  auto& trail = ball.Add<platform::TrailRenderer>();
  trail.time = 0.45f;
  trail.width = 1.05f;
  trail.color = {1.0f, 0.62f, 0.12f, 0.9f};
  trail.endColor = {1.0f, 0.2f, 0.35f, 0};
  trail.SetEnabled(false);

  auto& controller = ball.Add<BallController>();
  controller.ballTrailRenderer = trail;
  controller.ballSkinMaterials = BallSkins::Materials();
  controller.destroyFX = ContactObjects::Explosion();

  // A marker for each power-up, shown while it runs.
  for (const PowerUp& row : PowerUps::All()) {
    GameObject& marker = Marker(engine, ball, row.name);
    const MarkerLook& look = row.marker;
    if (look.upright) marker.Add<KeepUpright>();
    platform::MaterialRef material = Glow(std::string(row.name) + look.visualName, look.color,
                                          look.texture != nullptr ? look.texture() : nullptr);
    material->rim = look.rim;
    GameObject& visual = Visual(engine, marker, look.visualName, look.scale, look.mesh(), material);
    visual.GetTransform().SetLocalPosition(look.offset);
    controller.powerUps[row.kind].marker = marker;
  }
  // The magnet's pull: a wide trigger on its marker that catches diamonds.
  GameObject& magnet = *controller.powerUps[PowerUpKind::Magnet].marker;
  auto& reach = magnet.Add<platform::SphereCollider>();
  reach.isTrigger = true;
  reach.radius = kMagnetReach;
  magnet.Add<BallMagnet>();

  GameObject& shadow = engine.CreateObject("BallShadow");
  auto& spot = shadow.Add<platform::MeshRenderer>();
  spot.mesh = MeshFactory::Quad();
  spot.SetSharedMaterial(Glow("Shadow", {0, 0, 0.05f, 0.45f}, TextureFactory::SoftSpot()));
  shadow.Add<BallShadow>().ball = ball;
  return ball;
}

}  // namespace rollway
