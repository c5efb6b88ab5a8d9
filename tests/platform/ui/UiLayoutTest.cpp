/*
 * Pins down where the UI system places controls, in which order it draws them, when it lays out
 * again and what geometry it hands to the renderer. Most tests build a small hierarchy under the
 * fixture's canvas, call LayOut for a given screen size and compare rectangles worked out by hand.
 * The tests of repeated layouts use Refresh or a frame instead, which may skip the work, and watch
 * LayoutStamp to see whether it was skipped. The last tests build a UiBatch and count or measure
 * its triangles.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace platform::testing {
namespace {

using UiLayoutTest = UiTest;

// The tolerance is just over half a pixel, so an expected 16.875 is met both by an exact edge and
// by one rounded to 17. The text in `what` tells apart the many calls that fail on the same line.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.51f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.51f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.51f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.51f) << what;
}

TEST_F(UiLayoutTest, AnchorsHoldTheLayoutOnWidePortraitAndUltraWideScreens) {
  // A corner badge, a centred dialog and a full-width bar along the bottom, with margins.
  Panel& corner = Control<Panel>("Corner");
  corner.Place({1, 0}, {-20, 20}, {200, 100});
  Panel& dialog = Control<Panel>("Dialog");
  dialog.Place({0.5f, 0.5f}, {0, 0}, {600, 400});
  Panel& bar = Control<Panel>("Bar");
  // With the anchors apart, size is added to the span between them instead of being the size
  // itself: 1280 - 40 = 1240 wide. The pivot at the bottom middle puts the lower edge at 720 - 10
  // = 710 and so the top at 630.
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0.5f, 1};
  bar.position = {0, -10};
  bar.size = {-40, 80};

  struct Case {
    glm::ivec2 screen;
    float scale;  // screen pixels per canvas unit, fitting 1280 × 720 whole
    Rect corner, dialog, bar;
  };
  // The scale is the smaller of the two ratios to 1280 × 720. For 2560 × 1080 these are 2 and 1.5,
  // so 1.5 wins and the corner's left edge is 2560 - 20 × 1.5 - 200 × 1.5 = 2230. For 1080 × 2340
  // they are 0.84375 and 3.25, so the width decides.
  for (const Case& c : {
           Case{{1280, 720}, 1, {1060, 20, 200, 100}, {340, 160, 600, 400}, {20, 630, 1240, 80}},
           Case{{2560, 1080}, 1.5f, {2230, 30, 300, 150}, {830, 240, 900, 600}, {30, 945, 2500, 120}},
           Case{{1080, 2340},
                0.84375f,
                {1080 - 16.875f - 168.75f, 16.875f, 168.75f, 84.375f},
                {540 - 253.125f, 1170 - 168.75f, 506.25f, 337.5f},
                {16.875f, 2340 - 8.4375f - 67.5f, 1080 - 33.75f, 67.5f}},
       }) {
    ui->LayOut(c.screen);
    const std::string size = fmt::format("{}x{}", c.screen.x, c.screen.y);
    EXPECT_FLOAT_EQ(canvas->ScaleFor(c.screen), c.scale) << size;
    ExpectRect(corner.ScreenRect(), c.corner, "corner on " + size);
    ExpectRect(dialog.ScreenRect(), c.dialog, "dialog on " + size);
    ExpectRect(bar.ScreenRect(), c.bar, "bar on " + size);
  }
}

TEST_F(UiLayoutTest, TheCanvasScalesByWhatItSays) {
  const glm::ivec2 portrait{1080, 2340};
  // The width ratio is 1080 / 1280 = 0.84375 and the height ratio 2340 / 720 = 3.25. Fit has to
  // take the smaller one and Expand the larger. No portrait reference is set here, so the upright
  // screen is still measured against the wide one.
  for (auto [by, scale] :
       {std::pair{Canvas::ScaleBy::Width, 1080.0f / 1280}, std::pair{Canvas::ScaleBy::Height, 3.25f},
        std::pair{Canvas::ScaleBy::Fit, 1080.0f / 1280}, std::pair{Canvas::ScaleBy::Expand, 3.25f}}) {
    canvas->scaleBy = by;
    EXPECT_FLOAT_EQ(canvas->ScaleFor(portrait), scale) << static_cast<int>(by);
  }
  EXPECT_GT(canvas->ScaleFor({0, 0}), 0) << "a minimised window divides by nothing";
}

TEST_F(UiLayoutTest, APortraitScreenTakesThePortraitReferenceAndPlacements) {
  // On an upright screen this replaces the wide reference: 1080 / 720 = 1.5 and 2340 / 1280 =
  // 1.83, of which the smaller counts.
  canvas->portraitReferenceResolution = {720, 1280};
  // Beside the middle on a wide screen, under it on a tall one.
  Button& shop = WiredButton("Shop", {0.5f, 0.5f});
  shop.Place({0.5f, 0.5f}, {-300, 0}, {200, 80});
  // A second placement kept beside the first, not in its place; the return to landscape below
  // depends on both surviving.
  shop.PlacePortrait({0.5f, 0.5f}, {0, 300}, {600, 80});
  Panel& corner = Control<Panel>("Corner");
  corner.Place({1, 0}, {-20, 20}, {200, 100});

  ui->LayOut({1280, 720});
  ExpectRect(shop.ScreenRect(), {240, 320, 200, 80}, "landscape");
  EXPECT_FLOAT_EQ(canvas->ScaleFor({2560, 1080}), 1.5f) << "a wide screen keeps the wide reference";
  // 1080 × 2340 against 720 × 1280: 1.5 pixels a unit, as on the same phone held sideways.
  EXPECT_FLOAT_EQ(canvas->ScaleFor({1080, 2340}), 1.5f);
  ui->LayOut({1080, 2340});
  // The centre is moved down by 300 × 1.5 = 450 pixels, and the button is 600 × 1.5 = 900 wide and
  // 80 × 1.5 = 120 high, hence the halves 450 and 60.
  ExpectRect(shop.ScreenRect(), {540 - 450, 1170 + 450 - 60, 900, 120}, "portrait");
  ExpectRect(corner.ScreenRect(), {1080 - 30 - 300, 30, 300, 150}, "no portrait placement: the same one");
  ui->LayOut({1280, 720});
  ExpectRect(shop.ScreenRect(), {240, 320, 200, 80}, "landscape again");
  // The centre of the landscape rectangle, 240 + 100 and 320 + 40. A hit area left over from the
  // portrait layout would miss it.
  Tap({340, 360});
  EXPECT_EQ(clicks->count, 1) << "pressed where it is drawn";
}

TEST_F(UiLayoutTest, AControlThatKeepsClearOfTheInsetsHangsInWhatTheyLeave) {
  float banner = 72;
  // The lambda holds `banner` by reference, so assigning to the variable is all it takes to change
  // the insets that the next frame asks for. The first inset is the top one.
  ui->SetInsetsFrom([&banner](glm::ivec2) { return ScreenInsets{banner, 0, 0, 0}; });
  Panel& hud = Control<Panel>("Hud");
  hud.Stretch();
  // Set on the parent alone: the pause button and the bar move because they hang in its reduced
  // rectangle, not because they look at the insets themselves.
  hud.keepsClearOfInsets = true;
  Button& pause = WiredButton("Pause", {0, 0}, &hud.Owner());
  pause.Place({0, 0}, {20, 20}, {92, 92});
  Panel& bar = Control<Panel>("Bar", &hud.Owner());
  bar.Place({0.5f, 1}, {0, -10}, {400, 50});
  Panel& plain = Control<Panel>("Plain");
  plain.Place({0, 0}, {20, 20}, {92, 92});
  world.Step();
  ExpectRect(hud.ScreenRect(), {0, 72, 1280, 648}, "the screen below the banner");
  ExpectRect(pause.ScreenRect(), {20, 92, 92, 92}, "hung from the corner below the banner");
  // The bar is anchored to the bottom of the reduced rectangle, 72 + 648 = 720, so its top is 720
  // - 10 - 50 = 660 with or without the banner.
  ExpectRect(bar.ScreenRect(), {440, 660, 400, 50}, "the bottom edge is where it was");
  ExpectRect(plain.ScreenRect(), {20, 20, 92, 92}, "a control that does not keep clear stays");

  banner = 0;  // the banner goes: the next frame lays out again
  world.Step();
  ExpectRect(pause.ScreenRect(), {20, 20, 92, 92}, "no banner");
  // Plain subtraction would leave a height of 720 - 5000 = -4280, so the layout has to stop at
  // zero.
  banner = 5000;  // more than the screen
  world.Step();
  EXPECT_GE(hud.ScreenRect().width, 0);
  EXPECT_GE(hud.ScreenRect().height, 0);
}

TEST_F(UiLayoutTest, ChildrenHangInTheirParentAndFollowItsScaleRoundItsPivot) {
  Panel& parent = Control<Panel>("Parent");
  parent.Place({0, 0}, {100, 100}, {400, 200});  // pivot at its top-left
  Picture& bar = Control<Picture>("Bar", &parent.Owner());
  bar.anchorMin = {0, 0};
  // Stretched along x only: the width is the parent's 400 less 20, while the height is the plain
  // 30.
  bar.anchorMax = {1, 0};
  bar.pivot = {0, 0};
  bar.size = {-20, 30};
  bar.position = {10, 10};
  // A group object without a control passes its parent's rectangle on.
  GameObject& group = world.Engine().CreateObject("Group", &parent.GetTransform());
  Label& label = Control<Label>("Label", &group);
  label.Stretch();

  ui->LayOut({1280, 720});
  ExpectRect(bar.ScreenRect(), {110, 110, 380, 30}, "bar");
  ExpectRect(label.ScreenRect(), {100, 100, 400, 200}, "label in a group");

  // The bar's own scale x shrinks it towards its pivot; the parent's scale carries its children.
  bar.GetTransform().SetLocalScale({0.5f, 1, 1});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  ui->LayOut({1280, 720});
  ExpectRect(parent.ScreenRect(), {100, 100, 800, 400}, "scaled parent");
  // The offset of 10 doubles to 20 with the parent, giving 100 + 20 = 120. The width is 380 × 2 ×
  // 0.5 = 380 again, and the height 30 × 2 = 60, as the bar's own scale leaves y alone. With the
  // pivot at the top-left, the bar's shrinking does not move that corner.
  ExpectRect(bar.ScreenRect(), {120, 120, 380, 60}, "scaled bar in a scaled parent");

  // A zero on one axis is enough to hide the bar. The label stays because it hangs in the group,
  // not in the bar.
  bar.GetTransform().SetLocalScale({0, 1, 1});
  ui->LayOut({1280, 720});
  EXPECT_FALSE(bar.Shown()) << "scaled to nothing";
  EXPECT_TRUE(label.Shown());

  // The object is switched off, not its control, so this reaches the bar and the label below it
  // and nothing is left to list.
  parent.Owner().SetActive(false);
  ui->LayOut({1280, 720});
  EXPECT_FALSE(label.Shown()) << "a hidden panel hides what it holds";
  EXPECT_TRUE(ui->Entries().empty());
}

TEST_F(UiLayoutTest, DrawingOrderIsTheHierarchyAndCanvasesStackBySortOrder) {
  Panel& back = Control<Panel>("Back");
  Control<Label>("Text", &back.Owner());
  Control<Panel>("Front");
  GameObject& overlayCanvas = world.Engine().CreateObject("Overlay");
  overlayCanvas.Add<Canvas>().sortOrder = 1;
  world.Engine().CreateObject("Top", &overlayCanvas.GetTransform()).Add<Panel>();
  // Made first, drawn last: its order says so.
  canvas->sortOrder = 0;
  ui->LayOut({1280, 720});
  std::vector<std::string> order;
  // Entries run in drawing order, a parent before its children and siblings in the order they were
  // made, so a later entry lies over an earlier one.
  for (const auto& entry : ui->Entries()) order.push_back(entry.widget->Owner().Path());
  EXPECT_EQ(order,
            (std::vector<std::string>{"Canvas/Back", "Canvas/Back/Text", "Canvas/Front", "Overlay/Top"}));

  // Below the main canvas's 0, so the overlay's panel has to move from the end of the list to its
  // front.
  overlayCanvas.Get<Canvas>()->sortOrder = -1;
  ui->LayOut({1280, 720});
  EXPECT_EQ(ui->Entries().front().widget->Owner().Path(), "Overlay/Top");
}

/// What a layout put on the screen, to compare two layouts by: where each control is hit and how
/// its drawing is mapped.
std::vector<std::string> Screen(const UiSystem& ui) {
  std::vector<std::string> shown;
  for (const auto& e : ui.Entries()) {
    const Rect& r = e.screenRect;
    const UiPlacement& p = e.placement;
    // A bare {} prints a float with the digits needed to read the same value back, so equal
    // strings mean equal numbers and the comparison has no tolerance. A refreshed layout must
    // therefore match a fresh one to the last bit.
    shown.push_back(fmt::format("{} {} {} {} {} {} {} | {} {} {} {} {} {} {} {} {} | {} {}",
                                e.widget->Owner().Path(), r.x, r.y, r.width, r.height, p.opacity,
                                e.blocksPointer, p.unscaled.x, p.unscaled.y, p.unscaled.width,
                                p.unscaled.height, p.scale.x, p.scale.y, p.offset.x, p.offset.y,
                                p.pixelsPerUnit, e.panel, e.widget->Shown()));
  }
  return shown;
}

TEST_F(UiLayoutTest, AFrameLaysOutAgainExactlyWhenSomethingTheLayoutReadsHasChanged) {
  Panel& panel = Control<Panel>("Panel");
  panel.Place({0.5f, 0.5f}, {0, 0}, {400, 300});
  Picture& bar = Control<Picture>("Bar", &panel.Owner());
  bar.Place({0, 0}, {10, 10}, {100, 20});
  Label& label = Control<Label>("Label", &panel.Owner());
  label.Stretch(5);
  GameObject& overlay = world.Engine().CreateObject("Overlay");
  Canvas& second = overlay.Add<Canvas>();
  second.sortOrder = 1;
  Control<Panel>("Top", &overlay);
  std::vector<std::string> before;
  // Set by one case and used by a later one, so it has to live outside the lambdas, which take it
  // by reference.
  Label* late = nullptr;

  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The cases run in order on one hierarchy and each starts from what the earlier ones left
  // behind. "Grown back" needs the zero scale before it, and "switched on again" needs the two
  // that were switched off, so moving or removing a case can leave another with no change to show.
  const Case cases[] = {
      {"a position",
       [&] {
         bar.position = {30, 40};
       }},
      {"an anchor's minimum",
       [&] {
         label.anchorMin = {0.25f, 0};
       }},
      {"an anchor's maximum",
       [&] {
         label.anchorMax = {0.75f, 0.5f};
       }},
      {"a pivot",
       [&] {
         label.pivot = {0, 1};
       }},
      {"a size",
       [&] {
         panel.size = {500, 320};
       }},
      {"an object's scale",
       [&] {
         panel.GetTransform().SetLocalScale({1.5f, 0.5f, 1});
       }},
      {"an animation's scale",
       [&] {
         bar.animationScale = {2, 2};
       }},
      {"an animation's alpha", [&] { bar.animationAlpha = 0.5f; }},
      {"alpha", [&] { panel.alpha = 0.25f; }},
      {"pointer blocking", [&] { label.blocksPointer = true; }},
      {"scaled to nothing",
       [&] {
         bar.GetTransform().SetLocalScale({0, 1, 1});
       }},
      {"grown back from nothing",
       [&] {
         bar.GetTransform().SetLocalScale({1, 1, 1});
       }},
      {"a canvas's order", [&] { second.sortOrder = -1; }},
      {"a canvas's scale",
       [&] {
         // Halving the reference doubles the scale on a 1280 × 720 screen from 1 to 2, so the
         // controls of this canvas change while those of the overlay stay.
         canvas->referenceResolution = {640, 360};
       }},
      {"a control switched off", [&] { label.SetEnabled(false); }},
      {"an object hidden", [&] { bar.Owner().SetActive(false); }},
      {"a new control",
       [&] {
         late = &Control<Label>("Late", &panel.Owner());
         late->Stretch(8);
       }},
      {"a control on its way out", [&] { world.Engine().Destroy(*late); }},
      {"another parent", [&] { panel.GetTransform().SetParent(&overlay.GetTransform(), false); }},
      {"shown and switched on again",
       [&] {
         bar.Owner().SetActive(true);
         label.SetEnabled(true);
       }},
      // Placed again alone: the changed control with what lies under it, the rest as it was.
      {"a panel and a control in it at once",
       [&] {
         panel.position = {-50, 20};
         bar.animationScale = {1.5f, 1.5f};
       }},
      {"two controls side by side",
       [&] {
         bar.position = {40, 0};
         label.size = {-30, -30};
       }},
      {"a pulse after a sibling scaled to nothing",
       [&] {
         // The bar drops out of view in the same refresh in which its sibling is to be placed
         // again, so the label's new placement must not depend on the bar being shown.
         bar.GetTransform().SetLocalScale({0, 0, 1});
         label.animationScale = {1.2f, 1.2f};
         label.animationAlpha = 0.5f;
       }},
      {"moved out of every canvas", [&] { label.GetTransform().SetParent(nullptr, false); }},
  };
  // Settles the layout before the loop; without it the first case would find work to do before its
  // change was applied.
  ui->Refresh({1280, 720});
  for (const Case& c : cases) {
    before = Screen(*ui);
    const unsigned stamp = UiSystem::LayoutStamp();
    ui->Refresh({1280, 720});
    EXPECT_EQ(UiSystem::LayoutStamp(), stamp) << "nothing changed before " << c.change;
    c.apply();
    ui->Refresh({1280, 720});
    // Copied before LayOut below redoes the layout, or there would be nothing left to compare it
    // with.
    const std::vector<std::string> refreshed = Screen(*ui);
    // Compares what is on the screen and not the stamp, since a change of animationScale is placed
    // again without moving the stamp.
    EXPECT_NE(refreshed, before) << c.change;
    // LayOut is the yardstick: the full work, whatever Refresh decided to leave out.
    ui->LayOut({1280, 720});
    EXPECT_EQ(refreshed, Screen(*ui)) << c.change << ": as a fresh layout has it";
  }
  const std::vector<std::string> landscape = Screen(*ui);
  // The hierarchy is untouched here, so the screen size alone must be enough to cause a new
  // layout.
  ui->Refresh({720, 1280});
  EXPECT_NE(Screen(*ui), landscape) << "another screen";
}

TEST_F(UiLayoutTest, ChangesOutsideTheCanvasesAndAnimationsLayNothingOutAgain) {
  Panel& panel = Control<Panel>("Panel");
  panel.Place({0.5f, 0.5f}, {0, 0}, {400, 300});
  Label& count = Control<Label>("Count", &panel.Owner());
  count.Place({0, 0}, {20, 20}, {100, 40});
  ui->Refresh({1280, 720});
  const unsigned stamp = UiSystem::LayoutStamp();

  // The world's own comings and goings, as the path's pieces and pickups have them.
  GameObject& piece = world.Engine().CreateObject("Piece");
  GameObject& pickup = world.Engine().CreateObject("Diamond", &piece.GetTransform());
  world.Step();
  pickup.SetActive(false);
  // Taken out of the piece before that is destroyed, so the pickup outlives it and can serve as
  // the new parent further down.
  pickup.GetTransform().SetParent(nullptr, false);
  world.Engine().Destroy(piece);
  world.Step();
  EXPECT_EQ(UiSystem::LayoutStamp(), stamp) << "nothing under a canvas changed";

  // A pulse moves the counter alone, and what it moves is what a whole layout gives.
  count.animationScale = {1.25f, 1.25f};
  world.Step();
  EXPECT_EQ(UiSystem::LayoutStamp(), stamp) << "placed again, not laid out";
  EXPECT_TRUE(count.Shown());
  const std::vector<std::string> pulsed = Screen(*ui);
  ui->LayOut({1280, 720});
  EXPECT_EQ(pulsed, Screen(*ui));

  // An object taken from under the canvas is a change of the canvas, wherever it goes.
  const unsigned before = UiSystem::LayoutStamp();
  // The pickup has no canvas above it, so the counter leaves the UI altogether.
  count.GetTransform().SetParent(&pickup.GetTransform(), false);
  world.Step();
  EXPECT_NE(UiSystem::LayoutStamp(), before);
  EXPECT_FALSE(count.Shown());
}

TEST_F(UiLayoutTest, AControlOutsideAnyCanvasIsNotDrawn) {
  Label& loose = world.Engine().CreateObject("Loose").Add<Label>();
  // Given a text, so that an empty label cannot be the reason it is not shown.
  loose.SetText("lost");
  ui->LayOut({1280, 720});
  EXPECT_FALSE(loose.Shown());
}

TEST_F(UiLayoutTest, SettingTheSameTextChangesNothing) {
  Label& label = Control<Label>("Label");
  label.SetText("BEST: 120M");
  const unsigned revision = label.Revision();
  // Kept only to compare addresses later; it shows whether the string was given a new buffer.
  const char* storage = label.GetText().data();
  // Formats to the very text already there, so neither this call nor the next may raise the
  // revision.
  label.Format("BEST: {}M", 120);
  label.SetText("BEST: 120M");
  EXPECT_EQ(label.Revision(), revision);
  label.SetNumber(-12);
  EXPECT_EQ(label.GetText(), "-12");
  EXPECT_EQ(label.GetText().data(), storage) << "a shorter text reuses the storage";
  // One step for SetNumber alone, which also proves that the two calls with the same text counted
  // for nothing.
  EXPECT_EQ(label.Revision(), revision + 1);
}

TEST_F(UiLayoutTest, TheBatchDrawsAWholeScreenOfControlsInOneDraw) {
  // Panels, text of three sizes and pictures, interleaved: still one draw (eight texture slots).
  for (int i = 0; i < 6; ++i) {
    Panel& panel = Control<Panel>(fmt::format("Panel{}", i));
    panel.Place({0.1f + 0.15f * static_cast<float>(i), 0.5f}, {0, 0}, {150, 150});
    Label& label = Control<Label>("Label", &panel.Owner());
    label.Stretch();
    // The sizes 20, 30 and 40 come round twice over six panels, which gives the three atlases
    // expected below.
    label.fontSize = 20.0f + 10.0f * static_cast<float>(i % 3);
    label.SetText(fmt::format("x{}", i));
    label.outline = i % 2 == 0;
    Picture& dial = Control<Picture>("Dial", &panel.Owner());
    dial.fillMethod = FillMethod::Radial360;
    dial.fillAmount = 0.3f;
  }
  ui->LayOut({1280, 720});
  UiBatch batch;
  ui->Build(batch);
  // Fatal on failure, because the lines below index the first draw.
  ASSERT_EQ(batch.Draws().size(), 1u);
  EXPECT_EQ(batch.Draws()[0].coverageCount, 3) << "three atlases";
  EXPECT_EQ(batch.Draws()[0].colorCount, 1) << "white";
  EXPECT_EQ(batch.Draws()[0].count, batch.Vertices().size());
}

TEST_F(UiLayoutTest, AnOutlineRingsTheGlyphsAndAShadowDoublesThemUnderneath) {
  Label& label = Control<Label>("Label");
  label.Place({0.5f, 0.5f}, {0, 0}, {400, 100});
  label.SetText("BEST");
  label.color = {1, 1, 1, 1};
  UiBatch batch;
  // Lays out and builds into the same batch each time, so the counts below hold only if Build
  // starts afresh instead of adding to the last result.
  auto glyphVertices = [&] {
    ui->LayOut({1280, 720});
    ui->Build(batch);
    return batch.Vertices().size();
  };
  const std::size_t plain = glyphVertices();
  ASSERT_EQ(plain, 4u * 6u) << "four glyphs, two triangles each";
  label.outline = true;
  EXPECT_EQ(glyphVertices(), 9 * plain) << "eight copies round the text, then the text";
  label.shadow = true;
  label.shadowOffset = {4, 6};
  // One shadow, eight outline copies and the text: 10 × 24 = 240 vertices. The shadow is a single
  // copy even with the outline on.
  EXPECT_EQ(glyphVertices(), 10 * plain);
  // The shadow comes first (underneath), moved down and right; the text itself comes last, in its colour.
  const auto& v = batch.Vertices();
  // v.size() - plain is 240 - 24 = 216, the first vertex of the text itself, and v[0] is the same
  // corner of the same glyph in the shadow. The canvas scale is 1 here, so the offset of 4 and 6
  // comes out in pixels.
  EXPECT_FLOAT_EQ(v[0].x - v[v.size() - plain].x, 4);
  EXPECT_FLOAT_EQ(v[0].y - v[v.size() - plain].y, 6);
  EXPECT_EQ(v.back().a, 1);
  EXPECT_FLOAT_EQ(v.front().a, 0.6f) << "the shadow's own alpha";
}

TEST(UiBatchTest, FillsCoverTheirShareOfTheRectangle) {
  // The area the triangles cover, for each way of filling a 100 × 50 picture.
  auto area = [](const UiBatch& batch) {
    double total = 0;
    const auto& v = batch.Vertices();
    // Adding 2 to i, not subtracting it from the size, keeps the test right for an empty batch,
    // where an unsigned size() - 2 would wrap round. The absolute value below makes the winding
    // irrelevant, but triangles that overlap are counted twice.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      total += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                        (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) /
               2;
    }
    return total;
  };
  const Rect rect{10, 10, 100, 50};
  struct Case {
    FillMethod method;
    float amount;
    double share;
  };
  // The sweep goes by share of the area, not by true angle: an eighth has to cover 625, the
  // triangle between the centre, an edge's middle and a corner (50 × 25 / 2), where 45 real
  // degrees from the top would cover 25 × 25 / 2 = 312.5. Amounts above 1 count as full and NaN as
  // empty.
  for (const Case& c : {Case{FillMethod::Horizontal, 0.25f, 0.25}, Case{FillMethod::Vertical, 0.6f, 0.6},
                        Case{FillMethod::Radial360, 0.125f, 0.125}, Case{FillMethod::Radial360, 0.5f, 0.5},
                        Case{FillMethod::Radial360, 0.625f, 0.625}, Case{FillMethod::Radial360, 1, 1},
                        Case{FillMethod::Radial360, 0, 0}, Case{FillMethod::Horizontal, 2, 1},
                        Case{FillMethod::Horizontal, std::nanf(""), 0}}) {
    UiBatch batch;
    batch.Filled(rect, nullptr, {1, 1, 1, 1}, c.amount, c.method);
    EXPECT_NEAR(area(batch), 5000 * c.share, 1) << static_cast<int>(c.method) << " " << c.amount;
  }
  UiBatch rounded;
  rounded.RoundedRect(rect, 10, nullptr, {1, 1, 1, 1});
  // The corners take away 400 - 314 = 86, leaving about 4914. The tolerance of 5 allows for arcs
  // made of straight pieces, yet a rectangle with square corners, at 5000, still fails.
  EXPECT_NEAR(area(rounded), 5000 - (4 - 3.14159) * 100, 5) << "four corners rounded by 10";
}

}  // namespace
}  // namespace platform::testing
