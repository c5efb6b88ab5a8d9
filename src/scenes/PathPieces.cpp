#include "scenes/PathPieces.h"

#include <string>

#include "assets/MeshFactory.h"
#include "assets/TextureFactory.h"
#include "hazards/AutoDisableObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/PieceBuilder.h"
#include "world/BuildingEndPoint.h"
#include "world/NextLevelPath.h"
#include "world/SpawnRotations.h"

namespace rollway {
namespace {

using platform::GameObject;
using platform::MakeTemplate;
using platform::MaterialRef;
using platform::TemplateRef;

// Every piece's first floor starts a little below the attachment point: the ball drops onto it
// rather than catching its front edge, and the landing is a fresh contact with the new piece.
constexpr glm::vec3 kEntry{0, -0.05f, 0};
constexpr float kStartSlope = 14;
constexpr float kStartLength = 34;
constexpr glm::vec3 kStartFrom{0, 0, -4};

MaterialRef Material(const char* name, const glm::vec4& color,
                     const platform::TextureRef& texture = nullptr) {
  MaterialRef material = platform::Material::Create(name);
  material->color = color;
  material->mainTexture = texture;
  return material;
}

const MaterialRef& EasyFloor() {
  static const MaterialRef m = Material("EasyFloor", {0.55f, 0.85f, 1.0f, 1}, TextureFactory::PathChecker());
  return m;
}
const MaterialRef& MediumFloor() {
  static const MaterialRef m =
      Material("MediumFloor", {0.75f, 0.65f, 1.0f, 1}, TextureFactory::PathChecker());
  return m;
}
const MaterialRef& HardFloor() {
  static const MaterialRef m = Material("HardFloor", {1.0f, 0.6f, 0.55f, 1}, TextureFactory::PathStripes());
  return m;
}
const MaterialRef& Stone() {
  static const MaterialRef m = Material("Stone", {0.85f, 0.82f, 0.78f, 1});
  return m;
}

/// One segment of an ordinary piece: a floor laid after the previous one.
struct Segment {
  float length;
  float width;
  float slope = 16;  // degrees down
  float shift = 0;   // sideways move of this segment's centre line
  float gap = 0;     // open air before it
  float drop = 0;    // how much lower it starts than the previous one ended
};

TemplateRef Piece(const std::string& name, std::vector<Segment> segments, const MaterialRef& material) {
  return MakeTemplate(name, [segments, material](GameObject& root) {
    PieceBuilder piece(root, kPieceRotation);
    glm::vec3 at = kEntry;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const Segment& s = segments[i];
      at.z += s.gap;
      at.y -= s.drop + s.gap * 0.15f;
      at.x = s.shift;
      at = piece.Slab("Floor" + std::to_string(i), at, s.length, s.width, s.slope, material);
    }
    at.x = 0;  // the next piece attaches on the centre line
    piece.End(at);
  });
}

}  // namespace

glm::vec3 PathPieces::StartEnd() {
  const glm::quat pitch = platform::EulerToQuaternion({kStartSlope, 0, 0});
  return kStartFrom + pitch * glm::vec3(0, 0, kStartLength);
}

TemplateRef PathPieces::Start() {
  return MakeTemplate("PathStart", [](GameObject& root) {
    PieceBuilder piece(root, glm::quat(1, 0, 0, 0));  // the start piece is placed unrotated
    piece.Slab("Floor", kStartFrom, kStartLength, 6, kStartSlope, EasyFloor());
    // Under the floor's first stretch, clear of it: the floor sinks 2.5 below its start over the plinth.
    piece.Decoration("Plinth", {0, -4.8f, 0}, {8, 4, 8}, Stone());
  });
}

