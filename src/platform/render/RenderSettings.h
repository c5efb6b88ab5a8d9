#pragma once

#include <optional>

#include "platform/core/EngineSystem.h"
#include "platform/render/Antialiasing.h"

namespace platform {

/// The player's drawing settings, an engine system so that the game (a settings panel, the values
/// it keeps in the store) and the console change them whether or not anything is drawn: reach it
/// with `engine.GetSystem<RenderSettings>()`. A renderer reads them at every frame, so a change
/// shows from the next frame on.
///
/// Anti-aliasing left unchosen follows the driver: off on a software rasteriser (Mesa's llvmpipe,
/// where 4× multisampling almost doubles the cost of a frame), 4× on a graphics chip.
///
/// Shadows (the sun's shadow map, where a `Light` casts them) are on unless switched off: then the
/// world is lit as if nothing stood in the sun's way, and a game shows its cheaper stand-ins.
class RenderSettings : public EngineSystem {
 public:
  /// The player's choice; none follows the driver.
  void SetAntialiasing(std::optional<Antialiasing> choice) { antialiasing_ = choice; }
  std::optional<Antialiasing> ChosenAntialiasing() const { return antialiasing_; }
  /// What is drawn with: the choice, or the default for a driver that is (or is not) a software
  /// rasteriser.
  Antialiasing AntialiasingFor(bool softwareRasteriser) const {
    return antialiasing_.value_or(DefaultAntialiasing(softwareRasteriser));
  }
  static Antialiasing DefaultAntialiasing(bool softwareRasteriser) {
    return softwareRasteriser ? Antialiasing::Off : Antialiasing::X4;
  }

  void SetShadows(bool on) { shadows_ = on; }
  bool Shadows() const { return shadows_; }

 private:
  std::optional<Antialiasing> antialiasing_;
  bool shadows_ = true;
};

}  // namespace platform
