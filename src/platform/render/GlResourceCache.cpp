#include "platform/render/GlResourceCache.h"

#include <cstddef>
#include <vector>

#include "platform/render/BatchList.h"
#include "platform/render/GlApi.h"

namespace platform {
namespace {

/// Mipmaps for the bound texture: they keep a checker floor from shimmering as it recedes toward the
/// horizon.
/// A nearest-filtered texture keeps its own filter (the world's sampler overrides it, and needs the
/// mipmaps there for the texture to be complete).
void AddMipmaps(Texture::Filter filter) {
  glGenerateMipmap(GL_TEXTURE_2D);
  if (filter == Texture::Filter::Linear)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

GLuint Upload(int width, int height, const void* pixels, Texture::Format format, Texture::Wrap wrap,
              Texture::Filter filter, bool mipmapped) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top first, so texture coordinate v = 0 is the picture's top row, as meshes expect.
  if (format == Texture::Format::Coverage8) {
    // One byte a pixel in the driver too. WebGL2 has no swizzles, so the shaders that sample such a
    // texture read its red channel as the coverage, with white (`TextureIsCoverage`).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  const GLint wrapMode = wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
  if (filter == Texture::Filter::Nearest) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  if (mipmapped) AddMipmaps(filter);
  return id;
}

}  // namespace

GlResourceCache::~GlResourceCache() {
  for (auto& [key, entry] : meshes_) Free(entry.gpu);
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
  if (white_ != 0) glDeleteTextures(1, &white_);
  if (mipmappedWhite_ != 0) glDeleteTextures(1, &mipmappedWhite_);
}

void GlResourceCache::Free(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vertexArray);
  glDeleteBuffers(1, &mesh.vertexBuffer);
  glDeleteBuffers(1, &mesh.indexBuffer);
  mesh = {};
}

const GlResourceCache::GpuMesh& GlResourceCache::MeshFor(const MeshRef& mesh) {
  auto found = meshes_.find(mesh.get());
  if (found != meshes_.end()) {
    if (!found->second.source.expired()) return found->second.gpu;
    Free(found->second.gpu);
    meshes_.erase(found);
  }

  // Interleaved: position, normal, texture coordinate, shade.
  std::vector<float> vertices;
  vertices.reserve(mesh->VertexCount() * 9);
  for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
    const glm::vec3& p = mesh->Positions()[i];
    const glm::vec3& n = mesh->Normals()[i];
    const glm::vec2& uv = mesh->Uvs()[i];
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, mesh->Shades()[i]});
  }

  GpuMesh gpu;
  gpu.indexCount = static_cast<int>(mesh->Indices().size());
  glGenVertexArrays(1, &gpu.vertexArray);
  glBindVertexArray(gpu.vertexArray);
  glGenBuffers(1, &gpu.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
               mesh->Indices().data(), GL_STATIC_DRAW);
  constexpr GLsizei kStride = 9 * sizeof(float);
  const GLint sizes[4] = {3, 3, 2, 1};
  const GLuint locations[4] = {0, 1, 2, kShadeAttribute};
  std::size_t offset = 0;
  for (int k = 0; k < 4; ++k) {
    glEnableVertexAttribArray(locations[k]);
    glVertexAttribPointer(locations[k], sizes[k], GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offset));
    offset += static_cast<std::size_t>(sizes[k]) * sizeof(float);
  }
  for (GLuint i = 0; i < kInstanceAttributes; ++i) {
    glEnableVertexAttribArray(kFirstInstanceAttribute + i);
    glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
  }
  glBindVertexArray(0);
  ++meshUploads_;
  return meshes_.emplace(mesh.get(), MeshEntry{mesh, gpu}).first->second.gpu;
}

void GlResourceCache::PointInstances(std::size_t first) {
  const std::size_t base = first * sizeof(DrawInstance);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(
        kFirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
        reinterpret_cast<const void*>(base + offsetof(DrawInstance, model) + column * 4 * sizeof(float)));
  }
  for (GLuint column = 0; column < 3; ++column) {
    glVertexAttribPointer(
        kFirstInstanceAttribute + 4 + column, 3, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
        reinterpret_cast<const void*>(base + offsetof(DrawInstance, normal) + column * 3 * sizeof(float)));
  }
}

unsigned GlResourceCache::TextureFor(const TextureRef& texture, bool mipmapped) {
  if (!texture) {
    // The world's white has mipmaps like the world's other textures, the UI's none like the UI's:
    // then each is sampled by the code already compiled for its kind.
    unsigned& white = mipmapped ? mipmappedWhite_ : white_;
    if (white == 0) {
      const int side = mipmapped ? 2 : 1;
      const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side * 4), 255);
      white = Upload(side, side, pixels.data(), Texture::Format::Rgba8, Texture::Wrap::Repeat,
                     Texture::Filter::Nearest, mipmapped);
    }
    return white;
  }
  auto found = textures_.find(texture.get());
  if (found != textures_.end()) {
    TextureEntry& entry = found->second;
    if (!entry.source.expired()) {
      if (mipmapped && !entry.mipmapped) {
        glBindTexture(GL_TEXTURE_2D, entry.id);
        AddMipmaps(texture->FilterMode());
        entry.mipmapped = true;
      }
      return entry.id;
    }
    glDeleteTextures(1, &found->second.id);
    textures_.erase(found);
  }
  const unsigned id = Upload(texture->Width(), texture->Height(), texture->Pixels().data(),
                             texture->PixelFormat(), texture->WrapMode(), texture->FilterMode(), mipmapped);
  // A deferred texture's pixels are needed no more once the driver has its copy.
  texture->ReleasePixels();
  ++textureUploads_;
  textures_.emplace(texture.get(), TextureEntry{texture, id, mipmapped});
  return id;
}

void GlResourceCache::Purge() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Free(it->second.gpu);
      // Erasing yields the next iterator, so only the other branch advances by itself.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
