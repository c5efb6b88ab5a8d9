// Costs of the simulated ad services in a frame: nothing due, and an event passed from the services'
// thread back to the frame loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"

namespace {

platform::SimulatedAds& AddAds(platform::Engine& engine) {
  return engine.AddSystem(
      std::make_unique<platform::SimulatedAds>(engine.Time(), platform::SimulatedAds::Options{}));
}

/// A frame with the ad services and 100 loads pending, none of them due.
void BM_AdsFrameNothingDue(benchmark::State& state) {
  platform::Engine engine;
  platform::SimulatedAds& ads = AddAds(engine);
  std::string error;
  ads.Settings().Apply("latency=3600", error);
  std::vector<std::shared_ptr<platform::Interstitial>> pending;
  for (int i = 0; i < 100; ++i) {
    pending.push_back(ads.Network()->CreateInterstitial("unit"));
    pending.back()->Load(platform::LoadRequestBuilder().Build());
  }
  for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_AdsFrameNothingDue)->Unit(benchmark::kMicrosecond);

/// A frame in which one load fails: the answer goes to the services' thread and its event comes back
/// to a handler on the frame loop.
void BM_AdsFrameOneEvent(benchmark::State& state) {
  platform::Engine engine;
  platform::SimulatedAds& ads = AddAds(engine);
  std::string error;
  ads.Settings().Apply("fill=0,latency=0", error);
  auto interstitial = ads.Network()->CreateInterstitial("unit");
  int heard = 0;
  interstitial->failedToLoad.Subscribe({nullptr, "count"}, [&heard](const std::string&) { ++heard; });
  for (auto _ : state) {
    interstitial->Load(platform::LoadRequestBuilder().Build());
    engine.Frame(1.0f / 60);
    ads.TakeRequests();
    ads.TakeEvents();
  }
  if (heard != static_cast<int>(state.iterations())) state.SkipWithError("an event went missing");
}
BENCHMARK(BM_AdsFrameOneEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
