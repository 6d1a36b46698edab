#pragma once
// Draws the developer console (engine/ui/ConsoleOverlay.h) across the top of the screen: the newest lines
// above the input line, errors in red, echoed commands in blue, printed lines in white. Nothing is drawn
// while it is closed.
namespace Engine {

class ConsoleOverlay;
class Font;
class OverlayBatch;

// width, height: the screen in pixels.
void DrawConsoleOverlay(OverlayBatch& batch, Font* font, const ConsoleOverlay& console, float width, float height);

}  // namespace Engine
