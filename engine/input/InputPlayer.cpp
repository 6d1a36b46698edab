/*
 * Feeds the kit from a script sorted by frame, using two counters that only move forward: next is
 * the first line not yet played, frame is the frame about to be played. Each ApplyFrame applies
 * the lines stamped with that frame and then advances it, so a quiet frame still uses up one call.
 * Playing a script again takes a new player.
 */
#include "engine/input/InputPlayer.h"

#include "engine/input/TouchControls.h"

#include "engine/core/Log.h"

namespace Engine {

InputPlayer::InputPlayer(TouchControls& k, InputScript s) : kit(&k), script(std::move(s)) {}

bool InputPlayer::ApplyFrame() {
    if (Finished()) return false;
    // Stops at the first line of a later frame. With lines at frames 0, 0 and 3 the first call
    // applies two, the next two calls apply none and the fourth applies the last. A line out of
    // order would hold the cursor for good.
    for (; next < script.lines.size() && script.lines[next].frame == frame; ++next) {
        const InputScriptLine& l = script.lines[next];
        switch (l.kind) {
            case InputScriptLine::Kind::Button: kit->SetButton(l.name, l.value != 0.0f, InputSource::Script); break;
            case InputScriptLine::Kind::Axis: kit->SetAxis(l.name, l.value, InputSource::Script); break;
            case InputScriptLine::Kind::Key:
                if (auto k = KeyFromName(l.name)) kit->SetKey(*k, l.value != 0.0f, InputSource::Script);
                break;
            case InputScriptLine::Kind::Touch:
                switch (l.phase) {
                    case TouchPhase::Began: kit->TouchBegan(l.id, l.position, InputSource::Script); break;
                    case TouchPhase::Moved: kit->TouchMoved(l.id, l.position, InputSource::Script); break;
                    case TouchPhase::Ended: kit->TouchEnded(l.id, l.position, false, InputSource::Script); break;
                    case TouchPhase::Canceled: kit->TouchEnded(l.id, l.position, true, InputSource::Script); break;
                    case TouchPhase::Stationary: break;
                }
                break;
            case InputScriptLine::Kind::Screen: kit->SetScreen(l.id, l.id2, l.value); break;
            case InputScriptLine::Kind::Device:
                if (auto d = InputSourceFromName(l.name)) kit->SetLastDevice(*d);
                break;
            case InputScriptLine::Kind::Command:
                if (commandSink) commandSink(l, script);
                else Log::Warning("{}:{}: no console to run \"{}\"; skipped", script.source, l.sourceLine, l.name);
                break;
        }
    }
    ++frame;
    return true;
}

}  // namespace Engine
