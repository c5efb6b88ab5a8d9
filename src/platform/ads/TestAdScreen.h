#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ScreenInsets.h"

namespace platform {

class SimulatedAds;

/// Draws the simulated ads: each banner on the screen as a plate marked as a test ad where it is
/// placed (`BannerRect`), and over everything the full-screen ad while one is showing: a plate that
/// says what it is (an interstitial, a video, a rewarded video with the countdown to its reward),
/// and a button that ends it as a viewer would (closes an interstitial, skips a video before its
/// end). A tap or click on the button, or Escape, presses it. Left alone, the ad ends by itself
/// when its time on screen is up. It lives on an object kept across scene loads.
///
/// The banners' strips are the UI's insets (`UiSystem::SetInsetsFrom`), so the controls that keep
/// clear of them are laid out off the banners.
class TestAdScreen : public Component {
 public:
  /// Where the button sits on a screen of this size, in pixels.
  static Rect ButtonRect(glm::ivec2 screen);
  /// The strips the banners on the screen now cover, on a screen of this size.
  static ScreenInsets BannerInsets(SimulatedAds& ads, glm::ivec2 screen);
  /// The button's caption and the line under the title, for the ad showing now.
  static const char* ButtonCaption(bool rewarded) { return rewarded ? "Skip" : "Close"; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override { HandleButton(); }
  /// The ad holds the game while it is up: its button is pressed in the held frames.
  void OnHeldFrame() override { HandleButton(); }
  void OnOverlay(Overlay& overlay) override;

 private:
  void HandleButton();

  glm::ivec2 screen_{1280, 720};
};

}  // namespace platform
