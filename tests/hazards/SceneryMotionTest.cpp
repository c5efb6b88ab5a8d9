/*
 * Checks how scenery spins, swings, shuttles, scrolls and takes its place, by stepping a TestWorld
 * and comparing transforms and material offsets with values worked out in the test. Components are
 * added to plain objects and set up before the next step, which is when they first act. Some
 * checks allow a tolerance for chance or frame length; others demand equality to the last bit,
 * because a spin or offset must match its own formula exactly. The last test loads the playing
 * scene, since it needs a camera to tell what is in sight.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "game/GameManager.h"
#include "game/SceneNames.h"
#include "hazards/AutoRotate.h"
#include "hazards/AutoRotateAround.h"
#include "hazards/MovingBoxTrap.h"
#include "hazards/OffsetTexture.h"
#include "hazards/SetRandomLocalPosition.h"
#include "hazards/SetupPosAndRotate.h"
#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"
#include "world/CameraFollow.h"

namespace rollway {
namespace {

class SceneryMotionTest : public ::testing::Test {
 protected:
  platform::GameObject& Object(const glm::vec3& local = {0, 0, 0}) {
    platform::GameObject& object = world.Engine().CreateObject("Scenery");
    object.GetTransform().SetLocalPosition(local);
    return object;
  }
  /// The signed yaw in (−180, 180].
  static float Yaw(const platform::GameObject& object) {
    // An angle of 340 becomes -20, so both sides of a swing compare as numbers around zero.
    const float y = object.GetTransform().LocalEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }

  testing::TestWorld world;
};

TEST_F(SceneryMotionTest, TheSwingComesWithTheWavesRate) {
  auto& manager = world.Engine().CreateObject("GameManager").Add<GameManager>();
  manager.moveXMin = -2;
  manager.moveXMax = 3;
  struct Case {
    float rate;
    double expected;  // swinging share
  };
  // The expected share is (rate + 1) / 100: rate 15 gives 0.16, rate 0 still gives 0.01, and -1
  // gives none.
  for (const Case& c : {Case{-1, 0}, Case{0, 0.01}, Case{15, 0.16}, Case{99, 1}}) {
    SCOPED_TRACE(c.rate);
    manager.rateRotate = c.rate;
    constexpr int kObjects = 2000;
    std::vector<platform::GameObject*> objects;
    // A Ref turns false once its component is gone, which is how the loop below counts swingers
    // without touching a removed component.
    std::vector<platform::Ref<SetupPosAndRotate>> setups;
    for (int i = 0; i < kObjects; ++i) {
      platform::GameObject& object = Object({9, 1, 2});
      auto& setup = object.Add<SetupPosAndRotate>();
      setup.checkRotate = true;
      objects.push_back(&object);
      setups.emplace_back(&setup);
    }
    world.Step();
    int swinging = 0;
    for (int i = 0; i < kObjects; ++i) {
      // The starting x of 9 lies outside the manager's range of -2 to 3, so an object that was not
      // placed would fail here. Its y must stay at 1.
      const glm::vec3 at = objects[i]->GetTransform().LocalPosition();
      ASSERT_GE(at.x, -2);
      ASSERT_LE(at.x, 3);
      ASSERT_EQ(at.y, 1);
      swinging += setups[i] ? 1 : 0;  // those that do not swing have dropped the component
    }
    // With 2000 objects the share at rate 15 has a standard deviation of about 0.008, so 0.025
    // leaves room for roughly three of them. Fewer objects would need a wider margin.
    EXPECT_NEAR(swinging / double(kObjects), c.expected, 0.025);
    // The objects go before the next rate is tried, so the world does not fill up with those of
    // earlier rounds.
    for (platform::GameObject* object : objects) world.Engine().Destroy(*object);
    world.Step();
  }
}

TEST_F(SceneryMotionTest, WithoutAGameManagerXStaysAndTheSwingFollowsCheckRotate) {
  for (bool check : {false, true}) {
    platform::GameObject& object = Object({4, 0, 0});
    auto& setup = object.Add<SetupPosAndRotate>();
    setup.checkRotate = check;
    platform::Ref<SetupPosAndRotate> alive(&setup);
    // After these steps the component has removed itself if it was told not to swing, and x is
    // still 4 because there is no manager to give a range.
    world.Step(2);
    EXPECT_EQ(object.GetTransform().LocalPosition().x, 4);
    EXPECT_EQ(static_cast<bool>(alive), check);
  }
}

TEST_F(SceneryMotionTest, ASwingRunsFromMinusToPlusTwentyInAboutOnePointOneFourSeconds) {
  platform::GameObject& object = Object();
  object.Add<SetupPosAndRotate>().checkRotate = true;  // no manager: it swings
  world.Step();
  float lowest = 0, highest = 0;
  // Stays negative if the yaw does not rise above zero, so the time check at the end would fail.
  double reachedTop = -1;
  const double start = world.Engine().Time().GameTime();
  // One way takes 40 / 35 = 1.14 s, so there and back takes 2.29 s. Watching for 2.4 s covers both
  // ends of the swing.
  while (world.Engine().Time().GameTime() - start < 2.4) {
    world.Step();
    const float yaw = Yaw(object);
    lowest = std::min(lowest, yaw);
    // The strict comparison keeps the time at which the highest yaw was first reached, not a later
    // frame with the same yaw.
    if (yaw > highest) {
      highest = yaw;
      reachedTop = world.Engine().Time().GameTime();
    }
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().x, 0, 1e-3f);
  }
  // At 35 degrees a second a sixtieth of a second turns 0.58 degrees. The end of a swing can fall
  // between two frames, hence the margin of 0.7.
  EXPECT_NEAR(lowest, -20, 0.7f);
  EXPECT_NEAR(highest, 20, 0.7f);
  EXPECT_NEAR(reachedTop, 40.0 / 35.0, 1.0 / 60);  // from −20 at game time 0
}

TEST_F(SceneryMotionTest, ARandomLocalPositionTakesOnlyTheAxesSwitchedOn) {
  // Set up in a template, as scene data is: the placing happens when the copy is created.
  for (const auto& [positions, expected] :
       std::vector<std::pair<std::vector<glm::vec3>, glm::vec3>>{{{{7, 8, 9}}, {7, 2, 3}}, {{}, {1, 2, 3}}}) {
    SCOPED_TRACE(positions.size());
    // The list is captured by value, so the template owns what it needs when a copy is made. With
    // a single entry the random pick is certain: only x changes, from 1 to 7, while y and z keep 2
    // and 3. An empty list leaves the object where it was.
    const auto scenery = platform::MakeTemplate("Scenery", [positions](platform::GameObject& root) {
      root.GetTransform().SetLocalPosition({1, 2, 3});
      root.Add<SetRandomLocalPosition>().localPositions = positions;
    });
    platform::GameObject& object = world.Engine().Instantiate(*scenery);
    EXPECT_EQ(object.GetTransform().LocalPosition(), expected);
  }
}

TEST_F(SceneryMotionTest, SpinsKeepTheAngleInOneTurn) {
  platform::GameObject& around = Object();
  around.Add<AutoRotateAround>();  // Y at 100 degrees a second
  platform::GameObject& spin = Object();
  spin.Add<AutoRotate>().speed = -100;
  struct Case {
    int frames;  // of 0.1 s
    float yaw;
  };
  int done = 0;
  // Each frame turns 10 degrees: 35 frames give 350, and 37 give 370, which must read as 10. The
  // frame counts are totals from the start, so they have to rise from case to case.
  for (const Case& c : {Case{10, 100}, Case{35, 350}, Case{37, 10}}) {
    SCOPED_TRACE(c.frames);
    // Only the frames still lacking are stepped, as the objects keep turning from one case to the
    // next.
    world.Step(c.frames - done, 0.1f);
    done = c.frames;
    EXPECT_NEAR(around.GetTransform().LocalEulerAngles().y, c.yaw, 0.05f);
    // A negative speed: the world z angle runs the other way (read back in [0, 360)).
    EXPECT_NEAR(spin.GetTransform().EulerAngles().z, std::fmod(360 - c.yaw, 360.0f), 0.05f);
  }
}

TEST_F(SceneryMotionTest, SpinnersMadeTogetherOrApartEachShowTheirOwnTurnExactly) {
  // Twins made in one frame share their angle every frame; others join later or turn at other speeds
  // and sit between them in the frame's order. Each must show exactly the turn of its own angle.
  struct Spinner {
    float speed;
    AutoRotateAround::AXIS axis;
    int madeAt;  // frame
    AutoRotateAround* spin = nullptr;
    // The test's own running angle for this spinner, which is not reduced to one turn between
    // frames.
    float alpha = 0;
  };
  using AXIS = AutoRotateAround::AXIS;
  // Near twins (a hair faster) differ from the gems only in the last bits of their angle.
  std::vector<Spinner> spinners{
      {140, AXIS::Y, 0}, {140.0001f, AXIS::Y, 0}, {70, AXIS::Y, 0},  {140, AXIS::Y, 0}, {140.01f, AXIS::Y, 0},
      {140, AXIS::Y, 3}, {-80, AXIS::Y, 3},       {140, AXIS::X, 3}, {140, AXIS::Y, 0}, {140, AXIS::Z, 5}};
  constexpr float kFrame = 1.0f / 60;
  for (int frame = 0; frame < 400; ++frame) {
    for (Spinner& s : spinners) {
      // Objects are made in list order within their frame, so the late ones come after all the
      // earlier ones.
      if (s.madeAt != frame) continue;
      s.spin = &Object().Add<AutoRotateAround>();
      s.spin->speed = s.speed;
      s.spin->axis = s.axis;
    }
    world.Step(1, kFrame);
    for (Spinner& s : spinners) {
      if (s.spin == nullptr) continue;
      // The angle is summed in float, frame by frame. Multiplying the speed by the total time
      // would round differently and break the exact comparison below.
      s.alpha += s.speed * kFrame;
      glm::vec3 euler(0);
      // Only the angle handed to the conversion is reduced to one turn; the sum itself stays
      // whole.
      euler[static_cast<int>(s.axis)] = platform::TurnRemainder(s.alpha);
      const glm::quat expected = glm::normalize(platform::EulerToQuaternion(euler));
      // Exact equality is the point: a turn borrowed from a near twin, such as speed 140.0001 for
      // 140, could differ only in its last bits and would pass a tolerance.
      ASSERT_EQ(s.spin->GetTransform().LocalRotation(), expected)
          << "frame " << frame << ", speed " << s.speed;
    }
  }
}

TEST_F(SceneryMotionTest, ATextureScrollsOnTheRenderersOwnMaterialAndWraps) {
  platform::GameObject& object = Object();
  auto& renderer = object.Add<platform::MeshRenderer>();
  auto shared = platform::Material::Create("Arrows");
  renderer.SetSharedMaterial(shared);
  object.Add<OffsetTexture>().speed = 0.25f;
  // A step of no length lets the component start without moving the clock, so the next 30 steps
  // make 3 s and an offset of 3 * 0.25 = 0.75.
  world.Step(1, 0);
  world.Step(30, 0.1f);  // 3 s
  EXPECT_NEAR(renderer.DrawnMaterial()->mainTextureOffset.x, 0.75f, 1e-4f);
  // Other users of the shared material must not scroll along, so its offset stays at 0.
  EXPECT_EQ(shared->mainTextureOffset.x, 0);
  // 4.1 * 0.25 = 1.025, of which only 0.025 remains.
  world.Step(11, 0.1f);  // 4.1 s: wrapped
  EXPECT_NEAR(renderer.DrawnMaterial()->mainTextureOffset.x, 0.025f, 1e-4f);
}

TEST_F(SceneryMotionTest, AScrollingOffsetIsTheExactRemainderOfTheTurnsWhateverTheirSignOrSize) {
  // Backwards (a remainder of zero keeps the minus), slow, fast, and beyond a double's whole numbers.
  for (const float speed : {0.25f, -0.5f, -2.0f, 3.7f, 1e19f}) {
    SCOPED_TRACE(speed);
    platform::GameObject& object = Object();
    object.Add<platform::MeshRenderer>().SetSharedMaterial(platform::Material::Create("Arrows"));
    object.Add<OffsetTexture>().speed = speed;
    for (int frame = 0; frame < 150; ++frame) {
      world.Step(1, 0.125f);
      // The expectation comes from the total time in double precision, so an offset summed up
      // frame by frame would drift away from it.
      const double expected = std::fmod(world.Engine().Time().GameTime() * speed, 1.0);
      const float offset = object.Get<platform::MeshRenderer>()->DrawnMaterial()->mainTextureOffset.x;
      // Bits are compared because == holds 0.0 and -0.0 equal. At speed -2, half a second gives
      // -1, whose remainder is -0.0.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(offset),
                std::bit_cast<std::uint32_t>(static_cast<float>(expected)))
          << "at " << world.Engine().Time().GameTime() << " s: " << offset << " for " << expected;
    }
    world.Engine().Destroy(object);
  }
}

// Far out of the camera's sight a spinning, swinging, shuttling or scrolling thing holds still (with
// hundreds of pieces ahead, moving them all cost more with every piece); brought into sight, it stands
// exactly where its twin, in sight all along, stands.
TEST_F(SceneryMotionTest, OutOfTheCamerasSightNothingMovesAndBackInSightAllIsAsIfItHad) {
  platform::Engine& engine = world.Engine();
  engine.LoadScene(kPlayingScene);
  world.Step();
  GameManager::Instance->rateRotate = 100;  // every swing swings
  const glm::vec3 camera = GameManager::Instance->cameraFollow->GetTransform().Position();
  // Holds local values only, so twins in different places can be equal. The defaulted comparison
  // is exact.
  struct Look {
    glm::quat spin, swing;
    glm::vec3 shuttle;
    glm::vec2 arrows;
    bool operator==(const Look&) const = default;
  };
  struct Twin {
    platform::GameObject* root;
    platform::Transform* spin;
    platform::Transform* swing;
    platform::Transform* shuttle;
    platform::MeshRenderer* arrows;
    Look Now() const {
      return {spin->LocalRotation(), swing->LocalRotation(), shuttle->LocalPosition(),
              arrows->GetMaterial()->mainTextureOffset};
    }
  };
  auto make = [&](const glm::vec3& at) {
    platform::GameObject& root = engine.CreateObject("Twin");
    root.GetTransform().SetPosition(at);
    platform::GameObject& spin = engine.CreateObject("Spin", &root.GetTransform());
    spin.Add<AutoRotateAround>().speed = 140;
    platform::GameObject& swing = engine.CreateObject("Swing", &root.GetTransform());
    auto& swinging = swing.Add<SetupPosAndRotate>();
    // Switches off the random x, so that only the swing acts on this object.
    swinging.setLocalPosX = false;
    swinging.checkRotate = true;
    platform::GameObject& shuttle = engine.CreateObject("Shuttle", &root.GetTransform());
    auto& shuttling = shuttle.Add<MovingBoxTrap>();
    shuttling.axis = MovingBoxTrap::AXIS::X;
    shuttling.posPointA = -2;
    shuttling.posPointB = 2;
    platform::GameObject& arrows = engine.CreateObject("Arrows", &root.GetTransform());
    auto& renderer = arrows.Add<platform::MeshRenderer>();
    renderer.SetSharedMaterial(platform::Material::Create("Arrows"));
    arrows.Add<OffsetTexture>().speed = 1.4f;
    return Twin{&root, &spin.GetTransform(), &swing.GetTransform(), &shuttle.GetTransform(), &renderer};
  };
  const Twin near = make(camera + glm::vec3(0, -5, 20));
  // No corner of the view reaches much more than twice the far plane (1000) ahead.
  const Twin far = make(camera + glm::vec3(0, -5, 20 + 5000));
  // The first step gets both twins started. The snapshots follow it, so that starting up is not
  // taken for movement.
  world.Step();
  const Look nearAtFirst = near.Now();
  const Look farAtFirst = far.Now();
  world.Step(90);
  EXPECT_TRUE(far.Now() == farAtFirst) << "moved out of sight";
  EXPECT_FALSE(near.Now() == nearAtFirst) << "held still in sight";
  // Only the root moves. The children's local poses stay as they were, and it takes the next step
  // to bring them up to date.
  far.root->GetTransform().SetPosition(near.root->GetTransform().Position() + glm::vec3(0, 0, 1));
  world.Step();
  // A single step must make up for the 90 missed ones, so a pose has to depend on the time that
  // has passed and not on the number of frames in which it was moved.
  EXPECT_TRUE(far.Now() == near.Now());
}

}  // namespace
}  // namespace rollway
