/*
 * Tests calls that a component schedules on itself by name, to be run by a later engine frame once
 * enough game time has passed. A small component records each call it receives, and the tests step
 * the engine by hand with fixed frame lengths, so the times are predictable. They cover time
 * scaling, inactive and destroyed owners, cancelling, and keeping one component's calls apart from
 * another's.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class Bell : public Component {
 public:
  std::vector<std::string> rings;
  // Two decimals hide the rounding that builds up when frame times are summed.
  void Ring() { rings.push_back(fmt::format("ring at {:.2f}", GetEngine().Time().GameTime())); }
  void Chime() { rings.push_back("chime"); }
  static void Describe(ClassBuilder<Bell>& c) {
    c.Operation("Ring", &Bell::Ring).Operation("Chime", &Bell::Chime);
  }
};

class DelayedCallTest : public ::testing::Test {
 protected:
  DelayedCallTest() : bell(engine.CreateObject("bell").Add<Bell>()) {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }
  Engine engine;
  Bell& bell;
};

TEST_F(DelayedCallTest, ACallByNameFiresOnceItsScaledDelayHasPassed) {
  bell.CallLater("Ring", 1.0f);
  bell.CallLater("Chime", 0.5f);
  EXPECT_TRUE(bell.IsCallLaterPending("Ring"));
  engine.Time().SetTimeScale(0.5f);
  // At half speed, 19 frames of 0.1 give about 0.95 of game time: past the 0.5 delay but short of
  // 1.0. The twentieth frame brings it to 1.0.
  for (int i = 0; i < 19; ++i) engine.Frame(0.1f);
  EXPECT_THAT(bell.rings, ElementsAre("chime"));
  engine.Frame(0.1f);
  EXPECT_THAT(bell.rings, ElementsAre("chime", "ring at 1.00"));
  EXPECT_FALSE(bell.IsCallLaterPending("Ring"));
}

TEST_F(DelayedCallTest, CallsFireEvenWhileTheObjectIsInactiveButAreDroppedWithTheComponent) {
  bell.CallLater("Chime", 0.1f);
  bell.Owner().SetActive(false);
  engine.Frame(0.2f);
  EXPECT_THAT(bell.rings, ElementsAre("chime"));

  bell.CallLater("Chime", 0.1f);
  // Destruction waits for the end of a frame. The 0.05 frame removes the component before its 0.1
  // delay is up, and from then on the bell reference must not be used, so the check goes through
  // the engine.
  engine.Destroy(bell);
  engine.Frame(0.05f);
  engine.Frame(0.2f);  // would have fired here
  EXPECT_EQ(engine.FindComponent<Bell>(Search::IncludeInactive), nullptr);
}

TEST_F(DelayedCallTest, CancellingAndUnknownNames) {
  bell.CallLater("Ring", 0.1f);
  bell.CancelCallLater("Ring");
  engine.Frame(0.2f);
  EXPECT_TRUE(bell.rings.empty());

  // The unknown name is reported at scheduling, with no frame needed.
  bell.CallLater("Explode", 0.1f);
  const auto lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, ::testing::HasSubstr("Explode"));
}

TEST_F(DelayedCallTest, EachComponentsPendingCallsAreItsOwnThroughFiresCancelsAndDestruction) {
  Bell& other = engine.CreateObject("other").Add<Bell>();
  bell.CallLater("Ring", 0.1f);
  bell.CallLater("Chime", 0.3f);
  other.CallLater("Ring", 0.1f);
  other.CancelCallLater("");  // all of other's, none of bell's
  EXPECT_FALSE(other.IsCallLaterPending("Ring"));
  EXPECT_TRUE(bell.IsCallLaterPending("Ring"));
  engine.Frame(0.2f);  // Ring fires; Chime still waits
  EXPECT_FALSE(bell.IsCallLaterPending("Ring"));
  EXPECT_TRUE(bell.IsCallLaterPending("Chime"));
  bell.CancelCallLater("Chime");
  EXPECT_FALSE(bell.IsCallLaterPending("Chime"));

  // A component made after another's destruction (perhaps in its memory) starts with nothing pending.
  other.CallLater("Ring", 5);
  engine.Destroy(other.Owner());
  engine.Frame(0.1f);
  Bell& later = engine.CreateObject("later").Add<Bell>();
  EXPECT_FALSE(later.IsCallLaterPending("Ring"));
  later.CallLater("Ring", 0.1f);
  EXPECT_TRUE(later.IsCallLaterPending("Ring"));
  engine.Frame(0.2f);
  // Times are those of the frame that fires the call, not of its due moment. This one was set at
  // 0.3 and due at 0.4, but the 0.2 frame ends at 0.5; the first bell's was due at 0.1 and rang at
  // 0.2.
  EXPECT_THAT(later.rings, ElementsAre("ring at 0.50"));
  EXPECT_THAT(bell.rings, ElementsAre("ring at 0.20"));
}

}  // namespace
}  // namespace platform
