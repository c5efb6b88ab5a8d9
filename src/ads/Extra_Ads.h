#pragma once

#include "platform/ads/SecondAdNetwork.h"
#include "platform/core/Component.h"

namespace rollway {

/// Passes two requests of the scene (events that call a method by name) to the second ad network:
/// load an interstitial, and show the loaded one and then load the next.
class Extra_Ads : public platform::Component {
 public:
  static void Describe(platform::ClassBuilder<Extra_Ads>& c);

 private:
  platform::SecondAdNetwork* Network() const;
  void LoadInterstital();
  /// The network's answer (whether an ad was shown) is of no use here.
  void ShowInterstital();
};

}  // namespace rollway
