#include "platform/render/Image.h"

#include <fmt/format.h>

#include <cassert>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO  // written through our own file handling, so errors can be reported
#include <stb/stb_image_write.h>

#include <cstdio>

namespace platform {

glm::u8vec4 Image::Pixel(int x, int y) const {
  assert(x >= 0 && x < width && y >= 0 && y < height);
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool Image::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (Empty() || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "there is no picture to write";
    return false;
  }
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
    error = "the picture could not be encoded as PNG";
    return false;
  }

  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  std::filesystem::path partial = file;
  partial += ".partial";
  std::FILE* out = std::fopen(partial.c_str(), "wb");
  if (out == nullptr) {
    error = fmt::format("cannot write {}: {}", file.string(), std::generic_category().message(errno));
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
  const bool closed = std::fclose(out) == 0;
  std::error_code renameError;
  if (written && closed) std::filesystem::rename(partial, file, renameError);
  if (!written || !closed || renameError) {
    error = fmt::format("cannot write {}: {}", file.string(),
                        renameError ? renameError.message() : std::generic_category().message(errno));
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;
  }
  return true;
}

}  // namespace platform
