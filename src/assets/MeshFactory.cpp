#include "assets/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <numbers>
#include <vector>

namespace rollway {
namespace {

// How dark the foot of a grounded box's side is, and how far up its darkening reaches (a share of
// the box's height): the corner where the side meets the floor it stands on gets little of the sky.
constexpr float kFootShade = 0.5f;
constexpr float kFootReach = 0.4f;

/// The occlusion baked at `height` (0 the foot, 1 the top) of a side that stands on a floor.
float FootShade(float height) {
  const float t = std::clamp(height / kFootReach, 0.0f, 1.0f);
  return kFootShade + (1 - kFootShade) * t * (2 - t);
}

platform::MeshRef MakeBox(bool grounded) {
  // Each face is a grid, not two triangles: the world bend moves vertices, and a long floor slab
  // drawn from its corners alone would bend as one straight piece.
  constexpr int kSegments = 8;
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<float> shades;
  std::vector<std::uint32_t> indices;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      const glm::vec3 u = axes[(axis + 1) % 3];
      const glm::vec3 v = glm::cross(n, u);
      const auto base = static_cast<std::uint32_t>(positions.size());
      for (int j = 0; j <= kSegments; ++j) {
        for (int i = 0; i <= kSegments; ++i) {
          const glm::vec2 c(static_cast<float>(i) / kSegments * 2 - 1,
                            static_cast<float>(j) / kSegments * 2 - 1);
          const glm::vec3 position = 0.5f * (n + c.x * u + c.y * v);
          positions.push_back(position);
          normals.push_back(n);
          uvs.push_back({(c.x + 1) / 2, (c.y + 1) / 2});
          shades.push_back(grounded && axis != 1 ? FootShade(position.y + 0.5f) : 1.0f);
        }
      }
      for (int j = 0; j < kSegments; ++j) {
        for (int i = 0; i < kSegments; ++i) {
          const auto corner = base + static_cast<std::uint32_t>(j * (kSegments + 1) + i);
          const std::uint32_t right = corner + 1;
          const std::uint32_t up = corner + kSegments + 1;
          indices.insert(indices.end(), {corner, right, up + 1, corner, up + 1, up});
        }
      }
    }
  }
  return platform::Mesh::Create(grounded ? "GroundedBox" : "Box", positions, normals, uvs, indices, shades);
}

