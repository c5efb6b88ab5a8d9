#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/ads/AdEventQueue.h"
#include "platform/ads/AdEventThread.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// These run under ThreadSanitizer in scripts/test: the worker runs alongside this thread, and the
// plain vectors below are shared only through the queue.

TEST(AdEventThreadTest, DrivenJobsRunOnTheWorkerOnceTheClockPassesThemAndPostToTheQueue) {
  AdEventQueue queue;
  AdEventThread thread(AdEventThread::Timing::Driven);
  const std::thread::id mainId = std::this_thread::get_id();
  std::vector<int> heard;
  std::vector<std::thread::id> raisedOn;
  for (const auto& [due, id] : std::vector<std::pair<double, int>>{{0.5, 2}, {0.25, 1}, {1.0, 4}, {0.5, 3}}) {
    thread.Schedule(due, [&queue, &heard, &raisedOn, mainId, id = id] {
      const std::thread::id worker = std::this_thread::get_id();
      queue.Post([&heard, &raisedOn, mainId, worker, id] {
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        heard.push_back(id);
        raisedOn.push_back(worker);
      });
    });
  }

  thread.AdvanceTo(0.2);
  queue.Drain();
  EXPECT_THAT(heard, ElementsAre());
  // Due by 0.5: in due order, and in the order scheduled at the same time.
  thread.AdvanceTo(0.5);
  queue.Drain();
  EXPECT_THAT(heard, ElementsAre(1, 2, 3));
  thread.AdvanceTo(0.9999999);  // a driven clock's sum that means 1
  queue.Drain();
  EXPECT_THAT(heard, ElementsAre(1, 2, 3, 4));
  for (std::thread::id id : raisedOn) {
    EXPECT_NE(id, mainId);
    EXPECT_EQ(id, thread.WorkerId());
  }
}

// A job due at once runs on the worker while this thread goes on, with no frame start to wait for
// it; one due later waits for the clock.
TEST(AdEventThreadTest, DrivenJobDueNowRunsAlongsideTheFrame) {
  AdEventThread thread(AdEventThread::Timing::Driven);
  thread.AdvanceTo(3);
  std::promise<void> ranNow;
  std::promise<void> ranLater;
  thread.Schedule(3, [&] { ranNow.set_value(); });
  thread.Schedule(3.5, [&] { ranLater.set_value(); });
  EXPECT_EQ(ranNow.get_future().wait_for(10s), std::future_status::ready);
  auto later = ranLater.get_future();
  EXPECT_EQ(later.wait_for(50ms), std::future_status::timeout);
  thread.AdvanceTo(3.5);
  EXPECT_EQ(later.wait_for(0s), std::future_status::ready) << "AdvanceTo returns once it has run";
}

// On the real clock the worker keeps time by itself: nobody tells it the time again.
TEST(AdEventThreadTest, RealTimeJobsRunAtTheirTimeWithoutTheFrameLoop) {
  AdEventThread thread(AdEventThread::Timing::Real);
  thread.AdvanceTo(10);
  const auto start = std::chrono::steady_clock::now();
  std::promise<std::chrono::steady_clock::time_point> ran;
  thread.Schedule(10.05, [&] { ran.set_value(std::chrono::steady_clock::now()); });
  auto future = ran.get_future();
  ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
  EXPECT_GE(future.get() - start, 45ms);
}

// Without threads (a browser's page) each frame start runs the jobs due by its time, here, in due
// order; a job that schedules another one already due has it run at the same frame start, and one
// scheduled for later waits for its own.
TEST(AdEventThreadTest, FrameThreadJobsRunAtTheFrameStartTheyFallDueBy) {
  AdEventQueue queue;
  AdEventThread thread(AdEventThread::Timing::FrameThread);
  std::vector<int> ran;
  thread.Schedule(1.0, [&] {
    ran.push_back(2);
    thread.Schedule(1.0, [&] { ran.push_back(3); });
    thread.Schedule(2.0, [&] { ran.push_back(4); });
  });
  thread.Schedule(0.5, [&] {
    ran.push_back(1);
    queue.Post([&] { ran.push_back(10); });
  });
  thread.AdvanceTo(0.4);
  EXPECT_THAT(ran, ElementsAre());
  thread.AdvanceTo(0.9999999);
  EXPECT_THAT(ran, ElementsAre(1, 2, 3)) << "every job due by the time, on this thread, before it returns";
  EXPECT_EQ(thread.WorkerId(), std::this_thread::get_id());
  queue.Drain();
  EXPECT_THAT(ran, ElementsAre(1, 2, 3, 10));
  thread.AdvanceTo(2.0);
  EXPECT_THAT(ran, ElementsAre(1, 2, 3, 10, 4));
}

TEST(AdEventQueueTest, CallsPostedFromAnyThreadRunOnTheDrainingThreadOldestFirst) {
  AdEventQueue queue;
  std::vector<int> order;
  queue.Post([&] {
    order.push_back(1);
    queue.Post([&] { order.push_back(3); });
  });
  queue.Post([&] { order.push_back(2); });
  queue.Drain();
  EXPECT_THAT(order, ElementsAre(1, 2, 3));

  // Another thread posts while this one drains.
  int heard = 0;
  std::thread poster([&] {
    for (int i = 0; i < 1000; ++i) queue.Post([&] { ++heard; });
  });
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (heard < 1000 && std::chrono::steady_clock::now() < giveUp) {
    queue.Drain();
    std::this_thread::yield();
  }
  poster.join();
  queue.Drain();
  EXPECT_EQ(heard, 1000);
}

}  // namespace
}  // namespace platform
