/*
 * Draws a slanted red box with multisampling off, at 2x and at 4x, and judges its edges by
 * counting pixels between the background's black and the box's red. The choice sits in a
 * RenderSettings system of the engine: a test changes it, draws a frame, then reads back the mode
 * used and the pixels. The names of the modes are checked without a renderer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RenderFixture.h"
#include "platform/render/RenderSettings.h"

namespace platform::testing {
namespace {

/// A red box turned 30° about the view axis on black, so its edges cross the pixel grid slantwise.
class AntialiasingTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so this one must
    // stop itself before it uses the engine.
    if (IsSkipped() || HasFatalFailure()) return;
    settings = &GetEngine().AddSystem(std::make_unique<RenderSettings>());
    AddCamera({0, 0, -4});
    AddBox("box", {0, 0, 0}, {2, 2, 2}, Colored({1, 0, 0, 1})).GetTransform().SetEulerAngles({0, 0, 30});
    world.Step();
  }

  struct Picture {
    int solid = 0;    // wholly the box's red
    int partial = 0;  // part box, part background: a smoothed edge
  };
  static Picture Measure(const Image& image) {
    // The brightest red found is the yardstick, so the limits follow whatever shade the box is
    // drawn in. With 255, solid means 253 and up, partial 39 to 216.
    int red = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) red = std::max<int>(red, image.Pixel(x, y).r);
    }
    Picture picture;
    picture.solid = CountPixels(image, Whole(image), [red](glm::u8vec4 p) { return p.r >= red - 2; });
    picture.partial = CountPixels(image, Whole(image),
                                  [red](glm::u8vec4 p) { return p.r > red * 0.15f && p.r < red * 0.85f; });
    return picture;
  }

  RenderSettings* settings = nullptr;
};

TEST_F(AntialiasingTest, MultisamplingSmoothsTheEdgesInTheWindowAndOffIt) {
  RendererOptions toWindow;
  std::string error;
  std::unique_ptr<Renderer> windowRenderer = Renderer::Create(GetEngine(), window, toWindow, error);
  ASSERT_TRUE(windowRenderer) << error;
  struct Case {
    Antialiasing antialiasing;
    bool smoothed;
  };
  for (const Case& c :
       {Case{Antialiasing::Off, false}, Case{Antialiasing::X2, true}, Case{Antialiasing::X4, true}}) {
    // Both renderers live on across the cases, so each must take up a changed setting at its next
    // frame.
    settings->SetAntialiasing(c.antialiasing);
    for (Renderer* drawing : {renderer.get(), windowRenderer.get()}) {
      SCOPED_TRACE(::testing::Message() << "antialias " << AntialiasingName(c.antialiasing)
                                        << (drawing == renderer.get() ? ", own target" : ", window"));
      drawing->DrawFrame();
      EXPECT_EQ(drawing->FrameAntialiasing(), c.antialiasing);
      const Picture picture = Measure(drawing->ReadPixels());
      ASSERT_GT(picture.solid, 3000) << "the box is drawn";
      if (c.smoothed) {
        EXPECT_GT(picture.partial, 200) << "its edges blend into the background";
      } else {
        EXPECT_LT(picture.partial, 20) << "its edges are hard";
      }
    }
  }
}

TEST_F(AntialiasingTest, UnchosenItFollowsTheDriver) {
  ASSERT_TRUE(renderer->SoftwareRasteriser()) << "these tests run on Mesa's llvmpipe";
  renderer->DrawFrame();
  EXPECT_EQ(renderer->FrameAntialiasing(), Antialiasing::Off) << "no multisampling on a software rasteriser";
  // The assertion above demands a software rasteriser, so the default for a graphics chip can only
  // be asked for directly.
  EXPECT_EQ(RenderSettings::DefaultAntialiasing(false), Antialiasing::X4) << "on a graphics chip";
  settings->SetAntialiasing(Antialiasing::X4);
  renderer->DrawFrame();
  EXPECT_EQ(renderer->FrameAntialiasing(), Antialiasing::X4);
  // Clearing the choice must bring the driver's default back, not keep X4.
  settings->SetAntialiasing(std::nullopt);
  renderer->DrawFrame();
  EXPECT_EQ(renderer->FrameAntialiasing(), Antialiasing::Off);
}

TEST(AntialiasingNameTest, NamesReadBackAndOthersAreRefused) {
  for (Antialiasing value : {Antialiasing::Off, Antialiasing::X2, Antialiasing::X4}) {
    EXPECT_EQ(ParseAntialiasing(AntialiasingName(value)), value);
  }
  // The answer is nullopt and not Off, so a bad name cannot pass for a choice of no smoothing.
  for (const char* bad : {"", "on", "3", "8", "4x", "OFF"})
    EXPECT_EQ(ParseAntialiasing(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace platform::testing
