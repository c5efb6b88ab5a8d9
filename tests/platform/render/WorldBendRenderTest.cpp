#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/WorldBender.h"

namespace platform::testing {
namespace {

/// A long red strip running straight ahead of a camera that looks along it from just above, laid
/// as slabs the length of the game's path pieces.
class WorldBendRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddCamera({0, 3, 0}, {8, 0, 0});
    const MaterialRef red = Colored({1, 0, 0, 1});
    for (int i = 0; i < 10; ++i) AddBox("strip", {0, 0, 10.0f + 20 * i}, {2, 0.2f, 20}, red);
    bender = &GetEngine().CreateObject("Bend").Add<WorldBender>();
  }

  /// The band of rows holding the far end of the strip, which a bend moves the most.
  struct FarEnd {
    int topRow = -1;
    float centreX = -1;
  };
  FarEnd Measure(float xBend, float yBend) {
    bender->SetBend(xBend, yBend);
    const Image image = Frame();
    FarEnd far;
    for (int row = 0; row < image.height && far.topRow < 0; ++row) {
      if (CountPixels(image, {0, static_cast<float>(row), static_cast<float>(image.width), 1}, Reddish) > 0) {
        far.topRow = row;
      }
    }
    if (far.topRow >= 0) {
      far.centreX =
          Centroid(image, {0, static_cast<float>(far.topRow), static_cast<float>(image.width), 6}, Reddish).x;
    }
    return far;
  }

  WorldBender* bender = nullptr;
};

TEST_F(WorldBendRenderTest, TheFarPathSwingsAndSinksByTheBendAmounts) {
  const FarEnd flat = Measure(0, 0);
  ASSERT_GE(flat.topRow, 0) << "the strip is on screen";
  EXPECT_NEAR(flat.centreX, kSize.x / 2.0f, 3) << "unbent, the strip runs to the middle of the horizon";

  struct Case {
    float xBend, yBend;
    int dx;  // −1 further left than flat, +1 further right, 0 the same
    int dy;  // +1 lower on the screen than flat
  };
  for (const Case& c : {Case{10, 0, -1, 0}, Case{-10, 0, +1, 0}, Case{0, 10, 0, +1}, Case{0, -4, 0, -1}}) {
    SCOPED_TRACE(::testing::Message() << "bend " << c.xBend << ", " << c.yBend);
    const FarEnd bent = Measure(c.xBend, c.yBend);
    ASSERT_GE(bent.topRow, 0) << "the bent strip is still drawn";
    if (c.dx != 0) {
      EXPECT_GT((bent.centreX - flat.centreX) * static_cast<float>(c.dx), 10);
    } else {
      EXPECT_NEAR(bent.centreX, flat.centreX, 3);
    }
    if (c.dy != 0) {
      EXPECT_GT((bent.topRow - flat.topRow) * c.dy, 3);
    }
  }
}

TEST_F(WorldBendRenderTest, TheNearPathStaysWhereItIs) {
  const Image flat = (bender->SetBend(0, 0), Frame());
  const Image bent = (bender->SetBend(10, 6), Frame());
  const Rect bottom{0, static_cast<float>(kSize.y - 12), static_cast<float>(kSize.x), 12};
  ASSERT_GT(CountPixels(flat, bottom, Reddish), 100) << "the near path is drawn";
  ASSERT_GT(CountPixels(bent, bottom, Reddish), 100) << "the near path is drawn bent";
  EXPECT_NEAR(Centroid(bent, bottom, Reddish).x, Centroid(flat, bottom, Reddish).x, 1.5f);
}

TEST_F(WorldBendRenderTest, AnObjectTheBendBringsIntoViewIsNotCulled) {
  for (GameObject* slab = GetEngine().FindObject("strip"); slab != nullptr;
       slab = GetEngine().FindObject("strip")) {
    GetEngine().Destroy(*slab);
    world.Step();
  }
  // 60 ahead and 80 to the right: off screen unbent, straight ahead once bent by 80 / 60².
  AddBox("tower", {80, 3, 60}, {4, 4, 4}, Colored({1, 0, 0, 1}));
  const float xBend = 80.0f / (60.0f * 60.0f) / WorldBender::kScale;
  bender->SetBend(0, 0);
  const Image flat = Frame();
  EXPECT_EQ(CountPixels(flat, Whole(flat), Reddish), 0);
  EXPECT_EQ(renderer->LastFrameStats().culled, 1);

  bender->SetBend(xBend, 0);
  const Image bent = Frame();
  EXPECT_EQ(renderer->LastFrameStats().culled, 0);
  EXPECT_NEAR(Centroid(bent, Whole(bent), Reddish).x, kSize.x / 2.0f, 4);
}

}  // namespace
}  // namespace platform::testing
