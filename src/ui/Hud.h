#pragma once

namespace platform {
class GameObject;
}

namespace rollway {

class GameUiBuilder;
class MenuManager;

/// The heads-up display of a run (`HUD`): the pause button, the distance, the level, the best
/// distance, the diamonds, the 3-2-1 countdown after a continue and the power-up buttons. The menu
/// manager refreshes its labels and shows it while a run is played. It lets presses through to
/// nothing and leaves the arrow keys to the steering.
void BuildHud(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu);

}  // namespace rollway
