/*
 * Drives the console's interface commands against a small menu and checks both the text they
 * answer and what a press does to the game. The buttons all carry the action that starts a run, so
 * the state going from Menu to Playing is the sign that a press got through. A tap that reaches no
 * button still answers "ok", which is why the tests ask for the state after it. The menu is laid
 * out for a 1280 × 720 screen, and the pixel positions in the tests follow from the anchors and
 * sizes in the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Console.h"
#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/core/ScratchFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "support/GlRequired.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

/// The console on a playing scene with a small menu in place of the game's own: Play wired to the game's
/// start, a hidden button, a disabled one, and one covered by a dialog.
class UiConsoleTest : public ::testing::Test {
 protected:
  UiConsoleTest() {
    // This flag outlives any one fixture, so it is put back before the scene loads; the tests
    // count on the state being Menu at first.
    GlobalValue::restartAndStartGameImmediately = false;
    EXPECT_EQ(console.Execute("load Playing"), "ok");
    platform::Engine& engine = world.Engine();
    // The game's own interface goes, so that only this menu is on the screen.
    engine.Destroy(*engine.FindObject("Canvas"));
    // The new root takes the name of the one just destroyed, and objects are looked up by path, so
    // a frame of no length is run between the two.
    engine.Frame(0);
    platform::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.Add<platform::Canvas>();
    platform::GameObject& menu = engine.CreateObject("Menu", &canvas.GetTransform());
    menu.Add<platform::Panel>().Place({0, 0.5f}, {0, 0}, {640, 720});
    // With its pivot on the left edge at mid height, the panel grows rightwards from the edge of
    // the screen: 640 × 720 then covers x from 0 to 640 and the whole height.
    menu.Get<platform::Panel>()->pivot = {0, 0.5f};
    Button("Play", menu, {0.5f, 0.3f}, "GameManager.StartGame").interactable = true;
    Caption(*engine.FindObject("Canvas/Menu/Play"), "PLAY\nNOW");
    Button("Hidden", menu, {0.5f, 0.5f}, "GameManager.StartGame").Owner().SetActive(false);
    Button("Disabled", menu, {0.5f, 0.7f}, "GameManager.StartGame").interactable = false;
    // Covered and the dialog hang from the same anchor, and 300 × 300 against 240 × 80 hides the
    // button whole. The dialog has to be created after the button, since later siblings are drawn
    // on top.
    Button("Covered", canvas, {0.75f, 0.5f}, "GameManager.StartGame");
    platform::GameObject& dialog = engine.CreateObject("Dialog", &canvas.GetTransform());
    dialog.Add<platform::Panel>().Place({0.75f, 0.5f}, {0, 0}, {300, 300});
  }

  // Returns the button itself, so that the caller can still set whether it is interactable or
  // switch its object off.
  platform::Button& Button(const std::string& name, platform::GameObject& parent, glm::vec2 anchor,
                           const std::string& action) {
    auto& button = world.Engine().CreateObject(name, &parent.GetTransform()).Add<platform::Button>();
    button.Place(anchor, {0, 0}, {240, 80});
    button.action = action;
    return button;
  }
  // The label is a child stretched over the whole button, so a touch in the middle of the button
  // lands on the label first.
  void Caption(platform::GameObject& button, const std::string& text) {
    auto& label = world.Engine().CreateObject("Label", &button.GetTransform()).Add<platform::Label>();
    label.Stretch();
    label.SetText(text);
  }

  // Declared before the console, which is built from its session: members are created in this
  // order and destroyed in reverse.
  testing::TestWorld world{3};
  Console console{world.GetSession()};
};

// The answer gives the number of lines, then path, kind, interactable, action and text for each
// control, with "-" where there is nothing to say, and a closing dot. Hidden is left out, while
// Covered still reads true, because being covered does not change the button's own setting. The
// line break in the caption comes out as a space, which keeps each control on one line.
TEST_F(UiConsoleTest, UiListsTheShownControlsInDrawingOrder) {
  EXPECT_EQ(console.Execute("ui"),
            "lines 6\n"
            "Canvas/Menu panel - - -\n"
            "Canvas/Menu/Play button true GameManager.StartGame PLAY NOW\n"
            "Canvas/Menu/Play/Label label - - PLAY NOW\n"
            "Canvas/Menu/Disabled button false GameManager.StartGame -\n"
            "Canvas/Covered button true GameManager.StartGame -\n"
            "Canvas/Dialog panel - - -\n"
            ".");
  EXPECT_EQ(console.Execute("text Canvas/Menu/Play"), "PLAY NOW");
  EXPECT_EQ(console.Execute("text Canvas/Menu/Disabled"),
            "error: button \"Canvas/Menu/Disabled\" has no label");
  // The refusals are kept apart: an object that is there but has no text, a path that leads
  // nowhere, and an object that is there but is not part of the interface.
  EXPECT_EQ(console.Execute("text Canvas/Menu"), "error: \"Canvas/Menu\" is no label");
  EXPECT_EQ(console.Execute("tap Canvas/Nothing"), "error: no object at \"Canvas/Nothing\"");
  EXPECT_EQ(console.Execute("tap @GameManager"), "error: \"@GameManager\" is no control");
}

TEST_F(UiConsoleTest, ATapReachesOnlyAShownUncoveredInteractableButton) {
  // None of these taps may change the state, so one world serves all three. The tap on Play
  // afterwards shows that a press can start the game in this setup.
  for (const char* path : {"Canvas/Menu/Hidden", "Canvas/Menu/Disabled", "Canvas/Covered"}) {
    EXPECT_EQ(console.Execute(std::string("tap ") + path), "ok") << path;
    EXPECT_EQ(console.Execute("state"), "Menu") << path;
  }
  // A finger on the caption presses the button under it.
  EXPECT_EQ(console.Execute("tap Canvas/Menu/Play/Label"), "ok");
  EXPECT_EQ(console.Execute("state"), "Playing");
}

TEST_F(UiConsoleTest, TapAndClickPressThroughThePointerPath) {
  // Play sits at 30 % down the left half: (320, 216) on the 1280 × 720 screen.
  EXPECT_EQ(console.Execute("click 900 360"), "ok");
  // The point (900, 360) lies inside both the dialog and the Covered button beneath it. Were the
  // dialog to let the press through, the state would be Playing.
  EXPECT_EQ(console.Execute("state"), "Menu") << "the dialog";
  EXPECT_EQ(console.Execute("click 320 216"), "ok");
  EXPECT_EQ(console.Execute("state"), "Playing");
}

TEST_F(UiConsoleTest, RectAnswersWhereAControlIsOnTheScreen) {
  // Play, 240 × 80, hangs by its point 30 % down from the point 30 % down the left half of the
  // 1280 × 720 screen: its top at 216 - 24.
  EXPECT_EQ(console.Execute("rect Canvas/Menu/Play"), "200 192 240 80");
  EXPECT_EQ(console.Execute("rect Canvas/Menu/Play/Label"), "200 192 240 80");
  EXPECT_EQ(console.Execute("rect Canvas/Menu"), "0 0 640 720");
  // The path is right but the object is switched off, so the answer differs from the one for a
  // path that leads nowhere.
  EXPECT_EQ(console.Execute("rect Canvas/Menu/Hidden"), "error: \"Canvas/Menu/Hidden\" is not on the screen");
  EXPECT_EQ(console.Execute("rect @GameManager"), "error: \"@GameManager\" is no control");
  EXPECT_EQ(console.Execute("rect Canvas/Nothing"), "error: no object at \"Canvas/Nothing\"");
  EXPECT_EQ(console.Execute("rect"), "error: usage: rect PATH");
}

TEST_F(UiConsoleTest, AShownAdCoversTheControls) {
  EXPECT_EQ(console.Execute("ads set interstitial.latency=0,interstitial.show=never"), "ok");
  EXPECT_EQ(console.Execute("send ReklamScript.InterstitialReklamAl"), "ok");
  // The ad is asked for first and shown only after two frames, which give the request time to be
  // answered.
  EXPECT_EQ(console.Execute("step 2"), "ok");
  EXPECT_EQ(console.Execute("send ReklamScript.InsterstitialGoster"), "ok");
  // Stops the test if no ad is up: the tap below would then start the game, and the failure would
  // seem to be about the controls.
  ASSERT_THAT(console.Execute("ads showing"), ::testing::HasSubstr("interstitial"));
  EXPECT_EQ(console.Execute("tap Canvas/Menu/Play"), "ok");
  EXPECT_EQ(console.Execute("state"), "Menu");
  EXPECT_EQ(console.Execute("ads close"), "ok");
  EXPECT_EQ(console.Execute("tap Canvas/Menu/Play"), "ok");
  EXPECT_EQ(console.Execute("state"), "Playing");
}

// A frame follows each key, so the focus moved by Down is in place before Enter is pressed.
TEST_F(UiConsoleTest, KeysReachTheTopPanel) {
  EXPECT_EQ(console.Execute("key Down"), "ok");
  EXPECT_EQ(console.Execute("step 1"), "ok");
  EXPECT_EQ(console.Execute("key Enter"), "ok");
  EXPECT_EQ(console.Execute("step 1"), "ok");
  EXPECT_EQ(console.Execute("state"), "Playing") << "the first key focused Play, Enter pressed it";
  EXPECT_EQ(console.Execute("key GamepadStart"), "ok");
  EXPECT_EQ(console.Execute("key Nope"), "error: unknown key \"Nope\"");
}

/// The width and height a PNG file's header gives.
glm::ivec2 PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A PNG starts with 8 signature bytes, then the length and name of the first chunk, 4 bytes
  // each; the width follows at 16 and the height at 20. The zeros make a missing file read as 0 ×
  // 0, which matches no expected size.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // PNG numbers have their highest byte first: 0, 0, 4, 56 gives 4 * 256 + 56 = 1080.
  auto word = [&](int at) {
    return static_cast<int>(header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]);
  };
  return {word(16), word(20)};
}

TEST_F(UiConsoleTest, AScreenshotCanBeTakenAtAnotherScreenSize) {
  const std::filesystem::path phone = world.DataDirectory().Path() / "phone.png";
  const std::string answer = console.Execute("screenshot " + phone.string() + " 1080 2340");
  // Only this answer counts as a machine that cannot draw; another error goes on to the check
  // below and fails there.
  if (answer.starts_with("error: no off-screen drawing")) {
    ROLLWAY_WITHOUT_GL() << answer;
  }
  ASSERT_EQ(answer, "ok");
  EXPECT_EQ(PngSize(phone), glm::ivec2(1080, 2340));
  // Taken without a size right after the phone's, to show that the size asked for held for that
  // one picture only.
  const std::filesystem::path screen = world.DataDirectory().Path() / "screen.png";
  EXPECT_EQ(console.Execute("screenshot " + screen.string()), "ok");
  EXPECT_EQ(PngSize(screen), glm::ivec2(1280, 720)) << "back to the screen's size";
  // A zero, a negative, an overly large and a non-numeric size. A width without a height, further
  // down, gets the usage line instead.
  for (const char* bad : {" 0 720", " 1280 -1", " 5000 720", " wide 720"}) {
    EXPECT_THAT(console.Execute("screenshot " + screen.string() + bad), ::testing::StartsWith("error: "))
        << bad;
  }
  EXPECT_EQ(console.Execute("screenshot " + screen.string() + " 1280"),
            "error: usage: screenshot FILE [W H]");
}

}  // namespace
}  // namespace rollway
