#pragma once

namespace platform {
class Engine;
}

namespace rollway {

/// The Playing scene's interface: the canvas with the start menu, the HUD with its power-up
/// buttons, the continue prompt, the game-over panel, the shop with its 3D carousel of ball skins,
/// the free-diamonds offer, the pause and settings panels and the reset confirmation. Built after
/// the ad managers, which the menu asks for a banner at its creation. The objects' paths are listed
/// in docs/console.md.
void BuildPlayingUi(platform::Engine& engine);

}  // namespace rollway
