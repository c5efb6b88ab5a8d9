#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Component.h"

namespace rollway {

/// Applies the display settings once when its scene starts (resolution, frame rate, no screen
/// sleep), then lives for the rest of the program and draws a small frame-time readout and the
/// size of the frame drawn in the top-left corner, below a banner there.
class FPSDisplay : public platform::Component {
 public:
  bool showInfor = true;
  /// Screen resolution to ask for, in pixels.
  glm::vec2 resolution{1280, 720};
  int setFPS = 60;

  /// "16.7 ms (60 fps)" for a smoothed frame time in seconds.
  static std::string ReadoutText(float deltaTime);
  /// The readout's font size and line height for a screen whose shorter side is this many pixels.
  static int FontSizeFor(int shorterSide) { return shorterSide * 2 / 100; }
  float SmoothedFrameTime() const { return deltaTime; }

  static void Describe(platform::ClassBuilder<FPSDisplay>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnOverlay(platform::Overlay& overlay) override;

 private:
  float deltaTime = 0;
};

}  // namespace rollway
