/*
 * Works out where a banner lies on the screen and translates banner positions to and from their
 * names. Names go through one table in both directions, so a position missing from it can be
 * neither written nor parsed.
 */
#include "platform/ads/Banner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnumNames.h"

namespace platform {
namespace {
constexpr EnumNames<BannerPosition, 7> kPositionNames{{
    {BannerPosition::Top, "Top"},
    {BannerPosition::Bottom, "Bottom"},
    {BannerPosition::TopLeft, "TopLeft"},
    {BannerPosition::TopRight, "TopRight"},
    {BannerPosition::BottomLeft, "BottomLeft"},
    {BannerPosition::BottomRight, "BottomRight"},
    {BannerPosition::Center, "Center"},
}};
}  // namespace

Rect BannerRect(BannerPosition position, BannerSize, glm::ivec2 screen) {
  const auto width = static_cast<float>(std::max(screen.x, 0));
  const auto height = static_cast<float>(std::max(screen.y, 0));
  // A 1080 by 1920 screen gives 108 pixels; 320 by 480 gives 32, raised to 50. The outer minimum
  // keeps the banner inside a screen lower than that.
  const float tall = std::min(height, std::max(50.0f, std::round(std::min(width, height) * 0.1f)));
  switch (position) {
    case BannerPosition::Top:
    case BannerPosition::TopLeft:
    case BannerPosition::TopRight:
      return {0, 0, width, tall};
    case BannerPosition::Bottom:
    case BannerPosition::BottomLeft:
    case BannerPosition::BottomRight:
      return {0, height - tall, width, tall};
    case BannerPosition::Center:
      break;
  }
  // Center lands here: height 1920 and a banner of 108 put its top at 906.
  return {0, std::round((height - tall) / 2), width, tall};
}

const char* BannerPositionName(BannerPosition position) { return kPositionNames.Name(position); }

bool ParseBannerPosition(std::string_view name, BannerPosition& position) {
  const auto found = kPositionNames.Find(name);
  if (found) position = *found;
  return found.has_value();
}

}  // namespace platform
