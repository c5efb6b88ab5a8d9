#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class GlProgram;
class ParticleSystem;
struct WorldView;

/// The particles of every system in one draw call, after the trails: each a quad facing the camera
/// (a streak: along its motion, as long as its `stretch` of it), bent and faded with distance as the
/// world is, its light added to what is behind or laid over it. Particles test depth but do not write
/// it.
class ParticlePass {
 public:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };

  static std::unique_ptr<ParticlePass> Create(std::string& error);
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  /// Appends the quads of `system`'s particles seen from `view` (camera-relative, four vertices each)
  /// to `vertices`.
  static void Build(const ParticleSystem& system, const WorldView& view, std::vector<Vertex>& vertices);

  /// Draws one small quad, so that a driver compiles what it draws with now (see `MeshPass::Prime`).
  void Prime();
  /// Draws the particles of `systems`; the draw calls it took (none without a particle).
  int Draw(const WorldView& view, std::span<ParticleSystem* const> systems);

 private:
  ParticlePass() = default;
  void Submit(const WorldView* view, const Vertex* vertices, std::size_t quads);

  std::unique_ptr<GlProgram> program_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::size_t indexedQuads_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace platform
