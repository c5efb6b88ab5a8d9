#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace platform::testing {

/// Writes "label:Trigger:other" or "label:Collision:other" into a shared journal for every contact
/// begin its object receives, and keeps a copy of each collision.
class ContactRecorder : public Component {
 public:
  ContactRecorder(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  std::vector<Collision> collisions;

 protected:
  void OnTriggerBegin(Collider& other) override {
    journal_.push_back(label_ + ":Trigger:" + other.Owner().Name());
  }
  void OnCollisionBegin(const Collision& collision) override {
    journal_.push_back(label_ + ":Collision:" + collision.gameObject->Name());
    collisions.push_back(collision);
  }

 private:
  std::vector<std::string>& journal_;
  std::string label_;
};

/// An engine with a physics world, and builders for the usual scene parts.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world(engine.AddSystem(std::make_unique<PhysicsWorld>(engine))) { Log::SetEcho(false); }

  /// A static box, `size` long, centred at `center` (relative to `parent` when given).
  GameObject& CreateFloor(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                          GameObject* parent = nullptr) {
    GameObject& floor = engine.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    floor.GetTransform().SetLocalPosition(center);
    floor.Add<BoxCollider>().size = size;
    return floor;
  }

  /// A dynamic ball.
  GameObject& CreateBall(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
    GameObject& ball = engine.CreateObject(name);
    ball.GetTransform().SetPosition(position);
    ball.Add<RigidBody>();
    ball.Add<SphereCollider>().radius = radius;
    return ball;
  }

  /// A trigger sphere (relative to `parent` when given).
  GameObject& CreateTrigger(const std::string& name, const glm::vec3& position, float radius,
                            GameObject* parent = nullptr) {
    GameObject& trigger = engine.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    trigger.GetTransform().SetLocalPosition(position);
    auto& sphere = trigger.Add<SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = true;
    return trigger;
  }

  /// Gives the object a kinematic body, which a trigger needs to meet static colliders.
  GameObject& Carry(GameObject& object) {
    object.Add<RigidBody>().SetKinematic(true);
    return object;
  }

  ContactRecorder& Record(GameObject& object, const std::string& label) {
    return object.Add<ContactRecorder>(journal, label);
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(Clock::kPhysicsStep);
  }

  /// The name of the object whose collider a ray straight down from `origin` meets first, or "".
  std::string HitBelow(const glm::vec3& origin, const GameObject* caster = nullptr) {
    RaycastHit hit;
    return world.Raycast(origin, {0, -1, 0}, 100, &hit, caster) ? hit.collider->Owner().Name() : "";
  }

  std::vector<std::string> journal;  // outlives the engine
  Engine engine;
  PhysicsWorld& world;
};

}  // namespace platform::testing