TemplateRef PathPieces::Gate(int levels) {
  std::vector<platform::TextureRef> pictures;
  for (int level = 1; level <= levels; ++level) pictures.push_back(TextureFactory::LevelPicture(level));
  return MakeTemplate("NextLevelPath", [pictures](GameObject& root) {
    PieceBuilder piece(root, kPieceRotation);
    const glm::vec3 end = piece.Slab("Floor", kEntry, 20, 7, 6, EasyFloor());
    const glm::vec3 middle = (kEntry + end) * 0.5f;
    piece.Decoration("Arch", middle + glm::vec3(0, 2.9f, 0), {8.8f, 5.8f, 0.8f}, Stone(),
                     MeshFactory::Arch());

    GameObject& number = piece.Child("Number", middle + glm::vec3(0, 6.6f, 0));
    number.GetTransform().SetLocalScale({3.2f, 2.2f, 1});
    auto& display = number.Add<platform::MeshRenderer>();
    display.mesh = MeshFactory::Quad();
    display.SetSharedMaterial(Material("GateNumber", {1, 1, 1, 1}));

    GameObject& trigger = piece.Child("Gate", middle + glm::vec3(0, 2.5f, 0));
    trigger.SetTag("NextLevel");
    auto& box = trigger.Add<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {8, 5, 1};

    auto& gate = root.Add<NextLevelPath>();
    gate.textMesh = display;
    gate.levelTxts = pictures;
    piece.End(end);
  });
}

TemplateRef PathPieces::Building() {
  return MakeTemplate("Building", [](GameObject& root) {
    PieceBuilder building(root, kBuildingRotation);
    building.Decoration("TowerLeft", {-38, 110, 40}, {24, 260, 24}, Stone(), MeshFactory::Tower());
    building.Decoration("TowerRight", {42, 95, 120}, {30, 230, 30}, Stone(), MeshFactory::Tower());
    // Walls across the ball's way at the building's depth: the ball meets the building placed at
    // the start level with it, and every later one 240 above it (the building jumps to 240 below
    // the ball). Small, so they stay cheap next to the floors.
    const std::pair<const char*, float> walls[] = {{"EndPointStart", 0}, {"EndPoint", 200}};
    for (const auto& [name, height] : walls) {
      GameObject& end = building.Child(name, {0, height, 20});
      auto& wall = end.Add<platform::BoxCollider>();
      wall.isTrigger = true;
      wall.size = {60, height == 0 ? 60.0f : 240.0f, 2};
      end.Add<BuildingEndPoint>().parentBulding = root;
    }
  });
}

std::vector<WeightedObject> PathPieces::Group(int group) {
  switch (group) {
    case 1:
      return {
          {Piece("Straight", {{24, 6}}, EasyFloor()), 0.5f},
          {Piece("LongGentle", {{30, 7, 13}}, EasyFloor()), 0.5f},
          {Piece("Steps", {{12, 6, 16}, {12, 6, 16, 0, 0, 0.3f}}, EasyFloor()), 0.5f},
          {Piece("Wide", {{20, 9, 18}}, EasyFloor()), 0.5f},
      };
    case 2:
      return {
          {Piece("Narrow", {{24, 3.5f}}, MediumFloor()), 0.2f},
          {Piece("ShiftLeft", {{12, 4.5f}, {12, 4.5f, 16, -2.0f}}, MediumFloor()), 0.2f},
          {Piece("ShiftRight", {{12, 4.5f}, {12, 4.5f, 16, 2.0f}}, MediumFloor()), 0.2f},
          {Piece("ShortGap", {{11, 5}, {11, 5, 16, 0, 2.0f, 0.4f}}, MediumFloor()), 0.2f},
      };
    default:
      // Hard pieces weigh nothing of their own: they come only in waves that give their group a weight.
      return {
          {Piece("NarrowLong", {{28, 2.6f, 14}}, HardFloor()), 0},
          {Piece("Zigzag", {{9, 3.2f}, {9, 3.2f, 16, 2.2f}, {9, 3.2f, 16, -0.6f}}, HardFloor()), 0},
          {Piece("LongGap", {{10, 4}, {12, 4, 18, 0, 3.5f, 0.6f}}, HardFloor()), 0},
          {Piece("SideLane", {{8, 4.5f}, {12, 1.8f, 16, 1.6f}, {6, 4.5f, 16, 0, 0, 0.1f}}, HardFloor()), 0},
      };
  }
}

}  // namespace rollway
