#include "scenes/PathPieces.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "assets/MeshFactory.h"
#include "assets/TextureFactory.h"
#include "hazards/AutoRotateAround.h"
#include "hazards/DepartBoxTrap.h"
#include "hazards/MovingBoxTrap.h"
#include "hazards/SetupPosAndRotate.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "scenes/ContactObjects.h"
#include "scenes/PieceBuilder.h"
#include "scenes/WorldMaterials.h"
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

/// One floor of an ordinary piece, laid after the previous one.
struct Segment {
  float length;
  float width;
  float slope = 16;  // degrees down
  float shift = 0;   // sideways place of this floor's centre line
  float gap = 0;     // open air before it, with a falling zone under it
  float drop = 0;    // how much lower it starts than the previous one ended
};

/// What stands on a floor.
enum class What {
  Diamonds,    // a line of `count` diamonds along the way, `spacing` apart
  DiamondArc,  // `count` diamonds swinging out by `size` to the side and back
  Boost,       // a "Boost" pad
  Boost2,      // a "Boost II" pad
  Block,       // an obstacle `size` wide
  Swinger,     // a bar `size` long that may swing (the wave's rateRotate decides)
  SpinBar,     // a bar `size` long spinning about the floor's normal
  Parting,     // two boxes in the middle that slide apart as the ball comes
  Closing,     // two boxes at the edges that slide together as the ball comes
  Shuttle,     // a box shuttling across, `size` to each side
  PowerBox,    // a random power-up box
};

struct Thing {
  What what;
  int floor = 0;       // index of the segment it stands on
  float along = 0.5f;  // where along that floor, 0 its start, 1 its end
  float x = 0;         // sideways, from the floor's centre line
  int count = 1;
  float size = 1;
  float spacing = 1.6f;
  float speed = 0;  // spin or shuttle speed; 0 takes the kind's usual one
};

struct PieceDef {
  const char* name;
  float weight;  // the entry's own weight, used while its group's weight is 0
  std::vector<Segment> floors;
  std::vector<Thing> things;
};

/// A floor as laid: where its top surface starts, its pitch, length and width.
struct LaidFloor {
  glm::vec3 from;
  glm::quat pitch;
  float length;
  float width;

  glm::vec3 At(float along, float x, float height) const {
    return from + pitch * glm::vec3(x, height, along * length);
  }
};

constexpr float kBoxSize = 1.0f;

const char* WhatName(What what) {
  switch (what) {
    case What::Diamonds:
      return "Diamond";
    case What::DiamondArc:
      return "ArcDiamond";
    case What::Boost:
      return "Boost";
    case What::Boost2:
      return "BoostII";
    case What::Block:
      return "Block";
    case What::Swinger:
      return "Swinger";
    case What::SpinBar:
      return "SpinBar";
    case What::Parting:
      return "Parting";
    case What::Closing:
      return "Closing";
    case What::Shuttle:
      return "Shuttle";
    case What::PowerBox:
      return "PowerBox";
  }
  return "Thing";
}

/// A frame on the floor that follows its pitch: what turns or slides on the floor lives under it.
GameObject& FloorFrame(PieceBuilder& piece, const std::string& name, const LaidFloor& floor, float along,
                       float x) {
  return piece.Child(name, floor.At(along, x, 0), floor.pitch);
}

GameObject& Child(GameObject& parent, const std::string& name, const glm::vec3& local) {
  GameObject& child = parent.GetEngine().CreateObject(name, &parent.GetTransform());
  child.GetTransform().SetLocalPosition(local);
  return child;
}

