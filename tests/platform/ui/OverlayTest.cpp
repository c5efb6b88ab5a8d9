/*
 * Checks that an overlay keeps drawing calls as a list of commands, in call order and with their
 * parameters, until Reset empties it and sets a new screen size. A second test covers fill amounts
 * outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Overlay.h"

namespace platform {
namespace {

TEST(OverlayTest, RecordsDrawingInOrderUntilReset) {
  Overlay overlay({1920, 1080});
  TextStyle style;
  style.alignment = TextAnchor::UpperLeft;
  style.fontSize = 21;
  style.color = {0, 0, 0.5f, 1};
  overlay.DrawRect({0, 0, 10, 10}, {1, 0, 0, 1});
  overlay.Label({250, 0, 1920, 21}, "1920x1080", style);
  overlay.DrawImage({5, 5, 20, 20}, nullptr, {1, 1, 1, 1}, 0.25f, FillMethod::Radial360);

  ASSERT_EQ(overlay.Commands().size(), 3u);
  EXPECT_EQ(overlay.Commands()[0].kind, Overlay::Command::Kind::Rect);
  EXPECT_EQ(overlay.Commands()[2].fillMethod, FillMethod::Radial360);
  const auto labels = overlay.Labels();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "1920x1080");
  // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(labels[0]->rect, (Rect{250, 0, 1920, 21}));
  EXPECT_EQ(labels[0]->style.ResolvedFontSize(), 21);
  EXPECT_EQ(labels[0]->color, glm::vec4(0, 0, 0.5f, 1));

  overlay.Reset({640, 480});
  EXPECT_TRUE(overlay.Commands().empty());
  EXPECT_EQ(overlay.ScreenSize(), glm::ivec2(640, 480));
}

TEST(OverlayTest, FillAmountIsKeptWithinWholeAndNothing) {
  Overlay overlay;
  // NaN compares false with both limits, so a plain clamp would pass it on. It has to end up as 0.
  for (float fill : {-1.0f, 2.0f, std::nanf("")})
    overlay.DrawImage({0, 0, 1, 1}, nullptr, {1, 1, 1, 1}, fill);
  EXPECT_EQ(overlay.Commands()[0].fillAmount, 0);
  EXPECT_EQ(overlay.Commands()[1].fillAmount, 1);
  EXPECT_EQ(overlay.Commands()[2].fillAmount, 0);
}

}  // namespace
}  // namespace platform
