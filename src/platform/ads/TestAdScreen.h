#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

/// Draws the simulated full-screen ad over everything while one is showing: a plate marked as a
/// test ad, a countdown for a rewarded video, and a button that ends it as a viewer would (closes
/// an interstitial, skips a video before its end). A tap or click on the button, or Escape, presses
/// it. Left alone, the ad ends by itself when its time on screen is up. It lives on an object kept
/// across scene loads.
class TestAdScreen : public Component {
 public:
  /// Where the button sits on a screen of this size, in pixels.
  static Rect ButtonRect(glm::ivec2 screen);
  /// The button's caption and the line under the title, for the ad showing now.
  static const char* ButtonCaption(bool rewarded) { return rewarded ? "Skip" : "Close"; }

 protected:
  void OnFrame() override { HandleButton(); }
  /// The ad holds the game while it is up: its button is pressed in the held frames.
  void OnHeldFrame() override { HandleButton(); }
  void OnOverlay(Overlay& overlay) override;

 private:
  void HandleButton();

  glm::ivec2 screen_{1280, 720};
};

}  // namespace platform