void Place(PieceBuilder& piece, const std::vector<LaidFloor>& floors, const Thing& t, int index) {
  const LaidFloor& floor = floors[static_cast<std::size_t>(t.floor)];
  const std::string name = std::string(WhatName(t.what)) + std::to_string(index);
  switch (t.what) {
    case What::Diamonds:
      for (int i = 0; i < t.count; ++i) {
        const float along = t.along + static_cast<float>(i) * t.spacing / floor.length;
        ContactObjects::Diamond(piece.Child(name + "_" + std::to_string(i), floor.At(along, t.x, 0.8f)));
      }
      break;
    case What::DiamondArc:
      for (int i = 0; i < t.count; ++i) {
        const float k = t.count > 1 ? static_cast<float>(i) / static_cast<float>(t.count - 1) : 0.5f;
        const float along = t.along + static_cast<float>(i) * t.spacing / floor.length;
        const float x = t.x + t.size * std::sin(k * std::numbers::pi_v<float>);
        ContactObjects::Diamond(piece.Child(name + "_" + std::to_string(i), floor.At(along, x, 0.8f)));
      }
      break;
    case What::Boost:
    case What::Boost2:
      ContactObjects::Boost(FloorFrame(piece, name, floor, t.along, t.x), t.what == What::Boost2);
      break;
    case What::Block:
      ContactObjects::Obstacle(piece.Child(name, floor.At(t.along, t.x, 0.6f), floor.pitch),
                               {t.size, 1.2f, 1.0f});
      break;
    case What::Swinger: {
      GameObject& pivot = Child(FloorFrame(piece, name, floor, t.along, t.x), "Pivot", {0, 0.5f, 0});
      ContactObjects::Obstacle(Child(pivot, "Bar", {0, 0, 0}), {t.size, 0.7f, 0.5f});
      auto& swing = pivot.Add<SetupPosAndRotate>();
      swing.setLocalPosX = false;  // stays where the piece puts it
      swing.checkRotate = true;
      swing.speed = t.speed > 0 ? t.speed : 45;
      swing.maxAngle = 35;
      break;
    }
    case What::SpinBar: {
      GameObject& pivot = Child(FloorFrame(piece, name, floor, t.along, t.x), "Pivot", {0, 0.5f, 0});
      ContactObjects::Obstacle(Child(pivot, "Bar", {0, 0, 0}), {t.size, 0.6f, 0.45f});
      pivot.Add<AutoRotateAround>().speed = t.speed > 0 ? t.speed : 80;
      GameObject& hub = Child(pivot, "Hub", {0, 0.1f, 0});
      hub.GetTransform().SetLocalScale({0.6f, 0.9f, 0.6f});
      auto& renderer = hub.Add<platform::MeshRenderer>();
      renderer.mesh = MeshFactory::Box();
      renderer.SetSharedMaterial(WorldMaterials::Stone());
      break;
    }
    case What::Parting:
    case What::Closing: {
      GameObject& frame = FloorFrame(piece, name, floor, t.along, 0);
      const float edge = floor.width / 2 - kBoxSize / 2;
      const bool parting = t.what == What::Parting;
      const float start = parting ? kBoxSize / 2 : edge;
      const float target = parting ? edge : kBoxSize / 2 + 0.05f;
      GameObject& left = Child(frame, "Left", {-start, 0.6f, 0});
      GameObject& right = Child(frame, "Right", {start, 0.6f, 0});
      for (GameObject* box : {&left, &right}) {
        ContactObjects::Obstacle(Child(*box, "Box", {0, 0, 0}), {kBoxSize, 1.2f, 1.0f});
      }
      auto& trap = frame.Add<DepartBoxTrap>();
      trap.boxLeft = left;
      trap.boxRight = right;
      trap.localLeftPos = {-target, 0.6f, 0};
      trap.localRightPos = {target, 0.6f, 0};
      trap.moveSpeed = parting ? 4.0f : 2.2f;
      break;
    }
    case What::Shuttle: {
      GameObject& frame = FloorFrame(piece, name, floor, t.along, t.x);
      GameObject& box = Child(frame, "Box", {0, 0.6f, 0});
      ContactObjects::Obstacle(Child(box, "Block", {0, 0, 0}), {kBoxSize * 1.2f, 1.2f, 1.0f});
      auto& trap = box.Add<MovingBoxTrap>();
      trap.axis = MovingBoxTrap::AXIS::X;
      trap.posPointA = -t.size;
      trap.posPointB = t.size;
      trap.randomAxisMin = -t.size;
      trap.randomAxisMax = t.size;
      trap.movingSpeed = t.speed > 0 ? t.speed : 3;
      break;
    }
    case What::PowerBox:
      ContactObjects::Box(piece.Child(name, floor.At(t.along, t.x, 1.0f)));
      break;
  }
}

TemplateRef Piece(const PieceDef& def, const MaterialRef& material) {
  return MakeTemplate(def.name, [def, material](GameObject& root) {
    PieceBuilder piece(root, kPieceRotation);
    std::vector<LaidFloor> laid;
    glm::vec3 at = kEntry;
    for (std::size_t i = 0; i < def.floors.size(); ++i) {
      const Segment& s = def.floors[i];
      const glm::vec3 edge = at;
      at.z += s.gap;
      at.y -= s.drop + s.gap * 0.15f;
      at.x = s.shift;
      if (s.gap > 0) {
        // Under the gap, below where the next floor starts: a ball that misses the landing falls
        // through it and the run ends at once rather than after four seconds of falling.
        const glm::vec3 centre{0, at.y - 4.0f, (edge.z + at.z) / 2};
        ContactObjects::Falling(piece.Child("FallingZone" + std::to_string(i), centre), {30, 2, s.gap + 2});
      }
      const glm::quat pitch = platform::EulerToQuaternion({s.slope, 0, 0});
      laid.push_back({at, pitch, s.length, s.width});
      at = piece.Slab("Floor" + std::to_string(i), at, s.length, s.width, s.slope, material);
    }
    for (std::size_t i = 0; i < def.things.size(); ++i)
      Place(piece, laid, def.things[i], static_cast<int>(i));
    at.x = 0;  // the next piece attaches on the centre line
    piece.End(at);
  });
}

