#pragma once

#include <memory>
#include <string>

#include "platform/ads/Interstitial.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace rollway {

/// Keeps one interstitial of the ad network loaded under its own ad unit id, apart from
/// `ReklamScript`, and shows it on request as soon as it has loaded, however long that takes. The
/// scene calls it (a control's event passes the bool of `ReklamAc`); no game code does.
///
/// A failed load is not retried, and a show request then keeps waiting, once a frame.
class ReklamInterstitial : public platform::Component {
 public:
  /// The game's interstitial ad unit id (a product setting).
  std::string reklamKimligi;

  /// Replaces the interstitial by a freshly requested one. It is also the handler of the ad's closed
  /// event, so closing a shown ad requests the next.
  void YeniReklamAl();
  /// Asks for the interstitial to be shown when `goster` is true.
  void ReklamAc(bool goster);

  static void Describe(platform::ClassBuilder<ReklamInterstitial>& c);

 protected:
  void OnStart() override;

 private:
  /// Started by name: shows the interstitial once it has loaded.
  platform::Routine ReklamiGoster();

  std::shared_ptr<platform::Interstitial> reklamObjesi;
};

}  // namespace rollway
