#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/ads/AdEventThread.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Runs under ThreadSanitizer in scripts/test: the plain vectors below are shared between the two
// threads only through the hand-over, which must order every access.
TEST(AdEventThreadTest, JobsRunOnTheWorkerInOrderAndTheirPostsRunOnTheMainThread) {
  AdEventThread thread;
  const std::thread::id mainId = std::this_thread::get_id();
  std::vector<int> ranOnWorker;
  std::vector<std::thread::id> jobThreads;
  std::vector<std::string> heard;

  for (int batch = 0; batch < 3; ++batch) {
    std::vector<AdEventThread::Job> jobs;
    for (int i = 0; i < 4; ++i) {
      jobs.push_back([&, batch, i] {
        ranOnWorker.push_back(batch * 10 + i);
        jobThreads.push_back(std::this_thread::get_id());
        thread.PostToMain([&, batch, i] {
          EXPECT_EQ(std::this_thread::get_id(), mainId);
          heard.push_back(std::to_string(batch) + ":" + std::to_string(i));
        });
      });
    }
    thread.RunOnWorker(std::move(jobs));
    // Every job has run once RunOnWorker returns; nothing reached the main thread yet.
    EXPECT_EQ(ranOnWorker.size(), static_cast<std::size_t>(4 * (batch + 1)));
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(4 * batch));
    thread.RunPosted();
  }
  EXPECT_THAT(ranOnWorker, ElementsAre(0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23));
  EXPECT_EQ(heard.front(), "0:0");
  EXPECT_EQ(heard.back(), "2:3");
  for (std::thread::id id : jobThreads) {
    EXPECT_NE(id, mainId);
    EXPECT_EQ(id, thread.WorkerId());
  }
}

TEST(AdEventThreadTest, ACallPostedWhilePostsRunRunsInTheSamePass) {
  AdEventThread thread;
  std::vector<int> order;
  thread.PostToMain([&] {
    order.push_back(1);
    thread.PostToMain([&] { order.push_back(3); });
  });
  thread.PostToMain([&] { order.push_back(2); });
  thread.RunPosted();
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace platform