platform::MeshRef MakeSphere() {
  // Fine enough that the outline stays round where the ball is drawn large (the menu on a phone,
  // the shop's centred ball) and a glossy highlight does not show the facets.
  constexpr int kRings = 16;
  constexpr int kSegments = 28;
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float theta = std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
    for (int segment = 0; segment <= kSegments; ++segment) {
      const float phi = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) / kSegments;
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      positions.push_back(0.5f * n);
      normals.push_back(n);
      uvs.push_back({static_cast<float>(segment) / kSegments, static_cast<float>(ring) / kRings});
    }
  }
  for (int ring = 0; ring < kRings; ++ring) {
    for (int segment = 0; segment < kSegments; ++segment) {
      const auto a = static_cast<std::uint32_t>(ring * (kSegments + 1) + segment);
      const auto b = a + kSegments + 1;
      // Counter-clockwise round the outward normal, as every mesh winds its front faces.
      indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  return platform::Mesh::Create("Sphere", positions, normals, uvs, indices);
}

// The corners run counter-clockwise as seen from +z, so the indices take them the other way round,
// 0-2-1 and 0-3-2, to make the front face −z. Texture v is 1 at the bottom edge and 0 at the top.
platform::MeshRef MakeQuad() {
  return platform::Mesh::Create(
      "Quad", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
      {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, 2, 1, 0, 3, 2});
}

// Two four-sided pyramids joined at a square waist. Each of the eight faces adds its own three
// vertices, 24 in all; sharing them would smooth the edges away.
platform::MeshRef MakeGem() {
  std::vector<glm::vec3> positions;
  std::vector<std::uint32_t> indices;
  const glm::vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
  const glm::vec3 ring[4] = {{0.35f, 0, 0}, {0, 0, 0.35f}, {-0.35f, 0, 0}, {0, 0, -0.35f}};
  for (int i = 0; i < 4; ++i) {
    const glm::vec3& a = ring[i];
    const glm::vec3& b = ring[(i + 1) % 4];
    for (const glm::vec3& tip : {top, bottom}) {
      const auto base = static_cast<std::uint32_t>(positions.size());
      positions.insert(positions.end(), {tip, a, b});
      // Seen from outside, a and b run in opposite senses for the upper and lower tip, so one of
      // the two must swap them to keep both faces wound outward.
      if (tip == top) {
        indices.insert(indices.end(), {base, base + 2, base + 1});
      } else {
        indices.insert(indices.end(), {base, base + 1, base + 2});
      }
    }
  }
  // No normals given: the mesh works out flat ones per face from the unshared vertices.
  return platform::Mesh::Create("Gem", positions, {}, {}, indices);
}

/// Flat-shaded faces, each wound counter-clockwise round the outward normal it is given, whatever
/// order its corners come in. Texture coordinates are planar across the face's widest two axes
/// unless given; shades (baked occlusion) are 1 unless given.
class FaceBuilder {
 public:
  void Face(std::vector<glm::vec3> corners, const glm::vec3& outward, std::vector<glm::vec2> uvs = {},
            std::vector<float> shades = {}) {
    const glm::vec3 normal = glm::normalize(outward);
    if (uvs.empty()) {
      const glm::vec3 a = glm::abs(normal);
      for (const glm::vec3& corner : corners) {
        uvs.push_back(a.x > a.y && a.x > a.z ? glm::vec2(corner.z, corner.y) + 0.5f
                      : a.y > a.z            ? glm::vec2(corner.x, corner.z) + 0.5f
                                             : glm::vec2(corner.x, corner.y) + 0.5f);
      }
    }
    if (shades.empty()) shades.assign(corners.size(), 1.0f);
    const glm::vec3 turn = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (glm::dot(turn, outward) < 0) {
      std::reverse(corners.begin(), corners.end());
      std::reverse(uvs.begin(), uvs.end());
      std::reverse(shades.begin(), shades.end());
    }
    const auto base = static_cast<std::uint32_t>(positions_.size());
    positions_.insert(positions_.end(), corners.begin(), corners.end());
    normals_.insert(normals_.end(), corners.size(), normal);
    uvs_.insert(uvs_.end(), uvs.begin(), uvs.end());
    shades_.insert(shades_.end(), shades.begin(), shades.end());
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
      indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  }
  platform::MeshRef Build(std::string name) {
    return platform::Mesh::Create(std::move(name), positions_, normals_, uvs_, indices_, shades_);
  }

 private:
  std::vector<glm::vec3> positions_, normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<float> shades_;
  std::vector<std::uint32_t> indices_;
};

platform::MeshRef MakeArch() {
  constexpr int kArcSegments = 12;
  constexpr float kThickness = 0.1f;
  // The band's centre line: up the left pillar, over the half-ring, down the right one.
  const float radius = 0.5f - kThickness / 2;
  // Fifteen points in all: a foot, thirteen along the half-ring and the other foot. The radius of
  // 0.45 leaves room for half the thickness, so the outer edge reaches 0.5.
  std::vector<glm::vec2> line = {{-radius, -0.5f}};
  for (int i = 0; i <= kArcSegments; ++i) {
    // The angle falls from π to 0, which carries the line from left to right. The outward
    // direction below depends on that order.
    const float angle = std::numbers::pi_v<float> * (1 - static_cast<float>(i) / kArcSegments);
    line.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  line.push_back({radius, -0.5f});
  // The arch's bottom sits at −0.5 and its crown at 0.5: the half-ring's centre is at 0.
  FaceBuilder faces;
  // The direction at a point comes from its two neighbours, so adjoining segments agree on their
  // common edge and leave no gap. The ends have one neighbour and use themselves as the other. At
  // the crown the line runs along +x, which gives +y.
  auto outwardAt = [&](std::size_t i) {
    const glm::vec2 along = line[std::min(i + 1, line.size() - 1)] - line[i == 0 ? 0 : i - 1];
    return glm::normalize(glm::vec2(-along.y, along.x));  // left of the way up and over: outward
  };
  // `side` is 1 for the outer edge of the band and −1 for the inner one.
  auto edge = [&](std::size_t i, float side) {
    glm::vec2 offset = outwardAt(i) * (kThickness / 2) * side;
    if (i == 0 || i + 1 == line.size()) offset = {offset.x, 0};  // the feet stand flat
    return line[i] + offset;
  };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec2 o0 = edge(i, 1), o1 = edge(i + 1, 1), i0 = edge(i, -1), i1 = edge(i + 1, -1);
    // One normal for the whole segment, midway between the directions at its two ends, keeps the
    // face flat-shaded.
    const glm::vec2 out = glm::normalize(outwardAt(i) + outwardAt(i + 1));
    for (float z : {-0.5f, 0.5f}) {
      // z serves as both the position and the outward direction; its length of 0.5 doesn't matter,
      // as the normal is normalized.
      faces.Face({{o0, z}, {o1, z}, {i1, z}, {i0, z}}, {0, 0, z});
    }
    faces.Face({{o0, -0.5f}, {o1, -0.5f}, {o1, 0.5f}, {o0, 0.5f}}, glm::vec3(out, 0));
    faces.Face({{i0, -0.5f}, {i1, -0.5f}, {i1, 0.5f}, {i0, 0.5f}}, glm::vec3(-out, 0));
  }
  // The loop above covers only the band's sides, so the two feet are closed here, facing down.
  for (std::size_t i : {std::size_t{0}, line.size() - 1}) {
    const glm::vec2 a = edge(i, 1), b = edge(i, -1);
    faces.Face({{a, -0.5f}, {b, -0.5f}, {b, 0.5f}, {a, 0.5f}}, {0, -1, 0});
  }
  return faces.Build("Arch");
}

platform::MeshRef MakeTower() {
  constexpr float kBody = 0.5f;       // half width at the foot
  constexpr float kShoulder = 0.42f;  // half width under the ledge
  constexpr float kLedge = 0.48f;
  constexpr float kLedgeBottom = 0.3f, kLedgeTop = 0.34f, kTip = 0.5f;
  // The strip of wall under the ledge that the ledge's overhang darkens, and how dark it gets there.
  constexpr float kEaves = 0.025f, kEavesShade = 0.45f;
  // The facade texture holds four storeys of four windows: the body shows `kStoreys` of them up its
  // height, and the ledge and the roof take the stone band between storeys (a point of the texture).
  constexpr float kStoreys = 28;
  const glm::vec2 band{0.5f, 0.015f};
  FaceBuilder faces;
  const glm::vec2 sides[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const glm::vec2 side : sides) {
    const glm::vec2 across(-side.y, side.x);
    auto at = [&](float half, float y, float along) {
      const glm::vec2 p = side * half + across * (half * along);
      return glm::vec3(p.x, y, p.y);
    };
    const glm::vec3 out(side.x, 0, side.y);
    // The body, narrowing upward (its normal tips up a little), then the darkened strip under the
    // ledge, its texture going on where the body's stops.
    const glm::vec3 bodyOut =
        glm::normalize(out + glm::vec3(0, (kBody - kShoulder) / (kLedgeBottom + 0.5f), 0));
    const float eavesFoot = kLedgeBottom - kEaves;
    const float eavesHalf = kShoulder + (kBody - kShoulder) * kEaves / (kLedgeBottom + 0.5f);
    const float storeys = kStoreys / 4;
    const float eavesV = storeys * (eavesFoot + 0.5f) / (kLedgeBottom + 0.5f);
    faces.Face({at(kBody, -0.5f, -1), at(kBody, -0.5f, 1), at(eavesHalf, eavesFoot, 1),
                at(eavesHalf, eavesFoot, -1)},
               bodyOut, {{0, 0}, {1, 0}, {1, eavesV}, {0, eavesV}});
    faces.Face({at(eavesHalf, eavesFoot, -1), at(eavesHalf, eavesFoot, 1), at(kShoulder, kLedgeBottom, 1),
                at(kShoulder, kLedgeBottom, -1)},
               bodyOut, {{0, eavesV}, {1, eavesV}, {1, storeys}, {0, storeys}},
               {1, 1, kEavesShade, kEavesShade});
    // The ledge: its underside (dark where it meets the wall), its face, its top.
    faces.Face({at(kShoulder, kLedgeBottom, -1), at(kShoulder, kLedgeBottom, 1), at(kLedge, kLedgeBottom, 1),
                at(kLedge, kLedgeBottom, -1)},
               {0, -1, 0}, {band, band, band, band}, {kEavesShade, kEavesShade, 1, 1});
    faces.Face({at(kLedge, kLedgeBottom, -1), at(kLedge, kLedgeBottom, 1), at(kLedge, kLedgeTop, 1),
                at(kLedge, kLedgeTop, -1)},
               out, {band, band, band, band});
    // The roof rises from the ledge's top to the tip.
    const glm::vec3 roofOut = glm::normalize(out * (kTip - kLedgeTop) + glm::vec3(0, kLedge, 0));
    faces.Face({at(kLedge, kLedgeTop, -1), at(kLedge, kLedgeTop, 1), glm::vec3(0, kTip, 0)}, roofOut,
               {band, band, band});
  }
  faces.Face({{-kBody, -0.5f, -kBody}, {kBody, -0.5f, -kBody}, {kBody, -0.5f, kBody}, {-kBody, -0.5f, kBody}},
             {0, -1, 0}, {band, band, band, band});
  return faces.Build("Tower");
}

/// A small, fixed scatter in [−1, 1] for the `index`th value: the same island every run, without
/// drawing from the game's random numbers (which a run's recording depends on).
float Scatter(int index) {
  const float x = std::sin(static_cast<float>(index) * 12.9898f + 78.233f) * 43758.5453f;
  return (x - std::floor(x)) * 2 - 1;
}

platform::MeshRef MakeIsland() {
  // A floating island in facets: a low hill on top of a rim, and under the rim rock tapering to a
  // point, each ring rough and the whole leaning a little, as nothing made stands. Texture
  // coordinates' v runs from the point below (0) through the rim (0.5) to the hilltop (1).
  constexpr int kSides = 10;
  struct Ring {
    float height;
    float radius;
  };
  // The rim stands at 0.2, so the whole is centred: the point at −0.5, the hilltop at 0.5.
  constexpr float kRim = 0.2f;
  constexpr std::array<Ring, 8> kRings = {{{-0.5f, 0},
                                           {-0.25f, 0.2f},
                                           {0, 0.38f},
                                           {0.15f, 0.48f},
                                           {kRim, 0.5f},
                                           {0.28f, 0.42f},
                                           {0.4f, 0.26f},
                                           {0.5f, 0}}};
  std::vector<std::vector<glm::vec3>> rings;
  for (std::size_t ring = 0; ring < kRings.size(); ++ring) {
    std::vector<glm::vec3> points;
    const float height = kRings[ring].height;
    const glm::vec2 lean = glm::vec2(0.1f, 0.06f) * (height - kRim);
    for (int i = 0; i < kSides; ++i) {
      const int at = static_cast<int>(ring) * kSides + i;
      const float angle =
          2 * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.3f * Scatter(at)) / kSides;
      const float radius = kRings[ring].radius * (1 + 0.2f * Scatter(at + 100));
      points.push_back({lean.x + radius * std::cos(angle), height, lean.y + radius * std::sin(angle)});
    }
    rings.push_back(std::move(points));
  }
  // Rough rings do not centre themselves: put the middle of its extent back on the axis.
  glm::vec3 low(1e9f), high(-1e9f);
  for (const auto& points : rings) {
    for (const glm::vec3& p : points) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  }
  const glm::vec3 axis = (low + high) * 0.5f;
  for (auto& points : rings) {
    for (glm::vec3& p : points) p -= glm::vec3(axis.x, 0, axis.z);
  }
  const auto v = [](const glm::vec3& p) {
    return glm::vec2(
        0.5f, p.y < kRim ? (p.y + 0.5f) / (kRim + 0.5f) * 0.5f : 0.5f + (p.y - kRim) / (0.5f - kRim) * 0.5f);
  };
  FaceBuilder faces;
  for (std::size_t ring = 0; ring + 1 < rings.size(); ++ring) {
    for (int i = 0; i < kSides; ++i) {
      const auto here = static_cast<std::size_t>(i);
      const auto next = static_cast<std::size_t>((i + 1) % kSides);
      const glm::vec3 a = rings[ring][here], b = rings[ring][next];
      const glm::vec3 c = rings[ring + 1][next], d = rings[ring + 1][here];
      // Two triangles, each flat with its own normal: the facets catch the light one by one. A
      // ring of one point (the tip below, the hilltop) makes one of them nothing.
      for (const std::array<glm::vec3, 3>& t : {std::array{a, b, c}, std::array{a, c, d}}) {
        glm::vec3 normal = glm::cross(t[1] - t[0], t[2] - t[0]);
        if (glm::length(normal) < 1e-6f) continue;
        const glm::vec3 middle = (t[0] + t[1] + t[2]) / 3.0f;
        const glm::vec3 outward(middle.x, middle.y < kRim ? -0.3f : 0.3f, middle.z);
        if (glm::dot(normal, outward) < 0) normal = -normal;
        faces.Face({t[0], t[1], t[2]}, normal, {v(t[0]), v(t[1]), v(t[2])});
      }
    }
  }
  return faces.Build("Island");
}

