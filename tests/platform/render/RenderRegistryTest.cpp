/*
 * Checks which components a RenderRegistry lists, and in what order, as they are enabled, switched
 * off and destroyed. The components are made on a bare engine, some before the registry exists and
 * some after, and nothing is drawn. The order matters because First picks a component by it, which
 * decides between several cameras.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldBender.h"

namespace platform {
namespace {

template <class T>
std::vector<T*> Listed(const RenderRegistry& registry) {
  // Copied into a vector of pointers, so that a comparison covers both identity and order.
  const auto all = registry.All<T>();
  return {all.begin(), all.end()};
}

class RenderRegistryTest : public ::testing::Test {
 protected:
  template <class T>
  T& Make(const char* name) {
    return engine.CreateObject(name).Add<T>();
  }
  Engine engine;
};

TEST_F(RenderRegistryTest, MadeLateItFindsWhatIsEnabledAndThenFollowsEveryChange) {
  auto& before = Make<MeshRenderer>("before");
  auto& disabled = Make<MeshRenderer>("disabled");
  disabled.SetEnabled(false);
  Make<MeshRenderer>("inactive").Owner().SetActive(false);
  auto& camera = Make<Camera>("camera");
  Make<Light>("light");
  Make<WorldBender>("bender");
  Make<TrailRenderer>("trail");
  EXPECT_EQ(engine.GetSystem<RenderRegistry>(), nullptr) << "nothing draws yet";

  // The first call to Of creates the registry, after the components above were enabled, so it has
  // to find them by itself.
  const RenderRegistry& registry = RenderRegistry::Of(engine);
  EXPECT_EQ(&RenderRegistry::Of(engine), &registry) << "one per engine";
  EXPECT_EQ(Listed<MeshRenderer>(registry), std::vector<MeshRenderer*>{&before});
  EXPECT_EQ(registry.First<Camera>(), &camera);
  EXPECT_NE(registry.First<Light>(), nullptr);
  EXPECT_NE(registry.First<WorldBender>(), nullptr);
  EXPECT_EQ(registry.All<TrailRenderer>().size(), 1u);

  auto& after = Make<MeshRenderer>("after");
  // Made before `after` but enabled later, so it is listed behind it.
  disabled.SetEnabled(true);
  EXPECT_EQ(Listed<MeshRenderer>(registry), (std::vector<MeshRenderer*>{&before, &after, &disabled}))
      << "in the order they were enabled";

  before.Owner().SetActive(false);
  after.SetEnabled(false);
  EXPECT_EQ(Listed<MeshRenderer>(registry), std::vector<MeshRenderer*>{&disabled});
  // Coming back counts as being enabled anew: it moves from the front to the back.
  before.Owner().SetActive(true);
  EXPECT_EQ(Listed<MeshRenderer>(registry), (std::vector<MeshRenderer*>{&disabled, &before}));

  // Asked to go, it stays listed until the end of the frame but is no longer drawn.
  engine.Destroy(disabled.Owner());
  EXPECT_FALSE(RenderRegistry::Drawn(disabled));
  EXPECT_TRUE(RenderRegistry::Drawn(before));
  // The end of this frame carries out the destruction, and the entry goes.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(Listed<MeshRenderer>(registry), std::vector<MeshRenderer*>{&before});
}

TEST_F(RenderRegistryTest, TheFirstCameraIsTheOneEnabledLongestAgoThatIsNotGoing) {
  auto& main = Make<Camera>("main");
  auto& second = Make<Camera>("second");
  const RenderRegistry& registry = RenderRegistry::Of(engine);
  EXPECT_EQ(registry.First<Camera>(), &main);
  main.SetEnabled(false);
  EXPECT_EQ(registry.First<Camera>(), &second);
  main.SetEnabled(true);
  EXPECT_EQ(registry.First<Camera>(), &second) << "enabled again, it comes after";
  // Only the component is destroyed here, not its object. No frame runs in this test, so First
  // itself has to pass over what is waiting to go.
  engine.Destroy(second);
  EXPECT_EQ(registry.First<Camera>(), &main) << "one whose destruction is asked is passed over";
  engine.Destroy(main.Owner());
  EXPECT_EQ(registry.First<Camera>(), nullptr);
}

}  // namespace
}  // namespace platform
