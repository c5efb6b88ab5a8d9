#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/OriginShift.h"
#include "platform/core/Ref.h"

namespace rollway {

/// Keeps a far piece of scenery (an island over the clouds) drifting past slower than the path, so the
/// player feels how far away it stands and how fast the path goes: each frame it follows the
/// `viewer`'s travel sideways and in height wholly and forward by `follow` of it, so it comes
/// closer at (1 − `follow`) of the viewer's speed. Once it is `behind` units behind the viewer it
/// goes `span` units further ahead (and back by as much if the viewer goes far back, as after a
/// continue), and rises there out of the clouds over `riseSeconds` of game time from `sink` units
/// below its height, so it never pops into view.
class ParallaxDrift : public platform::Component, public platform::OriginShiftListener {
 public:
  platform::Ref<platform::GameObject> viewer;
  float follow = 0.9f;
  float behind = 30;
  float span = 420;
  float sink = 120;
  float riseSeconds = 6;

  /// How far up out of the clouds it has risen since it last moved ahead: 1 where it belongs.
  float Risen() const { return risen_; }

  /// The viewer's last place moves with the world.
  void OnOriginShift(const glm::vec3& offset) override;

  static void Describe(platform::ClassBuilder<ParallaxDrift>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  glm::vec3 lastViewer_{0, 0, 0};
  // Where it stands when risen: the transform's height is this less what it has yet to rise.
  float height_ = 0;
  float risen_ = 1;
};

}  // namespace rollway