platform::MeshRef MakeRing() {
  // A flat band in the x-z plane facing up, from radius 0.4 to 0.5, both sides drawn (the magnet
  // ring tilts with the bend and is seen from above and below).
  constexpr int kSegments = 24;
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  // Each side has its own vertices because their normals are opposite, and each is wound to face
  // its own way.
  for (const float side : {1.0f, -1.0f}) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (int i = 0; i <= kSegments; ++i) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
      const glm::vec3 direction(std::cos(angle), 0, std::sin(angle));
      positions.insert(positions.end(), {direction * 0.4f, direction * 0.5f});
      normals.insert(normals.end(), {glm::vec3(0, side, 0), glm::vec3(0, side, 0)});
      const float u = static_cast<float>(i) / kSegments;
      uvs.insert(uvs.end(), {glm::vec2(u, 0), glm::vec2(u, 1)});
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
      // Vertices come in inner and outer pairs, so pair i starts at base + 2i. The pair after the
      // last segment repeats the first position with u = 1, which is why no index wraps round.
      const std::uint32_t inner = base + 2 * i, outer = inner + 1, nextInner = inner + 2,
                          nextOuter = inner + 3;
      for (std::array<std::uint32_t, 3> t :
           {std::array{inner, outer, nextOuter}, std::array{inner, nextOuter, nextInner}}) {
        // Wound so that (b − a) × (c − a) points along the side's normal.
        const glm::vec3 n = glm::cross(positions[t[1]] - positions[t[0]], positions[t[2]] - positions[t[0]]);
        // In the order listed, the triangles face down: the first one's cross product has y ≈
        // −0.013. The upper side therefore swaps two corners and the lower side keeps them.
        if (n.y * side < 0) std::swap(t[1], t[2]);
        indices.insert(indices.end(), t.begin(), t.end());
      }
    }
  }
  return platform::Mesh::Create("Ring", positions, normals, uvs, indices);
}

}  // namespace