// The pieces, group by group. Each is one idea a player learns to read: the easy group teaches
// diamonds, pads and a block to steer round (a ball that is never steered meets most of them);
// the medium group narrows the way and adds gaps, slaloms, swings and traps; the hard group puts
// the floors off the centre line, narrows them, and spins and shuttles its obstacles.

const std::vector<PieceDef>& EasyPieces() {
  static const std::vector<PieceDef> pieces = {
      {.name = "DiamondLane",
       .weight = 0.5f,
       .floors = {{.length = 24, .width = 6}},
       .things = {{.what = What::Diamonds, .along = 0.1f, .x = -1.5f, .count = 3},
                  {.what = What::Block, .along = 0.7f, .size = 2.2f}}},
      {.name = "DiamondArc",
       .weight = 0.5f,
       .floors = {{.length = 26, .width = 7, .slope = 14}},
       .things =
           {{.what = What::DiamondArc, .along = 0.1f, .x = 0, .count = 4, .size = 2.2f, .spacing = 1.9f},
            {.what = What::Block, .along = 0.9f, .x = 0.5f, .size = 1.8f}}},
      {.name = "BoostRun",
       .weight = 0.5f,
       .floors = {{.length = 30, .width = 6, .slope = 13}},
       .things = {{.what = What::Boost, .along = 0.15f},
                  {.what = What::Diamonds, .along = 0.35f, .count = 2},
                  {.what = What::Block, .along = 0.85f, .size = 2.0f}}},
      {.name = "Steps",
       .weight = 0.5f,
       .floors = {{.length = 12, .width = 6}, {.length = 12, .width = 6, .drop = 0.3f}},
       .things = {{.what = What::Diamonds, .floor = 0, .along = 0.2f, .x = 1.5f, .count = 2},
                  {.what = What::Diamonds, .floor = 1, .along = 0.2f, .x = -1.5f, .count = 2}}},
      {.name = "CornerBlocks",
       .weight = 0.5f,
       .floors = {{.length = 24, .width = 7}},
       .things = {{.what = What::Block, .along = 0.3f, .x = -1.6f, .size = 2.4f},
                  {.what = What::Diamonds, .along = 0.2f, .x = 2.0f, .count = 2},
                  {.what = What::Block, .along = 0.75f, .x = 1.6f, .size = 2.4f},
                  {.what = What::Diamonds, .along = 0.65f, .x = -2.0f, .count = 2}}},
      {.name = "PowerBox",
       .weight = 0.4f,
       .floors = {{.length = 22, .width = 8, .slope = 15}},
       .things = {{.what = What::PowerBox, .along = 0.3f, .x = 2.2f},
                  {.what = What::Diamonds, .along = 0.2f, .x = -2.2f, .count = 2},
                  {.what = What::Block, .along = 0.7f, .size = 1.6f}}},
      {.name = "GreenRamp",
       .weight = 0.4f,
       .floors = {{.length = 28, .width = 6, .slope = 14}},
       .things =
           {{.what = What::Boost2, .along = 0.12f},
            {.what = What::DiamondArc, .along = 0.35f, .x = 0, .count = 3, .size = -2.0f, .spacing = 1.8f}}},
  };
  return pieces;
}

