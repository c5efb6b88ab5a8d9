#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class GlProgram;
class StepPoses;
class TrailRenderer;
struct WorldView;

/// The last pass of the world: each trail as a ribbon through its recorded points to its object's
/// position, `width` wide and turned to face the camera, blended from `endColor` at the tail to
/// `color` at the head, bent and fogged as the meshes are, blended or (`additive`) added to what is
/// behind. Ribbons test depth but do not write it.
class TrailRibbons {
 public:
  struct Vertex {
    float x, y, z, r, g, b, a;
  };

  static std::unique_ptr<TrailRibbons> Create(std::string& error);
  ~TrailRibbons();
  TrailRibbons(const TrailRibbons&) = delete;
  TrailRibbons& operator=(const TrailRibbons&) = delete;

  /// Appends the ribbon of `trail` to its object drawn at `head`, seen from `eye`, to `vertices` as
  /// one triangle strip (two vertices per point, camera-relative); false, adding nothing, when it
  /// has fewer than two points. Points recorded beyond a head drawn behind its object's physics
  /// pose are left out, so the ribbon never runs past what it follows.
  static bool Build(const TrailRenderer& trail, const glm::vec3& head, const glm::vec3& eye,
                    std::vector<Vertex>& vertices);

  /// Draws a small ribbon blended and added, so that a driver compiles what it draws with now (see
  /// `MeshPass::Prime`).
  void Prime();
  /// Draws the ribbons of the enabled trails, each to its object where `drawn` places it; the draw
  /// calls it took.
  int Draw(const WorldView& view, const StepPoses& drawn, std::span<TrailRenderer* const> trails);

 private:
  TrailRibbons() = default;

  std::unique_ptr<GlProgram> program_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  std::vector<Vertex> vertices_;
  struct Strip {
    int first;
    int count;
    bool additive;
  };
  std::vector<Strip> strips_;
};

}  // namespace platform
