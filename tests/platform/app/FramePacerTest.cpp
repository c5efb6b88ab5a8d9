#include <gtest/gtest.h>

#include "platform/app/FramePacer.h"

namespace platform {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

// The pacer only decides when frames are due; these tests hand it the times a loop would see.
constexpr auto kPeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 50));

TEST(FramePacerTest, FramesAreDueOnAFixedScheduleSoASlowFrameIsCaughtUp) {
  FramePacer pacer;
  pacer.SetRates(50, 0);
  const Clock::time_point start{};
  EXPECT_EQ(pacer.Next(start), start + kPeriod);
  // A quick frame waits for its slot; a slow one (15 ms over) starts the next at once, and the one
  // after that is back on the schedule rather than a whole period later.
  EXPECT_EQ(pacer.Next(start + kPeriod + milliseconds(5)), start + 2 * kPeriod);
  const Clock::time_point late = start + 3 * kPeriod + milliseconds(15);
  EXPECT_EQ(pacer.Next(late), late);
  EXPECT_EQ(pacer.Next(late + milliseconds(1)), start + 4 * kPeriod);
}

TEST(FramePacerTest, AfterALongStallTheScheduleStartsAgainFromNow) {
  FramePacer pacer;
  pacer.SetRates(50, 0);
  const Clock::time_point start{};
  pacer.Next(start);
  const Clock::time_point woken = start + milliseconds(500);  // the machine was busy elsewhere
  EXPECT_EQ(pacer.Next(woken), woken + kPeriod) << "no burst of frames to catch up half a second";
}

TEST(FramePacerTest, VerticalSyncHoldsFramesUnlessTheTargetIsBelowTheRefresh) {
  struct Case {
    int framesPerSecond;
    int vsyncHz;
    bool waits;
  };
  for (const Case& c : {Case{60, 60, false}, Case{60, 0, true}, Case{30, 60, true}, Case{120, 60, false},
                        Case{0, 0, false}, Case{-1, 60, false}}) {
    SCOPED_TRACE(::testing::Message() << c.framesPerSecond << " fps at " << c.vsyncHz << " Hz");
    FramePacer pacer;
    pacer.SetRates(c.framesPerSecond, c.vsyncHz);
    const Clock::time_point now{};
    EXPECT_EQ(pacer.Next(now) > now, c.waits);
  }
}

TEST(FramePacerTest, WaitingEndsAtTheDeadline) {
  const Clock::time_point deadline = Clock::now() + milliseconds(3);
  FramePacer::WaitUntil(deadline);
  EXPECT_GE(Clock::now(), deadline);
}

}  // namespace
}  // namespace platform