const std::vector<PieceDef>& MediumPieces() {
  static const std::vector<PieceDef> pieces = {
      {.name = "Narrow",
       .weight = 0.2f,
       .floors = {{.length = 24, .width = 3.5f}},
       .things = {{.what = What::Diamonds, .along = 0.15f, .count = 4, .spacing = 2.0f}}},
      {.name = "ShiftLeft",
       .weight = 0.2f,
       .floors = {{.length = 12, .width = 4.5f}, {.length = 12, .width = 4.5f, .shift = -2.0f}},
       .things = {{.what = What::Diamonds, .floor = 1, .along = 0.1f, .count = 2},
                  {.what = What::Block, .floor = 0, .along = 0.7f, .x = 1.0f, .size = 2.0f}}},
      {.name = "ShiftRight",
       .weight = 0.2f,
       .floors = {{.length = 12, .width = 4.5f}, {.length = 12, .width = 4.5f, .shift = 2.0f}},
       .things = {{.what = What::Diamonds, .floor = 1, .along = 0.1f, .count = 2},
                  {.what = What::Block, .floor = 0, .along = 0.7f, .x = -1.0f, .size = 2.0f}}},
      {.name = "ShortGap",
       .weight = 0.2f,
       .floors = {{.length = 11, .width = 5}, {.length = 11, .width = 5, .gap = 2.0f, .drop = 0.4f}},
       .things = {{.what = What::Boost, .floor = 0, .along = 0.5f},
                  {.what = What::Diamonds, .floor = 1, .along = 0.2f, .count = 2}}},
      {.name = "Slalom",
       .weight = 0.2f,
       .floors = {{.length = 30, .width = 6, .slope = 14}},
       .things = {{.what = What::Block, .along = 0.2f, .x = -1.4f, .size = 2.4f},
                  {.what = What::Block, .along = 0.5f, .x = 1.4f, .size = 2.4f},
                  {.what = What::Block, .along = 0.8f, .x = -1.4f, .size = 2.4f},
                  {.what = What::Diamonds, .along = 0.3f, .x = 1.8f, .count = 2},
                  {.what = What::Diamonds, .along = 0.6f, .x = -1.8f, .count = 2}}},
      {.name = "Swingers",
       .weight = 0.2f,
       .floors = {{.length = 26, .width = 6}},
       .things = {{.what = What::Swinger, .along = 0.3f, .x = -1.0f, .size = 3.0f},
                  {.what = What::Swinger, .along = 0.7f, .x = 1.0f, .size = 3.0f, .speed = 55},
                  {.what = What::Diamonds, .along = 0.45f, .x = 2.2f, .count = 2},
                  {.what = What::Diamonds, .along = 0.85f, .x = -2.2f, .count = 2}}},
      {.name = "PartingGate",
       .weight = 0.2f,
       .floors = {{.length = 24, .width = 5.5f}},
       .things = {{.what = What::Diamonds, .along = 0.1f, .count = 2},
                  {.what = What::Parting, .along = 0.55f},
                  {.what = What::PowerBox, .along = 0.85f, .x = -1.2f}}},
      {.name = "Shuttle",
       .weight = 0.2f,
       .floors = {{.length = 24, .width = 6}},
       .things = {{.what = What::Shuttle, .along = 0.5f, .size = 2.2f, .speed = 2.5f},
                  {.what = What::Diamonds, .along = 0.75f, .count = 2}}},
  };
  return pieces;
}

const std::vector<PieceDef>& HardPieces() {
  // Hard pieces weigh nothing of their own: they come only in waves that give their group a weight.
  static const std::vector<PieceDef> pieces = {
      {.name = "NarrowLong",
       .weight = 0,
       .floors = {{.length = 28, .width = 2.6f, .slope = 14}},
       .things = {{.what = What::Diamonds, .along = 0.1f, .count = 4, .spacing = 2.2f}}},
      {.name = "Zigzag",
       .weight = 0,
       .floors = {{.length = 9, .width = 3.2f},
                  {.length = 9, .width = 3.2f, .shift = 2.2f},
                  {.length = 9, .width = 3.2f, .shift = -0.6f}},
       .things = {{.what = What::Diamonds, .floor = 1, .along = 0.3f, .count = 2},
                  {.what = What::Diamonds, .floor = 2, .along = 0.3f, .count = 2}}},
      {.name = "LongGap",
       .weight = 0,
       .floors = {{.length = 10, .width = 4},
                  {.length = 12, .width = 4, .slope = 18, .gap = 3.5f, .drop = 1.2f}},
       .things = {{.what = What::Boost, .floor = 0, .along = 0.4f},
                  {.what = What::Diamonds, .floor = 1, .along = 0.3f, .count = 2}}},
      {.name = "SideLane",
       .weight = 0,
       .floors = {{.length = 8, .width = 4.5f},
                  {.length = 12, .width = 1.8f, .shift = 1.6f},
                  {.length = 6, .width = 4.5f, .drop = 0.1f}},
       .things = {{.what = What::Diamonds, .floor = 1, .along = 0.15f, .count = 2}}},
      {.name = "SpinBar",
       .weight = 0,
       .floors = {{.length = 26, .width = 6}},
       .things = {{.what = What::SpinBar, .along = 0.5f, .size = 4.4f},
                  {.what = What::Diamonds, .along = 0.1f, .count = 2},
                  {.what = What::PowerBox, .along = 0.85f, .x = 1.8f}}},
      {.name = "ClosingGate",
       .weight = 0,
       .floors = {{.length = 24, .width = 5.5f}},
       .things = {{.what = What::Closing, .along = 0.5f},
                  {.what = What::Diamonds, .along = 0.2f, .x = -2.0f, .count = 2},
                  {.what = What::Diamonds, .along = 0.7f, .x = 2.0f, .count = 2}}},
      {.name = "Narrowing",
       .weight = 0,
       .floors = {{.length = 9, .width = 6}, {.length = 9, .width = 4}, {.length = 9, .width = 2.6f}},
       .things = {{.what = What::Block, .floor = 0, .along = 0.5f, .x = 1.6f, .size = 2.4f},
                  {.what = What::Block, .floor = 1, .along = 0.5f, .x = -1.0f, .size = 1.8f},
                  {.what = What::Diamonds, .floor = 2, .along = 0.1f, .count = 2}}},
      {.name = "DoubleShuttle",
       .weight = 0,
       .floors = {{.length = 28, .width = 6, .slope = 14}},
       .things = {{.what = What::Shuttle, .along = 0.35f, .size = 2.2f, .speed = 3.2f},
                  {.what = What::Shuttle, .along = 0.7f, .size = 2.2f, .speed = 4.0f},
                  {.what = What::DiamondArc, .along = 0.1f, .count = 2, .size = 1.5f}}},
  };
  return pieces;
}

}  // namespace