// A local static is initialized on the first call, and the language makes simultaneous first calls
// wait for that one build. The reference stays valid until statics are destroyed at exit. The
// accessors below work the same way.
const platform::MeshRef& MeshFactory::Ring() {
  static const platform::MeshRef mesh = MakeRing();
  return mesh;
}

const platform::MeshRef& MeshFactory::Arch() {
  static const platform::MeshRef mesh = MakeArch();
  return mesh;
}
const platform::MeshRef& MeshFactory::Tower() {
  static const platform::MeshRef mesh = MakeTower();
  return mesh;
}

const platform::MeshRef& MeshFactory::Island() {
  static const platform::MeshRef mesh = MakeIsland();
  return mesh;
}

const platform::MeshRef& MeshFactory::Box() {
  static const platform::MeshRef mesh = MakeBox(false);
  return mesh;
}
const platform::MeshRef& MeshFactory::GroundedBox() {
  static const platform::MeshRef mesh = MakeBox(true);
  return mesh;
}
const platform::MeshRef& MeshFactory::Sphere() {
  static const platform::MeshRef mesh = MakeSphere();
  return mesh;
}
const platform::MeshRef& MeshFactory::Quad() {
  static const platform::MeshRef mesh = MakeQuad();
  return mesh;
}
const platform::MeshRef& MeshFactory::Gem() {
  static const platform::MeshRef mesh = MakeGem();
  return mesh;
}

}  // namespace rollway
