#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace platform {

/// A picture read back from the renderer: RGBA8 pixels, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  /// The pixel in column `x`, row `y` from the top; both must be inside the picture.
  glm::u8vec4 Pixel(int x, int y) const;
  /// Writes the picture as a PNG file. False, with `error` saying why, when the picture is empty or
  /// the file cannot be written; an existing file is replaced only by a complete picture. `file`
  /// must be a regular file, a link to one (the file it names is written, the link stays) or a
  /// missing file in an existing folder: a folder, a FIFO, a device or a link to one is refused
  /// and left as it is.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;
  /// Whether `SavePng` could write `file` now; false, with `error` saying why, when it would refuse.
  static bool CheckTarget(const std::filesystem::path& file, std::string& error);
};

}  // namespace platform