glm::vec3 PathPieces::StartEnd() {
  const glm::quat pitch = platform::EulerToQuaternion({kStartSlope, 0, 0});
  return kStartFrom + pitch * glm::vec3(0, 0, kStartLength);
}

TemplateRef PathPieces::Start() {
  return MakeTemplate("PathStart", [](GameObject& root) {
    PieceBuilder piece(root, glm::quat(1, 0, 0, 0));  // the start piece is placed unrotated
    piece.Slab("Floor", kStartFrom, kStartLength, 6, kStartSlope, WorldMaterials::EasyFloor());
    // Under the floor's first stretch, clear of it: the floor sinks 2.5 below its start over the plinth.
    piece.Decoration("Plinth", {0, -4.8f, 0}, {8, 4, 8}, WorldMaterials::Stone());
  });
}

TemplateRef PathPieces::Gate(int levels) {
  std::vector<platform::TextureRef> pictures;
  for (int level = 1; level <= levels; ++level) pictures.push_back(TextureFactory::LevelPicture(level));
  // Where something draws them, they are painted now, while the scene loads: the frame in which the
  // first gate comes into view must not stall on lettering it. A run that draws nothing skips it.
  const platform::Engine* engine = platform::Engine::CurrentOrNull();
  if (engine != nullptr && engine->GetSystem<platform::Renderer>() != nullptr) {
    for (const platform::TextureRef& picture : pictures) {
      if (picture) (void)picture->Pixels();
    }
  }
  return MakeTemplate("NextLevelPath", [pictures](GameObject& root) {
    PieceBuilder piece(root, kPieceRotation);
    const glm::vec3 end = piece.Slab("Floor", kEntry, 20, 7, 6, WorldMaterials::EasyFloor());
    const glm::vec3 middle = (kEntry + end) * 0.5f;
    piece.Decoration("Arch", middle + glm::vec3(0, 2.9f, 0), {8.8f, 5.8f, 0.8f}, WorldMaterials::Stone(),
                     MeshFactory::Arch());

    GameObject& number = piece.Child("Number", middle + glm::vec3(0, 6.6f, 0));
    number.GetTransform().SetLocalScale({3.2f, 1.6f, 1});  // the picture's 2:1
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
    building.Decoration("TowerLeft", {-38, 110, 40}, {24, 260, 24}, WorldMaterials::Tower(),
                        MeshFactory::Tower());
    building.Decoration("TowerRight", {42, 95, 120}, {30, 230, 30}, WorldMaterials::Tower(),
                        MeshFactory::Tower());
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
  const std::vector<PieceDef>* defs = &EasyPieces();
  const MaterialRef* material = &WorldMaterials::EasyFloor();
  if (group == 2) {
    defs = &MediumPieces();
    material = &WorldMaterials::MediumFloor();
  } else if (group != 1) {
    defs = &HardPieces();
    material = &WorldMaterials::HardFloor();
  }
  std::vector<WeightedObject> entries;
  for (const PieceDef& def : *defs)
    entries.push_back({.pieceTemplate = Piece(def, *material), .weight = def.weight});
  return entries;
}

}  // namespace rollway
