/*
 * Keeps the raw touch flag and its short timer in step on press and release.
 */
#include "game/core/EasyButton.h"

namespace App::Util {

void EasyButton::OnPointerDown() {
    pressed = true;
    pressedTimer.Run(maxPressedDuration);
}

void EasyButton::OnPointerUp() {
    pressed = false;
    pressedTimer.Stop();
}

}  // namespace App::Util
