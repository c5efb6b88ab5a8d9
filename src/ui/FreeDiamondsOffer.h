#pragma once

namespace platform {
class GameObject;
}

namespace rollway {

class GameUiBuilder;
class MenuManager;

/// The offer of free diamonds for a video (`AskWatchRewardedVideo`), shown over any panel by the
/// menu manager when a purchase is short and a video is ready; NO THANKS (and Escape) closes it.
void BuildFreeDiamondsOffer(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu);

}  // namespace rollway
