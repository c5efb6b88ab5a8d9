// Writes the program's icon as PNG files for the desktop, at build time:
//   rollway-icons FOLDER SIZE...   ->   FOLDER/SIZExSIZE/apps/rollway.png for each SIZE
// (the layout of the freedesktop icon theme, so the install copies the folder as it is).
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/IconFactory.h"
#include "platform/core/NumberText.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: rollway-icons FOLDER SIZE...\n", stderr);
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const auto read = platform::ParseNumber<std::int32_t>(argv[i]);
    const int size = read.value;
    if (!read || size < 16 || size > 1024) {
      std::fprintf(stderr, "rollway-icons: %s is not an icon size from 16 to 1024\n", argv[i]);
      return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    std::string error;
    if (!rollway::IconFactory::Icon(size).SavePng(folder / "rollway.png", error)) {
      std::fprintf(stderr, "rollway-icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
