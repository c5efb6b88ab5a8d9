/*
 * Assembles the ball as a physics body with a controller, and hangs three inactive marker objects
 * under it. The controller is added early and is then handed the trail, the skins, the explosion
 * and each marker as they are made, so it can reach them without searching. Parts that must not
 * tumble with the rolling ball carry KeepUpright, and the shadow is an object of its own outside
 * the ball's hierarchy.
 */
#include "scenes/PlayerBall.h"

#include <string>
#include <vector>

#include "assets/MeshFactory.h"
#include "assets/TextureFactory.h"
#include "ball/BallController.h"
#include "ball/BallMagnet.h"
#include "ball/BallShadow.h"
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
  // Checks the path between physics steps, so a fast ball does not pass through a thin floor slab.
  body.continuousCollision = true;
  ball.Add<platform::SphereCollider>().radius = 0.5f;
  auto& renderer = ball.Add<platform::MeshRenderer>();
  renderer.mesh = MeshFactory::Sphere();
  auto& trail = ball.Add<platform::TrailRenderer>();
  trail.time = 0.4f;
  trail.width = 0.8f;
  trail.SetEnabled(false);

  auto& controller = ball.Add<BallController>();
  controller.ballTrailRenderer = trail;
  controller.ballSkinMaterials = BallSkins::Materials();
  controller.destroyFX = ContactObjects::Explosion();

  // The magnet: a wide trigger that catches diamonds, shown as a level red ring round the ball.
  GameObject& magnet = Marker(engine, ball, "Magnet");
  auto& reach = magnet.Add<platform::SphereCollider>();
  // A trigger reports overlaps without pushing, so a sphere this much wider than the ball's 0.5
  // does not lift it off the floor.
  reach.isTrigger = true;
  reach.radius = kMagnetReach;
  magnet.Add<BallMagnet>();
  GameObject& ring = Visual(engine, magnet, "Ring", {2.2f, 1, 2.2f}, MeshFactory::Ring(),
                            Glow("MagnetRing", {1.0f, 0.25f, 0.25f, 0.9f}));
  // Only the ring needs levelling: the trigger is a sphere centred on the ball, the same at every
  // angle. The shield's bubble goes without for the same reason.
  ring.Add<KeepUpright>();
  controller.magnetObj = magnet;

  // The shield: a pale blue bubble round the ball.
  GameObject& shield = Marker(engine, ball, "Shield");
  Visual(engine, shield, "Bubble", {1.6f, 1.6f, 1.6f}, MeshFactory::Sphere(),
         Glow("ShieldBubble", {0.4f, 0.75f, 1.0f, 0.3f}));
  controller.shieldObj = shield;

  // Double diamonds: a gold "x2" badge over the ball, facing the camera.
  GameObject& x2 = Marker(engine, ball, "X2");
  // Set on the marker rather than the badge, because the badge sits 1.1 above the marker's origin
  // and a turning marker would swing it round the ball.
  x2.Add<KeepUpright>();
  GameObject& badge = Visual(engine, x2, "Badge", {0.9f, 0.6f, 1}, MeshFactory::Quad(),
                             Glow("X2Badge", {1.0f, 0.85f, 0.2f, 1}, TextureFactory::X2Badge()));
  badge.GetTransform().SetLocalPosition({0, 1.1f, 0});
  controller.x2Obj = x2;

  // Not a child of the ball, so it does not inherit the roll; BallShadow is given the ball
  // instead.
  GameObject& shadow = engine.CreateObject("BallShadow");
  auto& spot = shadow.Add<platform::MeshRenderer>();
  spot.mesh = MeshFactory::Quad();
  spot.SetSharedMaterial(Glow("Shadow", {0, 0, 0.05f, 0.45f}, TextureFactory::SoftSpot()));
  shadow.Add<BallShadow>().ball = ball;
  return ball;
}

}  // namespace rollway
