/*
 * Runs coroutines on a component in an engine whose frames are stepped by hand, and reads their
 * progress from a journal. StartRoutine runs a routine up to its first wait; after that,
 * engine.Frame resumes it when its kind of wait is over. Take empties the journal, so each check
 * sees just what happened since the previous one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

/// A component whose routines write what they do into a journal, with the game time.
class Sequencer : public Component {
 public:
  std::vector<std::string> journal;

  void Note(const std::string& what) { journal.push_back(what); }

  // A count of n needs n frames to finish: Frames(2) writes "frame 0" on starting, "frame 1" in
  // the first frame and "frames done" in the second.
  Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
      Note("frame " + std::to_string(i));
      co_await NextFrame();
    }
    Note("frames done");
  }
  Routine Timed(double seconds) {
    Note("wait");
    co_await WaitSeconds(seconds);
    Note("waited");
  }
  Routine RealTimed(double seconds) {
    co_await WaitRealSeconds(seconds);
    Note("real waited");
  }
  // The loop has no exit, so this routine has to be ended from outside.
  Routine Steps() {
    for (;;) {
      co_await NextPhysicsStep();
      Note("step");
    }
  }
  // Takes a pointer because the handle exists only after StartRoutine returns. It is read after
  // the first wait, when the caller has stored it, and must stay alive until then.
  Routine StopsItself(RoutineHandle* self) {
    Note("before");
    co_await NextFrame();
    StopRoutine(*self);
    Note("after stop, until the next wait");
    co_await NextFrame();
    Note("never");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  // The inner routine runs to its own first wait inside StartRoutine, so its "frame 0" comes
  // before "started another".
  Routine StartsAnother() {
    co_await NextFrame();
    StartRoutine(Frames(1));
    Note("started another");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // The engine member is declared before the reference, so it is ready when this initializer uses
  // it. Captured log lines are shared between tests and are cleared so that line counts start at
  // zero.
  RoutineTest() : sequencer(engine.CreateObject("sequencer").Add<Sequencer>()) {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }
  std::vector<std::string> Take() { return std::exchange(sequencer.journal, {}); }

  Engine engine;
  Sequencer& sequencer;
};

TEST_F(RoutineTest, StartingRunsToTheFirstWaitAndEachFrameResumesOnce) {
  RoutineHandle handle = sequencer.StartRoutine(sequencer.Frames(2));
  EXPECT_THAT(Take(), ElementsAre("frame 0"));
  EXPECT_TRUE(sequencer.IsRunning(handle));
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("frame 1"));
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("frames done"));
  EXPECT_FALSE(sequencer.IsRunning(handle));
}

TEST_F(RoutineTest, TimedWaitsFollowScaledGameTimeAndAZeroWaitLastsOneFrame) {
  struct Case {
    double wait;
    float timeScale;
    int framesBefore;  // frames of 0.1 s that pass without the wait ending
  };
  // At scale 0.5 a frame of 0.1 s advances game time by 0.05 s, so a wait of 1 s ends in frame 20,
  // after 19 without effect. A wait of 0.25 s passes 0.2 and ends at 0.3, in the third frame.
  for (const Case& c : {Case{1.0, 1.0f, 9}, Case{1.0, 0.5f, 19}, Case{0.0, 1.0f, 0}, Case{0.25, 1.0f, 2}}) {
    SCOPED_TRACE(testing::Message() << "wait " << c.wait << " at scale " << c.timeScale);
    engine.Time().SetTimeScale(c.timeScale);
    sequencer.StartRoutine(sequencer.Timed(c.wait));
    EXPECT_THAT(Take(), ElementsAre("wait"));
    for (int i = 0; i < c.framesBefore; ++i) engine.Frame(0.1f);
    EXPECT_THAT(Take(), ElementsAre());
    engine.Frame(0.1f);
    EXPECT_THAT(Take(), ElementsAre("waited"));
  }
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
  // Game time stands still at scale 0, so only real time can end the wait, in the fifth frame of
  // 0.1 s.
  engine.Time().SetTimeScale(0);
  sequencer.StartRoutine(sequencer.RealTimed(0.5));
  for (int i = 0; i < 4; ++i) engine.Frame(0.1f);
  EXPECT_THAT(Take(), ElementsAre());
  engine.Frame(0.1f);
  EXPECT_THAT(Take(), ElementsAre("real waited"));
}

TEST_F(RoutineTest, PhysicsStepWaitsResumeOncePerFixedStep) {
  sequencer.StartRoutine(sequencer.Steps());
  engine.Frame(0.05f);  // two steps owed, 0.01 carried over
  EXPECT_THAT(Take(), ElementsAre("step", "step"));
  engine.Frame(0.01f);  // the carried-over time completes a third
  EXPECT_THAT(Take(), ElementsAre("step"));
  engine.Frame(0.0f);
  EXPECT_THAT(Take(), ElementsAre());
}

TEST_F(RoutineTest, PhysicsStepsPerFrameAreCapped) {
  sequencer.StartRoutine(sequencer.Steps());
  engine.maxPhysicsStepsPerFrame = 3;
  engine.Frame(1.0f);  // 50 steps owed: three run, the rest of the debt is dropped
  EXPECT_EQ(Take().size(), 3u);
  // Had the unpaid steps been kept, this frame would run three again instead of one.
  engine.Frame(0.02f);
  EXPECT_EQ(Take().size(), 1u);
}

TEST_F(RoutineTest, StoppingByHandleAllAtOnceOrFromInside) {
  RoutineHandle first = sequencer.StartRoutine(sequencer.Frames(5));
  sequencer.StartRoutine(sequencer.Frames(5));
  Take();
  sequencer.StopRoutine(first);
  // Stopping also clears the caller's handle.
  EXPECT_FALSE(first);
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("frame 1"));
  sequencer.StopAllRoutines();
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre());

  RoutineHandle self;
  self = sequencer.StartRoutine(sequencer.StopsItself(&self));
  engine.Frame(0.01f);
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("before", "after stop, until the next wait"));
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndTheObjectsRoutines) {
  sequencer.StartRoutine(sequencer.Frames(10));
  sequencer.Owner().SetActive(false);
  // Reactivating must not revive the routine, so "frame 0" stays the only entry.
  sequencer.Owner().SetActive(true);
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("frame 0"));

  sequencer.StartRoutine(sequencer.Frames(10));
  engine.Destroy(sequencer.Owner());
  engine.Frame(0.01f);  // the frame's routine pass still runs before the destruction
  // The engine is asked, not the sequencer, whose object is gone by now.
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
  sequencer.Owner().SetActive(false);
  // Calling Frames runs none of its body; only a successful start does, hence the empty journal.
  RoutineHandle handle = sequencer.StartRoutine(sequencer.Frames(1));
  EXPECT_FALSE(handle);
  EXPECT_THAT(Take(), ElementsAre());
  const auto lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
}

TEST_F(RoutineTest, AFailingRoutineEndsWithAnErrorLineAndOthersGoOn) {
  sequencer.StartRoutine(sequencer.Throws());
  sequencer.StartRoutine(sequencer.StartsAnother());
  Take();
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("frame 0", "started another"));
  const auto lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, ::testing::HasSubstr("boom"));
  // The routine started during the previous frame was not resumed in that same frame, so its end
  // shows up only here.
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("frames done"));
}

}  // namespace
}  // namespace platform
