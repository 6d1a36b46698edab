/*
 * Drains SDL's event queue, turning each event we have a use for into a WindowEvent and passing
 * over the rest. Poll does the work and relies on two maps in Impl: open controllers by SDL
 * instance id, and small finger ids by SDL finger id. The events themselves keep these maps up to
 * date, so the queue has to be polled regularly. Mouse and touch positions are scaled to the
 * renderer's current size and flipped so that y points up.
 */
#include "engine/render/EventPump.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

namespace Engine {

namespace {

Key KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL numbers 0 after 9, outside the 1..9 run above, so it needs its own case.
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        // Both Enter keys give the same Key, so callers cannot tell them apart.
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_GRAVE: return Key::Grave;
        // Poll drops keys that end up here, so a new key has to be added to this mapping before it
        // is reported.
        default: return Key::Unknown;
    }
}

// Returns false and leaves out untouched for a button we do not map; Poll then skips the event.
bool PadButtonFrom(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_GUIDE: out = GamepadButton::Guide; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

}  // namespace

struct EventPump::Impl {
    Renderer* renderer = nullptr;
    bool padsReady = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> our small id (1, 2, ...; 0 is the mouse)

    // SDL reports the mouse in window units from the top left, and on a high-density display the
    // drawable has more pixels than that. With an 800x600 window and a 1600x1200 drawable, (100,
    // 50) becomes (200, 1200 - 100) = (200, 1100). A window size of zero is treated as 1 to keep
    // the division finite.
    Vec2 ToPixels(int x, int y) const {
        SDL_Window* w = SDL_GetWindowFromID(renderer->WindowId());
        int ww = 1, wh = 1;
        if (w) SDL_GetWindowSize(w, &ww, &wh);
        float sx = static_cast<float>(renderer->Width()) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(renderer->Height()) / static_cast<float>(std::max(wh, 1));
        return {static_cast<float>(x) * sx, static_cast<float>(renderer->Height()) - static_cast<float>(y) * sy};
    }
    // Only a finger going down passes create. Movement or release of a finger that is not in the
    // map gives -1, which Poll skips.
    int FingerId(SDL_FingerID id, bool create) {
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int next = 1;
        for (;;) {
            bool used = false;
            // Finds the smallest id not in use: with 1 and 3 held, the next finger gets 2. Ids
            // therefore stay small and are reused after release.
            for (auto& [k, v] : fingers) used |= v == next;
            if (!used) break;
            ++next;
        }
        fingers[id] = next;
        return next;
    }
};

EventPump::EventPump(Renderer& renderer) : impl(std::make_unique<Impl>()) {
    impl->renderer = &renderer;
    // A failure here is only logged, since keyboard, mouse and touch work without controllers.
    // padsReady records the outcome so that the destructor quits the subsystem only if it was
    // started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) impl->padsReady = true;
    else Log::Warning("Game controllers are not available: {}", SDL_GetError());
    // Touch and mouse are kept apart: a touch is not also reported as a mouse click, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL may start with text input already on, so it is switched off explicitly.
    SDL_StopTextInput();
}

