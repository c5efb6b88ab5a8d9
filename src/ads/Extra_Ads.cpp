/*
 * Forwards two named operations to the second ad network, looked up on each call; without the ad
 * services or that network, both do nothing.
 */
#include "ads/Extra_Ads.h"

#include "platform/ads/AdServices.h"
#include "platform/core/Engine.h"

namespace rollway {

platform::SecondAdNetwork* Extra_Ads::Network() const {
  platform::AdServices* services = platform::AdServices::Of(GetEngine());
  return services != nullptr ? services->SecondNetwork() : nullptr;
}

void Extra_Ads::LoadInterstital() {
  platform::SecondAdNetwork* network = Network();
  if (network == nullptr) return;
  network->Initialise();
  network->LoadAd();
}

void Extra_Ads::ShowInterstital() {
  platform::SecondAdNetwork* network = Network();
  if (network == nullptr) return;
  (void)network->ShowAd();
  // Runs whatever ShowAd answered, so a call that had nothing to show still requests an ad for the
  // next one.
  network->LoadAd();
}

void Extra_Ads::Describe(platform::ClassBuilder<Extra_Ads>& c) {
  c.Operation("LoadInterstital", &Extra_Ads::LoadInterstital)
      .Operation("ShowInterstital", &Extra_Ads::ShowInterstital);
}

}  // namespace rollway
