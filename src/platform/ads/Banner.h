#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "platform/ads/AdEvent.h"
#include "platform/ads/LoadRequest.h"
#include "platform/ui/Rect.h"

namespace platform {

/// Where a banner sits on the screen.
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// How large a banner is. `FullWidth` spans the width of the screen at the height that suits it.
enum class BannerSize { FullWidth };

/// Where a banner of this size and position sits on a screen of this size, in pixels: a full-width
/// banner spans the screen's width and is a tenth of its shorter side tall (at least 50 pixels, as
/// a phone's smallest banner), at the top, the bottom or the middle.
Rect BannerRect(BannerPosition position, BannerSize size, glm::ivec2 screen);

/// The name of a position ("Top", "BottomLeft"), and back; nothing for an unknown name.
const char* BannerPositionName(BannerPosition position);
bool ParseBannerPosition(std::string_view name, BannerPosition& position);

/// A banner view of the ad network: it loads one ad and is shown or hidden on request. It is drawn
/// only while it is both shown and loaded, so a banner shown before its ad arrives appears when it
/// does. Made by `AdNetwork::CreateBanner`; once destroyed it does nothing and raises no event.
class Banner {
 public:
  virtual ~Banner() = default;

  virtual void Load(const LoadRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

  /// The load failed; the argument is the network's message.
  AdEvent<std::string> failedToLoad;
};

}  // namespace platform
