/*
 * Finds shared meshes by a linear scan, comparing hashes first and key bytes second. Find and
 * Insert stamp entries from one running clock, and Insert then evicts the longest-unstamped meshes
 * held by nobody else, down to a limit. Insert does not check for an equal key, so call Find
 * first.
 */
#include "platform/physics/bullet/SurfaceMeshCache.h"

#include <algorithm>
#include <cstring>

namespace platform::detail {

std::size_t SurfaceMeshCache::Hash(const Key& key) {
  // FNV-1a over the bits of the corners: equal keys are equal bit for bit.
  std::uint64_t hash = 14695981039346656037ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
  for (std::size_t i = 0; i < key.size() * sizeof(glm::vec3); ++i) {
    hash = (hash ^ bytes[i]) * 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

bool SurfaceMeshCache::Same(const Key& a, const Key& b) {
  // Bitwise, so 0.0 and -0.0 make different keys; equal sizes keep memcmp inside both arrays.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)) == 0;
}

std::shared_ptr<const SurfaceMesh> SurfaceMeshCache::Find(const Key& key) {
  const std::size_t hash = Hash(key);
  for (Entry& entry : entries_) {
    if (entry.hash == hash && Same(entry.key, key)) {
      entry.lastUse = ++clock_;
      return entry.mesh;
    }
  }
  return nullptr;
}

void SurfaceMeshCache::Insert(Key key, std::shared_ptr<const SurfaceMesh> mesh) {
  const std::size_t hash = Hash(key);
  entries_.push_back({hash, std::move(key), std::move(mesh), ++clock_});
  DropUnused();
}

void SurfaceMeshCache::DropUnused() {
  // A count of one means only the cache's own pointer is left.
  auto unused = [](const Entry& entry) { return entry.mesh.use_count() == 1; };
  while (static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), unused)) > kKeptUnused) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (unused(*it) && (oldest == entries_.end() || it->lastUse < oldest->lastUse)) oldest = it;
    }
    // With 33 unused, one goes; a count above the limit guarantees `oldest` was found, so end() is
    // never erased.
    entries_.erase(oldest);
  }
}

}  // namespace platform::detail
