#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace rollway::testing {

/// A fresh game with its simulated ad services, helpers to place a component with its fields set
/// before its creation hook runs, and readers that turn the services' records into short lines.
class AdsWorld : public ::testing::Test {
 protected:
  /// A component on a new object, configured before its hooks run (as scene data would set it).
  template <class T>
  T& Place(const std::string& name, const std::function<void(T&)>& configure = {}) {
    platform::GameObject& object = world.Engine().CreateObject(name);
    object.SetActive(false);
    T& component = object.Add<T>();
    if (configure) configure(component);
    object.SetActive(true);
    return component;
  }

  void Set(const std::string& text) {
    std::string error;
    ASSERT_TRUE(ads.Settings().Apply(text, error)) << error;
  }
  void Seconds(double seconds) { world.Seconds(seconds); }
  void Step(int frames = 1) { world.Step(frames); }
  double Now() { return world.Engine().Time().RealTime(); }

  /// "TARGET ID [test-device=D] [child-directed]" per request since the last call.
  std::vector<std::string> Requests() {
    std::vector<std::string> lines;
    for (const platform::AdRequestRecord& r : ads.TakeRequests()) {
      std::string line = fmt::format("{} {}", platform::AdTargetName(r.target), r.adUnitId);
      for (const std::string& device : r.testDevices) line += " test-device=" + device;
      if (r.childDirected) line += " child-directed";
      lines.push_back(line);
    }
    return lines;
  }
  /// "TARGET ANSWER" per show since the last call.
  std::vector<std::string> Shows() {
    std::vector<std::string> lines;
    for (const platform::AdShowRecord& s : ads.TakeShows()) {
      lines.push_back(
          fmt::format("{} {}", platform::AdTargetName(s.target), platform::AdShowAnswerName(s.answer)));
    }
    return lines;
  }
  /// "info: TEXT" / "error: TEXT" per log line since the last call.
  static std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const platform::LogLine& line : platform::Log::TakeLines()) {
      lines.push_back((line.level == platform::LogLevel::Info ? "info: " : "error: ") + line.text);
    }
    return lines;
  }

  TestWorld world;
  platform::SimulatedAds& ads = *world.Engine().GetSystem<platform::SimulatedAds>();
};

}  // namespace rollway::testing
