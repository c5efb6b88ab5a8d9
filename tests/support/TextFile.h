#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rollway::testing {

/// The whole of a (small) file as text; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Replaces the file's contents with `text`.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace rollway::testing
