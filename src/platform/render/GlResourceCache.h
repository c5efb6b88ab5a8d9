#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform {

/// The GPU copies of meshes and textures, made on first use and found again by the identity of the
/// shared object. Each entry keeps a weak reference to its source: once the source is gone its GPU
/// copy is freed (`Purge`), and a new object that happens to reuse the old one's address is never
/// mistaken for it.
class GlResourceCache {
 public:
  /// Where instance attributes start: 0–2 are the mesh's position, normal and texture coordinate.
  static constexpr unsigned kFirstInstanceAttribute = 3;
  static constexpr unsigned kInstanceAttributes = 7;  // a 4×4 model matrix and a 3×3 normal matrix
  /// The vertex's shade comes after them.
  static constexpr unsigned kShadeAttribute = kFirstInstanceAttribute + kInstanceAttributes;

  struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
  };

  GlResourceCache() = default;
  ~GlResourceCache();
  GlResourceCache(const GlResourceCache&) = delete;
  GlResourceCache& operator=(const GlResourceCache&) = delete;

  /// The mesh's vertex array (vertex attributes bound, instance attributes enabled with divisor 1
  /// but not yet pointed anywhere: `PointInstances`).
  const GpuMesh& MeshFor(const MeshRef& mesh);
  /// Points the bound vertex array's instance attributes at the `DrawInstance`s in the bound array
  /// buffer, from the one at index `first` on.
  static void PointInstances(std::size_t first);
  /// The texture object; a null texture gives a white one. `mipmapped` asks for mipmaps (made the
  /// first time they are asked for): what the world draws shrinks toward the horizon, while the UI
  /// draws its pictures and font atlases at about their size and spares the third more memory
  /// mipmaps take. A nearest-filtered texture keeps its own filter.
  unsigned TextureFor(const TextureRef& texture, bool mipmapped = false);
  /// Frees the GPU copies whose sources no longer exist.
  void Purge();

  std::size_t MeshCount() const { return meshes_.size(); }
  std::size_t TextureCount() const { return textures_.size(); }
  /// Textures uploaded since the cache was made (a re-upload of a known texture would show here).
  std::size_t TextureUploads() const { return textureUploads_; }
  /// Meshes uploaded since the cache was made.
  std::size_t MeshUploads() const { return meshUploads_; }

 private:
  struct MeshEntry {
    std::weak_ptr<const Mesh> source;
    GpuMesh gpu;
  };
  struct TextureEntry {
    std::weak_ptr<const Texture> source;
    unsigned id = 0;
    bool mipmapped = false;
  };

  static void Free(GpuMesh& mesh);

  std::unordered_map<const Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  unsigned white_ = 0;
  unsigned mipmappedWhite_ = 0;
  std::size_t textureUploads_ = 0;
  std::size_t meshUploads_ = 0;
};

}  // namespace platform
