#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rollway {

/// The game's manager of the ad network: it keeps a banner, an interstitial and a rewarded video
/// requested in the background, requests a format again 30 s after it failed to load, and offers
/// static operations to show or hide the banner and to show an interstitial or a rewarded video,
/// waiting a short while for one still loading. One manager per process: the first registers itself
/// and survives scene loads; later copies remove themselves at creation.
///
/// Id rule, per format: outside test mode an empty id switches the format off. In test mode the
/// network's published test id is used while the test device or the format's own id is empty;
/// otherwise the own id, with the test device registered in every request.
///
/// Times are real seconds since start (they run on while the game is paused). The network's events
/// reach the handlers on the main thread, at the start of a frame (see `platform::AdNetwork`), so the
/// handlers share the fields below with the frame loop without a lock.
class ReklamScript : public platform::Component {
 public:
  /// Called once when the viewer earns the reward of a rewarded video.
  using RewardedVideoOdul = std::function<void(const platform::AdReward& odul)>;

  /// The ad network's published test ad unit ids.
  static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kTestRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";

  // Kimlikler
  std::string bannerKimligi;
  std::string interstitialKimligi;
  std::string rewardedVideoKimligi;
  // Test Modu
  bool testModu = false;
  std::string testDeviceID;
  // Diğer Ayarlar
  bool cocuklaraYonelikReklamGoster = false;
  platform::BannerPosition bannerPozisyonu = platform::BannerPosition::Top;

  // Static operations: each does nothing (or answers false) while no manager is registered.
  static void BannerReklamAl();
  /// Loads the banner first if there is none; shows it.
  static void BannerGoster();
  static void BannerGizle();
  static bool InterstitialHazirMi();
  static void InterstitialReklamAl();
  /// Shows an interstitial now, or as soon as it loads within 2.5 s.
  static void InsterstitialGoster();
  static bool RewardedReklamHazirMi();
  static void RewardedReklamAl();
  /// Shows a rewarded video now, or as soon as it loads within 10 s; `odulFonksiyonu` replaces any
  /// earlier callback and is called at most once, when the viewer earns the reward.
  static void RewardedReklamGoster(RewardedVideoOdul odulFonksiyonu);

  /// The tuning fields, the two readiness questions as read-only fields, and the static operations
  /// by name (the rewarded one with no reward callback).
  static void Describe(platform::ClassBuilder<ReklamScript>& c);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  double Now() const;
  platform::AdNetwork* Network() const;
  /// The id rule: the id to request for the format, or nothing when the format is off.
  std::optional<std::string> IdFor(const std::string& ownId, const char* testId) const;
  platform::LoadRequest ReklamIstegiOlustur() const;

  void BannerReklamYukle();
  void InterstitialReklamYukle();
  void RewardedReklamYukle();

  void BannerYuklenemedi(const std::string& message);
  void InterstitialYuklenemedi(const std::string& message);
  void RewardedVideoYuklenemedi(const std::string& message);
  void InterstitialDelegate();
  void RewardedVideoDelegate();
  void RewardedVideoOdullendir(const platform::AdReward& odul);

  platform::Routine InsterstitialGosterRoutine();
  platform::Routine RewardedVideoGosterRoutine();

  // The static operations as the component's own, for calls by name.
  void CallBannerReklamAl() { BannerReklamAl(); }
  void CallBannerGoster() { BannerGoster(); }
  void CallBannerGizle() { BannerGizle(); }
  void CallInterstitialReklamAl() { InterstitialReklamAl(); }
  void CallInsterstitialGoster() { InsterstitialGoster(); }
  void CallRewardedReklamAl() { RewardedReklamAl(); }
  void CallRewardedReklamGoster() { RewardedReklamGoster(nullptr); }

  static platform::Ref<ReklamScript> instance;

  std::shared_ptr<platform::Banner> bannerReklam;
  std::shared_ptr<platform::Interstitial> interstitialReklam;
  std::shared_ptr<platform::RewardedVideo> rewardedVideoReklam;
  double interstitialIstekTimeoutZamani = 0;
  double rewardedVideoIstekTimeoutZamani = 0;
  double bannerOtomatikYeniIstekZamani = std::numeric_limits<double>::infinity();
  double interstitialOtomatikYeniIstekZamani = std::numeric_limits<double>::infinity();
  double rewardedVideoOtomatikYeniIstekZamani = std::numeric_limits<double>::infinity();
  platform::RoutineHandle interstitialGosterRoutine;
  platform::RoutineHandle rewardedVideoGosterRoutine;
  RewardedVideoOdul odulDelegate;
};

}  // namespace rollway
