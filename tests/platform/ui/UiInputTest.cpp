/*
 * Drives the UI the way a player does: pointer events and keys go into the input, a frame is
 * stepped, and the tests look at the click counter, the focus or what is left for the game to
 * read. Buttons reach the counter through an action string naming a class and an operation. Since
 * the counter adds up over a whole test, expected values build on earlier steps, and different
 * amounts such as 1, 10 and 100 show which button was run. The last test steps frames to move
 * animations along.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/UiAnimation.h"

namespace platform::testing {
namespace {

using UiInputTest = UiTest;

// Looks for an error line containing the text among the lines it takes from the log. Tests take
// and drop earlier lines before the step they check, so that an old error cannot match.
bool LoggedError(std::string_view part) {
  for (const LogLine& line : Log::TakeLines()) {
    if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(UiInputTest, APressAndAReleaseOnTheSameButtonClickIt) {
  Button& button = WiredButton("Play", {0.5f, 0.5f});
  WiredButton("Other", {0.5f, 0.8f});
  Tap({640, 360});
  EXPECT_EQ(clicks->count, 1);

  // 576 / 720 = 0.8, the height at which the other button is anchored. Neither the pressed nor the
  // released button may count this.
  Tap({640, 360}, {640, 576});
  EXPECT_EQ(clicks->count, 1) << "released on another button";
  Tap({20, 20});
  EXPECT_EQ(clicks->count, 1) << "beside every button";

  // Held across frames: pressed while the pointer stays on it, released later.
  input->PushPointerEvent({PointerEvent::Phase::Down, {0.5f, 0.5f}});
  world.Step();
  EXPECT_TRUE(button.Pressed());
  input->PushPointerEvent({PointerEvent::Phase::Move, {0.1f, 0.1f}});
  world.Step();
  EXPECT_FALSE(button.Pressed()) << "the pointer slid off";
  // Sliding off does not cancel the press: coming back and letting go, even within one frame,
  // still clicks.
  input->PushPointerEvent({PointerEvent::Phase::Move, {0.5f, 0.5f}});
  input->PushPointerEvent({PointerEvent::Phase::Up, {0.5f, 0.5f}});
  world.Step();
  EXPECT_EQ(clicks->count, 2);
}

TEST_F(UiInputTest, TheTopMostControlTakesThePressAndAShownPanelBlocksWhatIsUnder) {
  Button& hudButton = WiredButton("HudButton", {0.5f, 0.5f});
  // A caption on the button lets presses through to it.
  Control<Label>("Label", &hudButton.Owner()).Stretch();
  Tap({640, 360});
  ASSERT_EQ(clicks->count, 1);

  Panel& dialog = Control<Panel>("Dialog");
  dialog.Place({0.5f, 0.5f}, {0, 0}, {600, 400});
  dialog.color.a = 0;  // invisible, still in the way
  Tap({640, 360});
  EXPECT_EQ(clicks->count, 1) << "covered by the dialog";

  Button& dialogButton = WiredButton("Yes", {0.5f, 0.5f}, &dialog.Owner());
  dialogButton.action = "Clicks.AddMany";
  dialogButton.actionArgument = "10";
  Tap({640, 360});
  // 1 from before plus the 10 of this button. The HUD button underneath would have added only 1.
  EXPECT_EQ(clicks->count, 11) << "the dialog's own button, on top";

  dialog.Owner().SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(clicks->count, 12) << "the dialog hidden, the HUD button is reachable again";

  dialog.Owner().SetActive(true);
  dialog.blocksPointer = false;
  // The dialog's own button is hidden too, as it would still take the press even with its panel
  // letting presses through.
  dialogButton.Owner().SetActive(false);
  Tap({640, 360});
  EXPECT_EQ(clicks->count, 13) << "a panel that lets presses through";
}

TEST_F(UiInputTest, APressOnAControlIsTakenFromTheWindowsSteeringPointer) {
  WiredButton("Pause", {0.5f, 0.5f});
  world.Step();
  EXPECT_TRUE(input->PointerClaimed({0.5f, 0.5f}));
  EXPECT_FALSE(input->PointerClaimed({0.05f, 0.05f})) << "the world beside it steers";
  bool adShowing = true;
  // The condition is asked anew for each query: the flag is captured by reference, and changing it
  // below takes effect without another frame.
  ui->SetCoveredWhen([&adShowing] { return adShowing; });
  EXPECT_FALSE(input->PointerClaimed({0.5f, 0.5f})) << "covered by an ad";
  adShowing = false;
  EXPECT_TRUE(input->PointerClaimed({0.5f, 0.5f}));
}

TEST_F(UiInputTest, ANonInteractableButtonSwallowsThePressAndDoesNothing) {
  WiredButton("Under", {0.5f, 0.5f});
  // Created later at the same place, so it lies on top. Both buttons run the same operation: 0
  // shows that neither got the press, and 1 after enabling that just one did.
  Button& disabled = WiredButton("Over", {0.5f, 0.5f});
  disabled.interactable = false;
  Tap({640, 360});
  EXPECT_EQ(clicks->count, 0);
  disabled.interactable = true;
  Tap({640, 360});
  EXPECT_EQ(clicks->count, 1);
}

TEST_F(UiInputTest, TheClickFindsItsOperationByNameAndSaysWhatIsWrong) {
  Button& button = WiredButton("Button", {0.5f, 0.5f});
  // The target's component is used, not the first in the scene.
  Clicks& other = world.Engine().CreateObject("OtherGame").Add<Clicks>();
  button.actionTarget = Ref<GameObject>(&other.Owner());
  // Calls the button directly, with no pointer or frame involved, so only the lookup of the action
  // is tested.
  button.Click();
  EXPECT_EQ(other.count, 1);
  EXPECT_EQ(clicks->count, 0);

  struct Case {
    std::string action, argument, error;
  };
  Log::TakeLines();
  // In turn: no dot in the action, an unknown operation, an unknown class, an argument for an
  // operation without one, and an argument that is not a number.
  for (const Case& c : {Case{"Clicks", "", "is not Class.Operation"}, Case{"Clicks.Nope", "", "no operation"},
                        Case{"Nobody.Add", "", "no operation"}, Case{"Clicks.Add", "3", "takes no argument"},
                        Case{"Clicks.AddMany", "many", "is not a whole number"}}) {
    button.action = c.action;
    button.actionArgument = c.argument;
    button.Click();
    EXPECT_TRUE(LoggedError(c.error)) << c.action << " " << c.argument;
  }
  button.action = "Clicks.Add";
  button.actionArgument.clear();
  button.actionTarget = Ref<GameObject>(&world.Engine().CreateObject("Empty"));
  button.Click();
  EXPECT_TRUE(LoggedError("no Clicks on Empty"));
  // The 1 is from the first, valid click.
  EXPECT_EQ(other.count + clicks->count, 1) << "no wrong action called anything";
}

/// Hides an object when told to, as a game's menu operations do.
class Hider : public Component {
 public:
  // Has to be set before Hide runs, which uses it directly.
  Ref<GameObject> target;
  void Hide() { target->SetActive(false); }
  static void Describe(ClassBuilder<Hider>& c) { c.Operation("Hide", &Hider::Hide); }
};

TEST_F(UiInputTest, AClickThatHidesItsPanelLetsTheNextPressOfTheFrameReachWhatWasUnder) {
  Button& under = WiredButton("Under", {0.5f, 0.5f});
  under.action = "Clicks.AddMany";
  under.actionArgument = "100";
  Panel& menu = Control<Panel>("Menu");
  menu.Stretch();
  Button& close = WiredButton("Close", {0.5f, 0.5f}, &menu.Owner());
  close.action = "Hider.Hide";
  world.Engine().CreateObject("Hider").Add<Hider>().target = Ref<GameObject>(&menu.Owner());
  // Two taps in one frame: the first closes the menu, the second meets what it uncovered.
  for (int i = 0; i < 2; ++i) {
    // If both taps were matched against the controls as they stood at the start of the frame, the
    // second would hit the close button again and the count would stay 0.
    input->PushPointerEvent({PointerEvent::Phase::Down, {0.5f, 0.5f}});
    input->PushPointerEvent({PointerEvent::Phase::Up, {0.5f, 0.5f}});
  }
  world.Step();
  EXPECT_FALSE(menu.Owner().ActiveSelf());
  EXPECT_EQ(clicks->count, 100);
}

TEST_F(UiInputTest, KeysMoveTheFocusInTheTopPanelPressAndGoBack) {
  Panel& menu = Control<Panel>("Menu");
  menu.Stretch();
  Button& left = WiredButton("Left", {0.3f, 0.5f}, &menu.Owner());
  Button& right = WiredButton("Right", {0.7f, 0.5f}, &menu.Owner());
  right.action = "Clicks.AddMany";
  right.actionArgument = "10";
  Button& below = WiredButton("Below", {0.3f, 0.8f}, &menu.Owner());
  below.action = "Clicks.AddMany";
  below.actionArgument = "100";
  // Left does double duty as first button to get the focus and as the one Escape runs.
  menu.backButton = Ref<Button>(&left);

  Press(Key::Right);
  EXPECT_EQ(ui->Focused(), &left) << "the first press focuses the first button";
  Press(Key::Right);
  EXPECT_EQ(ui->Focused(), &right);
  Press(Key::Right);
  EXPECT_EQ(ui->Focused(), &right) << "nothing further right";
  Press(Key::Down);
  // No button lies straight below Right, so the focus goes diagonally from (0.7, 0.5) to (0.3,
  // 0.8).
  EXPECT_EQ(ui->Focused(), &below) << "the nearest button below";
  Press(Key::Up);
  EXPECT_EQ(ui->Focused(), &left);
  Press(Key::Right);
  Press(Key::Enter);
  EXPECT_EQ(clicks->count, 10);
  Press(Key::GamepadA);
  EXPECT_EQ(clicks->count, 20);

  // Escape reaches the back button, and the game never sees that Escape.
  input->PressKey(Key::Escape);
  input->PressKey(Key::P);
  world.Step();
  // 20 + 1: Escape ran Left although the focus was on Right.
  EXPECT_EQ(clicks->count, 21);
  EXPECT_FALSE(input->WasPressed(Key::Escape));
  EXPECT_TRUE(input->WasPressed(Key::P)) << "keys the UI does not use stay the game's";

  // A focused button that stops being interactable loses the focus.
  right.interactable = false;
  world.Step();
  EXPECT_EQ(ui->Focused(), nullptr);
}

TEST_F(UiInputTest, APanelOverAnotherTakesTheKeysAndOneWithoutNavigationLeavesTheArrows) {
  Panel& hud = Control<Panel>("Hud");
  hud.Stretch();
  hud.keyboardNavigation = false;
  hud.blocksPointer = false;
  WiredButton("Power", {0.9f, 0.9f}, &hud.Owner());
  // Both keys go into one frame, and the HUD has navigation switched off, so neither may be used
  // up or run the button.
  input->PressKey(Key::Left);
  input->PressKey(Key::Enter);
  world.Step();
  EXPECT_EQ(ui->Focused(), nullptr);
  EXPECT_TRUE(input->WasPressed(Key::Left)) << "the arrows steer on the HUD";
  EXPECT_TRUE(input->WasPressed(Key::Enter));
  EXPECT_EQ(clicks->count, 0);

  Panel& pause = Control<Panel>("Pause");
  pause.Place({0.5f, 0.5f}, {0, 0}, {500, 400});
  Button& resume = WiredButton("Resume", {0.5f, 0.5f}, &pause.Owner());
  // The pause panel now lies over the HUD and has navigation on, so the first arrow gives the
  // focus to its only button.
  Press(Key::Down);
  EXPECT_EQ(ui->TopPanel(), &pause);
  EXPECT_EQ(ui->Focused(), &resume);
  pause.Owner().SetActive(false);
  world.Step();
  EXPECT_EQ(ui->TopPanel(), &hud);
  EXPECT_EQ(ui->Focused(), nullptr) << "a hidden button keeps no focus";
}

TEST_F(UiInputTest, AnimationsRunOnGameTimeAndOnlyChangeHowTheControlIsDrawn) {
  Label& counter = Control<Label>("Diamonds");
  counter.Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  auto& animation = counter.Owner().Add<UiAnimation>();
  // The pulse lasts 0.4 s and grows the control by half at its peak, so a width of 200 becomes 300
  // midway.
  animation.clips = {{"collect", UiAnimation::Effect::Pulse, 0.4f, 0.5f},
                     {"hide", UiAnimation::Effect::FadeOut, 0.2f}};
  world.Step();
  animation.Fire("collect");
  world.Step(12);  // 0.2 s: the top of the pulse
  ui->LayOut({1280, 720});
  EXPECT_NEAR(counter.ScreenRect().width, 300, 3);
  EXPECT_NEAR(counter.ScreenRect().Center().x, 640, 0.5f) << "round its pivot";
  EXPECT_EQ(counter.GetTransform().LocalScale(), glm::vec3(1)) << "the transform is left alone";

  world.Engine().Time().SetTimeScale(0);
  // Sixty frames would be a full second, far past the end of the clip, but at time scale 0 none of
  // it counts.
  world.Step(60);
  EXPECT_TRUE(animation.Playing()) << "paused with the game's clock";
  world.Engine().Time().SetTimeScale(1);
  // 12 + 13 = 25 frames, about 0.417 s of game time and so just past the clip's 0.4 s.
  world.Step(13);
  EXPECT_FALSE(animation.Playing());
  ui->LayOut({1280, 720});
  EXPECT_NEAR(counter.ScreenRect().width, 200, 0.5f);

  animation.Fire("hide");
  world.Step(30);
  EXPECT_EQ(counter.animationAlpha, 0) << "a fade-out holds its end";
  Log::TakeLines();
  animation.Fire("nothing");
  EXPECT_TRUE(LoggedError("no clip \"nothing\""));
  // Hiding and showing the control undoes the held fade-out, which would otherwise leave it
  // invisible for good.
  counter.Owner().SetActive(false);
  counter.Owner().SetActive(true);
  EXPECT_EQ(counter.animationAlpha, 1) << "shown again, shown whole";
}

}  // namespace
}  // namespace platform::testing
