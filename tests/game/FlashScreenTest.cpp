/*
 * Follows the boot scene from its empty label through the loading percentages to the playing
 * scene. The label goes away with its scene, so a small component placed beside it saves the last
 * text as it is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/FlashScreen.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

TEST(FlashScreenTest, TheLabelShowsTheProgressAsAWholePercentageFullAtNinetyPercent) {
  // Progress is divided by 0.9, cut to a whole percentage and capped: 0.5 gives 55.6, shown as
  // 55%, and 0.95 stays at 100%.
  const std::pair<float, const char*> cases[] = {{0, "0%"},      {0.45f, "50%"},  {0.5f, "55%"},
                                                 {0.9f, "100%"}, {0.95f, "100%"}, {1, "100%"}};
  for (const auto& [progress, label] : cases) {
    EXPECT_EQ(FlashScreen::ProgressLabel(progress), label) << progress;
  }
}

/// Keeps what its label last said when the boot scene goes away.
class LastWords : public platform::Component {
 public:
  explicit LastWords(std::string& said) : said_(said) {}

 protected:
  void OnDestroy() override { said_ = Owner().Get<platform::Label>()->GetText(); }

 private:
  std::string& said_;
};

TEST(FlashScreenTest, TheBootSceneWaitsASecondThenCountsUpWhilePlayingLoads) {
  // Declared before the world, because the component writes into it when destroyed, which may be
  // as late as the end of the world.
  std::string lastShown;
  testing::TestWorld world;
  world.Engine().LoadScene(kBootScene);
  platform::GameObject& labelObject = *world.Engine().FindObject("Canvas/LoadingLabel");
  labelObject.Add<LastWords>(lastShown);
  platform::Ref<platform::Label> label(labelObject.Get<platform::Label>());
  std::vector<std::string> seen;
  // The 600 frames are a bound, so that a load that never finishes fails the test instead of
  // hanging it.
  for (int frame = 0; frame < 600 && world.Engine().ActiveScene().Name() == kBootScene; ++frame) {
    world.Step();
    if (label && (seen.empty() || seen.back() != label->GetText())) seen.push_back(label->GetText());
    // Slightly under the full second, which leaves room for rounding in the summed frame times.
    if (world.Engine().Time().GameTime() < 0.99) {
      EXPECT_EQ(label->GetText(), "");
    }
  }
  EXPECT_EQ(world.Engine().ActiveScene().Name(), kPlayingScene);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "");
  EXPECT_EQ(lastShown, "100%");  // shown in the frame at whose end the playing scene took over
  // Whole percentages that only go up.
  for (std::size_t i = 2; i < seen.size(); ++i) {
    EXPECT_GT(std::stoi(seen[i]), std::stoi(seen[i - 1]));
  }
}

}  // namespace
}  // namespace rollway