EventPump::~EventPump() {
    // Controllers are closed while their subsystem is still running, hence before the quit below.
    for (auto& [id, pad] : impl->pads) SDL_GameControllerClose(pad);
    if (impl->padsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int EventPump::PadCount() const { return static_cast<int>(impl->pads.size()); }

// SDL sends SDL_TEXTINPUT only while this is on. On devices with an on-screen keyboard it may also
// show or hide that.
void EventPump::SetTextInput(bool on) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// Inside the switch, continue moves on to the next SDL event, so one call may consume several
// before it returns. Rely on out only when the result is true, as skipped events overwrite it too.
bool EventPump::Poll(WindowEvent& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Reset for each event, so nothing is left over from a skipped event or from the caller's
        // previous one.
        out = WindowEvent{};
        using T = WindowEvent::Type;
        switch (e.type) {
            case SDL_QUIT: out.type = T::Quit; return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = T::FocusGained; return true;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.type = T::FocusLost; return true;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.type = T::Resized;
                        // Asks the renderer because the event itself carries the size in window
                        // units, not in drawable pixels.
                        out.width = impl->renderer->Width();
                        out.height = impl->renderer->Height();
                        return true;
                    // When the last window closes SDL normally sends SDL_QUIT as well, so callers
                    // should be ready for a second Quit.
                    case SDL_WINDOWEVENT_CLOSE: out.type = T::Quit; return true;
                    default: continue;
                }
            case SDL_TEXTINPUT:
                out.type = T::TextInput;
                // Copied into the string, since the text lives in the local SDL event. One event
                // can carry several bytes for a single character.
                out.text = e.text.text;
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                out.key = KeyFromScancode(e.key.keysym.scancode);
                // Set on the key-downs SDL generates while a key is held, so callers can tell them
                // from the first press.
                out.repeat = e.key.repeat != 0;
                if (out.key == Key::Unknown) continue;
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that SDL makes from touches are dropped here as well as by the
                // hint, so a touch is not reported twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                if (e.button.button == SDL_BUTTON_LEFT) out.mouseButton = MouseButton::Left;
                else if (e.button.button == SDL_BUTTON_RIGHT) out.mouseButton = MouseButton::Right;
                else if (e.button.button == SDL_BUTTON_MIDDLE) out.mouseButton = MouseButton::Middle;
                else continue;
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
                out.position = impl->ToPixels(e.button.x, e.button.y);
                return true;
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                out.type = T::MouseMove;
                out.position = impl->ToPixels(e.motion.x, e.motion.y);
                // The earlier position goes through the same conversion, which gives the delta the
                // right scale and y direction. At a scale of 2, moving 3 right and 4 down gives
                // (6, -8).
                Vec2 before = impl->ToPixels(e.motion.x - e.motion.xrel, e.motion.y - e.motion.yrel);
                out.delta = out.position - before;
                return true;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) continue;
                out.type = T::MouseWheel;
                // Not flipped, unlike positions: SDL's wheel y is already positive away from the
                // user.
                out.delta = Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // A new id is handed out only on touch down; motion and release look up the one
                // given then.
                int id = impl->FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) continue;
                out.type = e.type == SDL_FINGERDOWN     ? T::TouchDown
                           : e.type == SDL_FINGERMOTION ? T::TouchMove
                                                        : T::TouchUp;
                out.finger = id;
                float w = static_cast<float>(impl->renderer->Width()), h = static_cast<float>(impl->renderer->Height());
                // SDL gives touches as fractions of the window with y from the top, so the
                // drawable size is enough to convert them. A y of 0.25 on a drawable 1000 high
                // becomes 750.
                out.position =
                    Vec2(std::clamp(e.tfinger.x, 0.0f, 1.0f) * w, (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * h);
                out.delta = Vec2(e.tfinger.dx * w, -e.tfinger.dy * h);
                // Released only after the id has been stored in out, so the TouchUp still names
                // the finger and the id is free for the next touch.
                if (e.type == SDL_FINGERUP) impl->fingers.erase(e.tfinger.fingerId);
                return true;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                // In this event which is a device index, good only for opening. The later
                // controller events carry the instance id, so that is looked up below and used as
                // the map key.
                SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
                if (!pad) {
                    Log::Warning("Cannot open game controller {}: {}", e.cdevice.which, SDL_GetError());
                    continue;
                }
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // A controller may be announced more than once. SDL counts opens, so this close
                // gives back only the extra one and the stored pointer stays valid.
                if (impl->pads.count(id)) {
                    SDL_GameControllerClose(pad);
                    continue;
                }
                impl->pads[id] = pad;
                Log::Info("Game controller connected: {}",
                          SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
                out.type = T::PadAdded;
                out.pad = id;
                return true;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = impl->pads.find(e.cdevice.which);
                // Removal of a controller we do not hold open, such as one that failed to open, is
                // not passed on.
                if (it == impl->pads.end()) continue;
                SDL_GameControllerClose(it->second);
                impl->pads.erase(it);
                out.type = T::PadRemoved;
                out.pad = e.cdevice.which;
                return true;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (!PadButtonFrom(e.cbutton.button, out.padButton)) continue;
                out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? T::PadButtonDown : T::PadButtonUp;
                out.pad = e.cbutton.which;
                return true;
            case SDL_CONTROLLERAXISMOTION: {
                // The raw range is -32768..32767, so full negative comes out slightly below -1 and
                // the clamp brings it back.
                float v = static_cast<float>(e.caxis.value) / 32767.0f;
                v = std::clamp(v, -1.0f, 1.0f);
                out.type = T::PadAxis;
                out.pad = e.caxis.which;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: out.padAxis = GamepadAxis::LeftX; break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        out.padAxis = GamepadAxis::LeftY;
                        // Flipped so that pushing the stick forward is positive.
                        v = -v;
                        break;  // SDL: +y is pulled back
                    case SDL_CONTROLLER_AXIS_RIGHTX: out.padAxis = GamepadAxis::RightX; break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        out.padAxis = GamepadAxis::RightY;
                        v = -v;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        out.padAxis = GamepadAxis::LeftTrigger;
                        // Triggers run from 0 to 1, so anything below zero is cut off.
                        v = std::max(v, 0.0f);
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        out.padAxis = GamepadAxis::RightTrigger;
                        v = std::max(v, 0.0f);
                        break;
                    default: continue;
                }
                // Stored after the switch, so the stick flips and trigger limits are included.
                out.value = v;
                return true;
            }
            default: continue;
        }
    }
    // Reached only once SDL's queue is empty.
    return false;
}

}  // namespace Engine
