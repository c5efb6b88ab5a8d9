#pragma once

#include "platform/render/Material.h"

namespace rollway {

/// The shared materials of the world's path and scenery, made once per process. A wave's palette
/// (`PaletteShift`) tints them, so every piece drawn with one changes with it; the warning colours of
/// obstacles and falling zones are not among them and stay as they are.
class WorldMaterials {
 public:
  WorldMaterials() = delete;
  /// The floors of the start piece, the gates and the easy pieces: a checker.
  static const platform::MaterialRef& EasyFloor();
  /// The floors of the medium pieces: the same checker in their own colour.
  static const platform::MaterialRef& MediumFloor();
  /// The floors of the hard pieces: stripes across the way.
  static const platform::MaterialRef& HardFloor();
  /// Gate arches, plinths and hubs.
  static const platform::MaterialRef& Stone();
  /// The background towers: a facade of storeys and windows.
  static const platform::MaterialRef& Tower();
  /// The far islands over the clouds.
  static const platform::MaterialRef& Island();
};

}  // namespace rollway
