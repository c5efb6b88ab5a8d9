#include "platform/ads/Banner.h"

#include <array>
#include <utility>

namespace platform {
namespace {
constexpr std::array<std::pair<BannerPosition, const char*>, 7> kPositionNames{{
    {BannerPosition::Top, "Top"},
    {BannerPosition::Bottom, "Bottom"},
    {BannerPosition::TopLeft, "TopLeft"},
    {BannerPosition::TopRight, "TopRight"},
    {BannerPosition::BottomLeft, "BottomLeft"},
    {BannerPosition::BottomRight, "BottomRight"},
    {BannerPosition::Center, "Center"},
}};
}  // namespace

const char* BannerPositionName(BannerPosition position) {
  for (const auto& [value, name] : kPositionNames) {
    if (value == position) return name;
  }
  return "Top";
}

bool ParseBannerPosition(std::string_view name, BannerPosition& position) {
  for (const auto& [value, text] : kPositionNames) {
    if (name == text) {
      position = value;
      return true;
    }
  }
  return false;
}

}  // namespace platform
