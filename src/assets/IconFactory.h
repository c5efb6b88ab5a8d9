#pragma once

#include "platform/render/Image.h"

namespace rollway {

/// The program's icon, drawn in code like the other assets: a red ball rolling down a pale path
/// into a sky-blue rounded square, with clear corners. The window shows it, and the build writes it
/// as PNG files for the desktop's menus.
class IconFactory {
 public:
  IconFactory() = delete;
  /// The icon, `size` × `size` pixels (at least 16), smoothed at every edge.
  static platform::Image Icon(int size);
};

}  // namespace rollway
