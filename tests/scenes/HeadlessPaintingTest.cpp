#include <gtest/gtest.h>

#include "assets/TextureFactory.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

// The floors' and the clouds' pictures are the dearest to paint; a run that never draws (headless,
// the autopilot's) must not paint them at all, while reading them still gives the full picture.
TEST(HeadlessPaintingTest, APlayedSceneWithoutAWindowPaintsNoFloorOrCloudPicture) {
  testing::TestWorld world;
  world.Engine().LoadScene(kPlayingScene);
  world.Step(120);
  for (const platform::TextureRef* texture :
       {&TextureFactory::PathChecker(), &TextureFactory::PathStripes(), &TextureFactory::CloudNoise()}) {
    SCOPED_TRACE((*texture)->Name());
    EXPECT_EQ((*texture)->HeldBytes(), 0u);
    const auto pixels = (*texture)->Pixels();
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>((*texture)->Width() * (*texture)->Height() * 4));
    // Painted, not left blank: opaque, and not one grey all over.
    EXPECT_EQ((*texture)->Pixel(0, 0).a, 255);
    bool varies = false;
    for (std::size_t i = 4; i < pixels.size() && !varies; i += 4) varies = pixels[i] != pixels[0];
    EXPECT_TRUE(varies);
    (*texture)->ReleasePixels();
  }
}

}  // namespace
}  // namespace rollway
