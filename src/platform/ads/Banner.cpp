/*
 * Converts banner positions to names and back through one table, so the two directions cannot
 * disagree.
 */
#include "platform/ads/Banner.h"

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

const char* BannerPositionName(BannerPosition position) { return kPositionNames.Name(position); }

bool ParseBannerPosition(std::string_view name, BannerPosition& position) {
  const auto found = kPositionNames.Find(name);
  // An unknown name leaves the caller's value as it was, so a default set before the call
  // survives.
  if (found) position = *found;
  return found.has_value();
}

}  // namespace platform
