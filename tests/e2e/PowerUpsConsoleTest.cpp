/*
 * Takes each power-up through its whole life in one console process: bought, fired, run out,
 * cooled and fired again. The names come from a table, so one test body runs once per row and
 * builds its commands from the row's strings. Every step leans on the counts and timers left by
 * the one before, so the order of the commands matters.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::ChildProcess;

/// Every power-up by the names scene data, stored files and scripts know it by: bought in the shop,
/// fired from its HUD button, shown on the ball, timed and cooled, each under its own names.
struct Names {
  const char* object;  // HUD "<object>Button", shop card, ball marker
  const char* storedKey;
  const char* buy;
  const char* price;
  const char* fire;  // the HUD's operation
  const char* coolDown;
  const char* cooling;
  const char* ballOperation;
  const char* ballFlag;
  const char* ballTime;
};

// Filled by position, and every field is a string, so two swapped entries still compile and show
// only as failing commands. The spellings are not regular: the HUD fires "Activex2" but the ball's
// operation is "ActiveX2", so no name can be built from another.
constexpr Names kKinds[] = {
    {"Shield", "StoreShield", "BuyShield", "shieldPrice", "ActiveShield", "shieldCoolDown", "cooldownShield",
     "ActiveShield", "isUsingShield", "shieldTime"},
    {"Magnet", "StoreMagnet", "BuyMagnet", "magnetPrice", "ActiveMagnet", "magnetCoolDown", "cooldownMagnet",
     "ActiveMagnet", "isUsingMagnet", "magnetTime"},
    {"X2", "StoreX2", "Buyx2", "x2Price", "Activex2", "x2CoolDown", "cooldownX2", "ActiveX2", "isUsingX2Item",
     "x2Time"},
};

// GoogleTest finds this by argument-dependent lookup and prints a row as its object name instead
// of raw bytes.
void PrintTo(const Names& names, std::ostream* out) { *out << names.object; }

// A fresh data folder and process for each row. Members are initialised in declaration order, so
// `data` must stay above `console`, whose arguments use its path; it also outlives the process
// object on the way out.
class PowerUpsConsoleTest : public ::testing::TestWithParam<Names> {
 protected:
  PowerUpsConsoleTest()
      : console({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string(), "--seed", "4"}) {}
  // Inside rollway, `testing` means rollway::testing; GoogleTest's namespace needs the leading
  // `::`.
  std::string Ask(const std::string& command) { return testing::Ask(console, command); }
  void Ok(const std::string& command) { EXPECT_EQ(Ask(command), "ok") << command; }

  platform::ScratchFolder data;
  ChildProcess console;
};

TEST_P(PowerUpsConsoleTest, IsBoughtFiredTimedAndCooledUnderItsOwnNames) {
  const Names& n = GetParam();
  const std::string object = n.object;
  Ok("ads set interstitial.fill=0");  // a run begun from the menu shows none
  Ok("load Playing");
  Ok("step 1");
  EXPECT_EQ(Ask("pref " + std::string(n.storedKey)), "none");
  EXPECT_EQ(Ask("get ShopControllerUI." + std::string(n.price)), "100");
  // Lowered from 100 so that two can be bought: one through the operation sent here, one through
  // the card's button below. At 30 each they take 60 and leave 40 diamonds.
  Ok("set ShopControllerUI." + std::string(n.price) + " 30");
  Ok("send ShopControllerUI." + std::string(n.buy));
  Ok("tap Canvas/StartMenu/ShopButton");
  Ok("step 1");
  Ok("tap Canvas/ShopUI/" + object + "/BuyButton");
  Ok("step 1");
  EXPECT_EQ(Ask("pref Diamond"), "40");
  EXPECT_EQ(Ask("pref " + std::string(n.storedKey)), "4") << "two in a fresh store, and the two bought";
  EXPECT_EQ(Ask("text Canvas/ShopUI/" + object + "/Own"), "OWN: 4");
  EXPECT_EQ(Ask("text Canvas/ShopUI/" + object + "/BuyButton/Label"), "30");
  Ok("tap Canvas/ShopUI/TopBar/BackButton");
  Ok("seconds 1");

  Ok("tap Canvas/StartMenu/PlayButton");
  Ok("step 1");
  EXPECT_EQ(Ask("get BallController." + std::string(n.ballTime)), "15");
  EXPECT_EQ(Ask("get ActionButton." + std::string(n.coolDown)), "30");
  // The defaults are checked first, then cut to 2 and 3 seconds to keep the waits short.
  Ok("set BallController." + std::string(n.ballTime) + " 2");
  Ok("set ActionButton." + std::string(n.coolDown) + " 3");
  EXPECT_EQ(Ask("text Canvas/HUD/" + object + "Button/Count"), "4");
  EXPECT_EQ(Ask("active Ball/" + object), "false");
  Ok("send ActionButton." + std::string(n.fire));
  Ok("step 1");
  EXPECT_EQ(Ask("pref " + std::string(n.storedKey)), "3");
  EXPECT_EQ(Ask("get BallController." + std::string(n.ballFlag)), "true");
  EXPECT_EQ(Ask("get ActionButton." + std::string(n.cooling)), "true");
  EXPECT_EQ(Ask("active Ball/" + object), "true") << "its marker shows while it runs";

  // Just past the 2 seconds of effect, with cooling still on.
  Ok("seconds 2.1");
  EXPECT_EQ(Ask("get BallController." + std::string(n.ballFlag)), "false") << "it ran for its time";
  EXPECT_EQ(Ask("active Ball/" + object), "false");
  EXPECT_EQ(Ask("active Canvas/HUD/" + object + "Button/Seconds"), "true") << "then it cools down";
  Ok("tap Canvas/HUD/" + object + "Button");
  EXPECT_EQ(Ask("pref " + std::string(n.storedKey)), "3") << "a cooling button spends nothing";
  // 2.1 and 3.1 make 5.2 seconds since firing, more than the 2 of effect and 3 of cooling
  // together.
  Ok("seconds 3.1");
  EXPECT_EQ(Ask("get ActionButton." + std::string(n.cooling)), "false");
  Ok("tap Canvas/HUD/" + object + "Button");
  EXPECT_EQ(Ask("pref " + std::string(n.storedKey)), "2") << "its button, tapped, spends one";
  EXPECT_EQ(Ask("get BallController." + std::string(n.ballFlag)), "true");

  // Cleared first, as the tap above left it true and the check would otherwise pass without the
  // operation.
  Ok("set BallController." + std::string(n.ballFlag) + " false");
  Ok("send BallController." + std::string(n.ballOperation));
  EXPECT_EQ(Ask("get BallController." + std::string(n.ballFlag)), "true") << "the ball's own operation";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PowerUpsConsoleTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Names>& kind) {
                           // The name becomes the test's suffix, so each object must be unique and
                           // hold only letters, digits or underscores.
                           return std::string(kind.param.object);
                         });

}  // namespace
}  // namespace rollway
