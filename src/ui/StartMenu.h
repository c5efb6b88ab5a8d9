#pragma once

namespace platform {
class GameObject;
}

namespace rollway {

class GameUiBuilder;
class MenuManager;

/// The start menu (`StartMenu`): the title, the best distance, the diamonds, PLAY, the shop, the
/// settings, RATE, EXIT and the free-diamonds offer. Its buttons call the menu manager, which shows
/// it at the scene's start and hides it when a run begins.
void BuildStartMenu(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu);

}  // namespace rollway
