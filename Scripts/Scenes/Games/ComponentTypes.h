#pragma once
// Registers the game screen's component types under their full names ("Scenes.Games.GameScene",
// "Scenes.Games.GameView", "Scenes.Games.Components.BoardView", ...PreviewView, ...GameUiView).

namespace Scenes::Games {

void RegisterComponentTypes();

}  // namespace Scenes::Games
