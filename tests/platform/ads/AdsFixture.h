#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

/// An engine with nothing but the simulated ad services, a clock the test drives, and readers that
/// turn the services' records into short lines.
class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }

  void Set(const std::string& text) {
    std::string error;
    ASSERT_TRUE(ads.Settings().Apply(text, error)) << error;
  }
  /// Frames of `dt` until the real-time clock has advanced by `seconds`.
  void Seconds(double seconds, float dt = 0.25f) {
    const double end = engine.Time().RealTime() + seconds;
    while (engine.Time().RealTime() + 1e-6 < end) engine.Frame(dt);
  }
  void Frame(float dt = 0.25f) { engine.Frame(dt); }
  double Now() const { return engine.Time().RealTime(); }

  /// "TARGET ID [test-device=D] [child-directed]" per request since the last call.
  std::vector<std::string> Requests() {
    std::vector<std::string> lines;
    for (const AdRequestRecord& r : ads.TakeRequests()) {
      std::string line = fmt::format("{} {}", AdTargetName(r.target), r.adUnitId);
      for (const std::string& device : r.testDevices) line += " test-device=" + device;
      if (r.childDirected) line += " child-directed";
      lines.push_back(line);
    }
    return lines;
  }
  /// "TARGET ID ANSWER" per show since the last call.
  std::vector<std::string> Shows() {
    std::vector<std::string> lines;
    for (const AdShowRecord& s : ads.TakeShows()) {
      lines.push_back(
          fmt::format("{} {} {}", AdTargetName(s.target), s.adUnitId, AdShowAnswerName(s.answer)));
    }
    return lines;
  }
  /// "TARGET EVENT [DETAIL]" per event since the last call; each must have come from the service thread.
  std::vector<std::string> Events() {
    std::vector<std::string> lines;
    for (const AdEventRecord& e : ads.TakeEvents()) {
      EXPECT_NE(e.raisedOn, std::this_thread::get_id()) << e.event << " was raised on the main thread";
      EXPECT_EQ(e.raisedOn, ads.ServiceThread());
      lines.push_back(
          fmt::format("{} {}{}", AdTargetName(e.target), e.event, e.detail.empty() ? "" : " " + e.detail));
    }
    return lines;
  }

  Engine engine;
  SimulatedAds& ads = engine.AddSystem(
      std::make_unique<SimulatedAds>(engine.Time(), SimulatedAds::Options{7, {"account-1", "app-1", false}}));
  AdNetwork& network = *ads.Network();
};

}  // namespace platform
