#pragma once

namespace platform {
class GameObject;
}

namespace rollway {

class GameUiBuilder;
class MenuManager;

/// The game-over panel (`GameOverUI`): the run's distance, the best distance, the diamonds,
/// RESTART, the shop and the way back to the menu, on a card over the dimmed world. The menu
/// manager shows it at a run's last game over and writes the distance.
void BuildGameOverPanel(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu);

}  // namespace rollway
