/*
 * Draws text, rectangles and images through the overlay and judges them by the lit pixels of the
 * finished frame. Paint hands a drawing function to a component, which runs it in its overlay hook
 * while the frame is made; Ink or CountPixels then measures the picture. The last test takes the
 * retained way instead, with a Label on a Canvas, and expects it to land scaled on the screen.
 * There is no camera, so the background stays dark and what is lit comes from the overlay.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/UiSystem.h"

namespace platform::testing {
namespace {

/// Draws whatever the test asks in its overlay hook.
class OverlayDrawer : public Component {
 public:
  std::function<void(Overlay&)> draw;

 protected:
  void OnOverlay(Overlay& overlay) override {
    // The hook may run with no function set, and calling an empty std::function would throw.
    if (draw) draw(overlay);
  }
};

// One channel above half is enough, so faint edge pixels of smoothed text do not count.
bool Lit(glm::u8vec4 p) { return p.r > 128 || p.g > 128 || p.b > 128; }

/// The box around the lit pixels.
Rect Ink(const Image& image) {
  // Both corners start beyond the opposite end, so the first lit pixel replaces them both.
  glm::ivec2 min(image.width, image.height), max(-1, -1);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!Lit(image.Pixel(x, y))) continue;
      min = glm::min(min, glm::ivec2(x, y));
      max = glm::max(max, glm::ivec2(x, y));
    }
  }
  // Still −1 means no pixel was lit, and the result is the empty rectangle.
  if (max.x < 0) return {};
  // Both corners are pixels that belong to the box, hence the + 1: a single lit pixel gives a
  // width of 1, not 0.
  return {static_cast<float>(min.x), static_cast<float>(min.y), static_cast<float>(max.x - min.x + 1),
          static_cast<float>(max.y - min.y + 1)};
}

class OverlayPaintTest : public RenderTest {
 protected:
  Image Paint(std::function<void(Overlay&)> draw) {
    // Made once and reused, so a second Paint replaces the first drawing instead of adding to it.
    if (drawer == nullptr) drawer = &GetEngine().CreateObject("Drawer").Add<OverlayDrawer>();
    // The function stays set after the frame. What it captures by reference must live until the
    // last frame drawn with it, or until the next Paint replaces it.
    drawer->draw = std::move(draw);
    return Frame();
  }

  OverlayDrawer* drawer = nullptr;
};

TEST_F(OverlayPaintTest, ALabelSitsInItsRectangleByItsAnchor) {
  const Rect box{40, 30, 240, 120};
  struct Case {
    TextAnchor anchor;
    glm::vec2 where;  // the ink's centre, as a fraction of the rectangle from its top-left
    float tolerance;
  };
  // The tolerance is a share of the 240 × 120 box: 0.1 allows 24 pixels across and 12 down, as the
  // ink of a corner anchor has its centre half a text away from the edge. Centred text gets only
  // 0.04.
  for (const Case& c :
       {Case{TextAnchor::UpperLeft, {0.1f, 0.12f}, 0.1f}, Case{TextAnchor::MiddleCenter, {0.5f, 0.5f}, 0.04f},
        Case{TextAnchor::LowerRight, {0.9f, 0.88f}, 0.1f},
        Case{TextAnchor::UpperCenter, {0.5f, 0.12f}, 0.1f}}) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    TextStyle style;
    style.alignment = c.anchor;
    style.fontSize = 24;
    const Rect ink = Ink(Paint([&](Overlay& o) { o.Label(box, "Hi", style); }));
    // Stops here when nothing was drawn, since the position of an empty box says nothing.
    ASSERT_GT(ink.width, 0) << "the text is drawn";
    EXPECT_GE(ink.x, box.x);
    EXPECT_GE(ink.y, box.y);
    EXPECT_LE(ink.x + ink.width, box.x + box.width);
    EXPECT_LE(ink.y + ink.height, box.y + box.height);
    // Ink centred at (160, 90), for example, gives (120, 60) / (240, 120) = (0.5, 0.5).
    const glm::vec2 at = (ink.Center() - box.Min()) / box.Size();
    EXPECT_NEAR(at.x, c.where.x, c.tolerance);
    EXPECT_NEAR(at.y, c.where.y, c.tolerance);
  }
}

TEST_F(OverlayPaintTest, TheFontSizeScalesTheTextAndTheColourPaintsIt) {
  TextStyle style;
  style.color = {0, 1, 0, 1};
  style.fontSize = 20;
  const Image small = Paint([&](Overlay& o) { o.Label({10, 10, 300, 100}, "H", style); });
  style.fontSize = 40;
  const Image large = Paint([&](Overlay& o) { o.Label({10, 10, 300, 100}, "H", style); });
  // Heights are whole pixels, so the ratio is not exact: about 14.6 and 29.2 may come out as 15
  // and 29, which is 1.93.
  EXPECT_NEAR(Ink(large).height / Ink(small).height, 2.0f, 0.15f);
  EXPECT_NEAR(Ink(small).height, 20 * 0.73f, 2) << "a capital stands about 0.73 of the size";
  auto green = [](glm::u8vec4 p) { return p.g > 200 && p.r < 40 && p.b < 40; };
  EXPECT_GT(CountPixels(large, Whole(large), green), 50);
  EXPECT_EQ(CountPixels(large, Whole(large), Reddish), 0);
}

TEST_F(OverlayPaintTest, RectanglesAndImagesFillWhatTheyAreGiven) {
  const Rect box{100, 40, 80, 80};
  const Rect left{100, 40, 40, 80};
  // y grows downwards, so the lower half of a box from 40 to 120 starts at 80.
  const Rect bottom{100, 80, 80, 40};
  // A quarter turn clockwise from the top sweeps the upper right quadrant.
  const Rect topRight{140, 40, 40, 40};
  struct Case {
    const char* what;
    std::function<void(Overlay&)> draw;
    Rect filled;  // wholly lit, and nothing else in the box
  };
  const glm::vec4 white{1, 1, 1, 1};
  for (const Case& c : {
           Case{"rectangle", [&](Overlay& o) { o.DrawRect(box, white); }, box},
           Case{"image, half from the left",
                [&](Overlay& o) { o.DrawImage(box, nullptr, white, 0.5f, FillMethod::Horizontal); }, left},
           Case{"image, half from the bottom",
                [&](Overlay& o) { o.DrawImage(box, nullptr, white, 0.5f, FillMethod::Vertical); }, bottom},
           Case{"image, a quarter turn from the top",
                [&](Overlay& o) { o.DrawImage(box, nullptr, white, 0.25f, FillMethod::Radial360); },
                topRight},
       }) {
    SCOPED_TRACE(c.what);
    const Image image = Paint(c.draw);
    const float filled = c.filled.width * c.filled.height;
    // Three counts together fix the shape: the expected part is full, the whole box holds no more
    // than that, and the picture holds no more than the box. Half the box is 3200 pixels, so 96
    // may differ along the edges.
    EXPECT_NEAR(CountPixels(image, c.filled, Lit), filled, filled * 0.03f);
    EXPECT_NEAR(CountPixels(image, box, Lit), filled, filled * 0.03f) << "nothing outside the fill";
    EXPECT_EQ(CountPixels(image, Whole(image), Lit), CountPixels(image, box, Lit))
        << "nothing outside the box";
  }
}

TEST_F(OverlayPaintTest, RetainedTextIsPlacedOnTheCanvasScaledToTheScreen) {
  // The screen is a quarter of the 1280 × 720 canvas each way.
  GetEngine().AddSystem(std::make_unique<UiSystem>(GetEngine()));
  GameObject& canvas = GetEngine().CreateObject("Canvas");
  canvas.Add<Canvas>();
  Label& text = GetEngine().CreateObject("Label", &canvas.GetTransform()).Add<Label>();
  text.SetText("H");
  text.fontSize = 80;
  // The centre lies at 440 + 400 / 2 = 640 and 310 + 100 / 2 = 360, the middle of the canvas. A
  // quarter of that is (160, 90) on the screen.
  text.Place({0, 0}, {440, 310}, {400, 100});
  const Rect ink = Ink(Frame());
  EXPECT_NEAR(ink.Center().x, 160, 2);
  EXPECT_NEAR(ink.Center().y, 90, 4);
  EXPECT_NEAR(ink.height, 20 * 0.73f, 2) << "80 canvas pixels are 20 screen pixels";
}

}  // namespace
}  // namespace platform::testing
