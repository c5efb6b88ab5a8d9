#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UiSystem.h"

namespace platform::testing {
namespace {

// Limits instead of exact colours allow for small rounding, yet a blend of two colours at an edge
// counts as neither.
bool Red(glm::u8vec4 p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool Green(glm::u8vec4 p) { return p.g > 200 && p.r < 60 && p.b < 60; }

/// The retained UI drawn by the renderer on a 320 × 180 screen: a quarter of the canvas each way.
class UiCanvasTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip inside the base set-up returns from that function only, so this one has to stop by
    // itself before it touches the engine.
    if (IsSkipped()) return;
    GetEngine().AddSystem(std::make_unique<UiSystem>(GetEngine()));
    canvas = &GetEngine().CreateObject("Canvas");
    canvas->Add<Canvas>();
  }
  template <class T>
  T& Control(const std::string& name) {
    // Uses the canvas made in SetUp as the parent, so it can be called only after that has run to
    // its end.
    return GetEngine().CreateObject(name, &canvas->GetTransform()).Add<T>();
  }

  GameObject* canvas = nullptr;
};

TEST_F(UiCanvasTest, PanelsPicturesAndTextAreDrawnWhereLaidOutInOneCall) {
  // A red panel with rounded corners over the left half, a green dial filled halfway on the right,
  // and a label: one draw call for all of them.
  Panel& panel = Control<Panel>("Panel");
  panel.Place({0, 0}, {0, 0}, {640, 720});
  panel.color = {1, 0, 0, 1};
  // 80 units are 20 pixels. Pixel (1, 1) lies about 27 from the corner's centre at (20, 20), so
  // outside the curve.
  panel.cornerRadius = 80;
  Picture& dial = Control<Picture>("Dial");
  dial.Place({0, 0}, {640, 0}, {640, 720});
  dial.color = {0, 1, 0, 1};
  // The dial covers x from 160 to 320 on the screen, so its halves meet at 240: 300 is right of
  // that, 180 left.
  dial.fillMethod = FillMethod::Radial360;
  dial.fillAmount = 0.5f;
  Label& label = Control<Label>("Label");
  label.Place({0, 0}, {0, 0}, {640, 720});
  label.SetText("HI");
  label.fontSize = 200;

  const Image image = Frame();
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);
  EXPECT_TRUE(Red(image.Pixel(20, 90)));
  EXPECT_FALSE(Red(image.Pixel(1, 1))) << "the corner is rounded off";
  EXPECT_TRUE(Red(image.Pixel(80, 1))) << "the top edge between the corners is straight";
  EXPECT_TRUE(Green(image.Pixel(300, 90))) << "the dial's right half is filled";
  EXPECT_FALSE(Green(image.Pixel(180, 90))) << "its left half is not";
  // The panel has no green, so asking for red and green together picks out the text.
  EXPECT_GT(CountPixels(image, {40, 40, 80, 100}, [](glm::u8vec4 p) { return p.r > 200 && p.g > 200; }), 50)
      << "white text on the panel";
}

TEST_F(UiCanvasTest, AButtonShowsItsStateAndHiddenControlsAreNotDrawn) {
  Button& button = Control<Button>("Button");
  button.Place({0.5f, 0.5f}, {0, 0}, {400, 200});
  button.normalColor = {1, 0, 0, 1};
  button.disabledColor = {0, 1, 0, 1};
  EXPECT_TRUE(Red(Frame().Pixel(160, 90)));
  button.interactable = false;
  EXPECT_TRUE(Green(Frame().Pixel(160, 90)));
  // The canvas itself stays active: without a visible control it must not cost a draw call.
  button.Owner().SetActive(false);
  const Image hidden = Frame();
  EXPECT_EQ(CountPixels(hidden, Whole(hidden), [](glm::u8vec4 p) { return !Dark(p); }), 0);
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 0);
}

TEST_F(UiCanvasTest, AStyledLabelShadesDownItsLinesInsideItsOutlineOverItsShadow) {
  // A tall "I": one upright stroke, so each row of it is fill between two sides of outline.
  Label& label = Control<Label>("Label");
  label.Place({0.5f, 0.5f}, {0, 0}, {1280, 720});
  label.SetText("I");
  label.fontSize = 560;
  label.color = {0, 1, 0, 1};
  label.gradient = true;
  label.gradientColor = {1, 1, 0, 1};
  label.outline = true;
  label.outlineColor = {0, 0, 1, 1};
  label.outlineWidth = 12;
  label.shadow = true;
  label.shadowColor = {1, 0, 0, 1};
  label.shadowOffset = {40, 40};
  const Image image = Frame();

  auto fill = [](glm::u8vec4 p) { return p.g > 200 && p.b < 60; };
  auto outline = [](glm::u8vec4 p) { return p.b > 200 && p.r < 60 && p.g < 60; };
  // The fill's rows, top to bottom, each with the outline on both sides of it.
  int top = -1, bottom = -1, outlinedRows = 0;
  for (int y = 0; y < image.height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x) {
      if (fill(image.Pixel(x, y))) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    if (top < 0) top = y;
    bottom = y;
    if (first >= 3 && last + 3 < image.width && outline(image.Pixel(first - 2, y)) &&
        outline(image.Pixel(last + 2, y))) {
      ++outlinedRows;
    }
  }
  ASSERT_GT(bottom - top, 60) << "the stroke is drawn tall";
  EXPECT_GT(outlinedRows, (bottom - top) * 8 / 10) << "an outline runs down both sides of the stroke";

  auto redAt = [&](int y) {
    for (int x = 0; x < image.width; ++x) {
      if (fill(image.Pixel(x, y))) return static_cast<int>(image.Pixel(x, y).r);
    }
    return -1;
  };
  EXPECT_LT(redAt(top + 3), 110) << "green toward the top of the line";
  EXPECT_GT(redAt(bottom - 3), redAt(top + 3) + 60) << "yellower toward the bottom";

  // The shadow: red, down and to the right of the stroke, never up and to its left.
  const Rect strokeRows{0, static_cast<float>(top), static_cast<float>(kSize.x),
                        static_cast<float>(bottom - top)};
  const glm::vec2 stroke = Centroid(image, strokeRows, fill);
  const glm::vec2 shadow = Centroid(image, Whole(image), Red);
  ASSERT_GE(shadow.x, 0) << "a shadow is drawn";
  EXPECT_GT(shadow.x, stroke.x + 5);
  EXPECT_GT(shadow.y, stroke.y + 5);
}

}  // namespace
}  // namespace platform::testing
