/*
 * Holds the bindings as two maps, from key or button code to action, and converts them to and from
 * the profile's text. Parse and Text each handle both maps through one template, with SDL's name
 * functions passed in as the only difference. Since the maps are keyed by code, an action can have
 * several codes, but a code has just one action. The Bind functions narrow this to one code per
 * action.
 */
#include "frontend/KeyBindings.h"

#include <vector>

namespace sl::frontend {

namespace {

// The pieces are views into s, so the text behind it must outlive them. Empty input gives no
// pieces, and a trailing separator adds no empty one: "a;" gives just "a", while ";a" gives "" and
// "a".
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    while (!s.empty()) {
        const auto at = s.find(sep);
        out.push_back(s.substr(0, at));
        // Without this break, at + 1 would wrap round to 0, nothing would be removed and the loop
        // would never end.
        if (at == std::string_view::npos) break;
        s.remove_prefix(at + 1);
    }
    return out;
}

// "Action=A,B;Action=C" into the map, each name through `lookup`; false on anything unknown.
template <class Code, class Lookup>
bool ParsePart(std::string_view part, std::map<Code, InputAction>& out, Lookup lookup) {
    for (std::string_view entry : Split(part, ';')) {
        if (entry.empty()) continue;
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos) return false;
        const auto action = ActionFromName(entry.substr(0, eq));
        if (!action) return false;
        // An entry such as "Horn=" yields no names here, so it is accepted and leaves the action
        // unbound.
        for (std::string_view name : Split(entry.substr(eq + 1), ',')) {
            const std::optional<Code> code = lookup(std::string(name));
            if (!code) return false;
            // A code named twice keeps its last action: "Nitro=H;Horn=H" leaves H on Horn. Entries
            // stored before a failure stay in out, so the caller has to drop the map on false.
            out[*code] = *action;
        }
    }
    return true;
}

template <class Code, class NameOf>
std::string FormatPart(const std::map<Code, InputAction>& in, NameOf nameOf) {
    // By action, in the actions' order, so the text reads the same every time.
    std::map<int, std::string> byAction;
    // The map runs in code order, so an action's names come out by code, not in the order they
    // were bound.
    for (const auto& [code, action] : in) {
        std::string& names = byAction[static_cast<int>(action)];
        if (!names.empty()) names += ',';
        names += nameOf(code);
    }
    std::string out;
    for (const auto& [action, names] : byAction) {
        if (!out.empty()) out += ';';
        out += std::string(ActionName(static_cast<InputAction>(action))) + "=" + names;
    }
    return out;
}

template <class Code>
void Bind(std::map<Code, InputAction>& map, InputAction action, Code code) {
    // Clears the action's old codes first; erase returns the next valid iterator, as the erased
    // one can't be advanced.
    for (auto it = map.begin(); it != map.end();) it = it->second == action ? map.erase(it) : std::next(it);
    // Overwrites whatever the code did before. From the defaults, binding Nitro to H frees N and
    // left Shift and leaves Horn without a key.
    map[code] = action;
}

}  // namespace

KeyBindings KeyBindings::Defaults() {
    KeyBindings b;
    const std::pair<SDL_Scancode, InputAction> keys[] = {
        {SDL_SCANCODE_W, InputAction::Throttle},       {SDL_SCANCODE_UP, InputAction::Throttle},
        {SDL_SCANCODE_S, InputAction::Brake},          {SDL_SCANCODE_DOWN, InputAction::Brake},
        {SDL_SCANCODE_A, InputAction::SteerLeft},      {SDL_SCANCODE_LEFT, InputAction::SteerLeft},
        {SDL_SCANCODE_D, InputAction::SteerRight},     {SDL_SCANCODE_RIGHT, InputAction::SteerRight},
        {SDL_SCANCODE_SPACE, InputAction::Handbrake},  {SDL_SCANCODE_LSHIFT, InputAction::Nitro},
        {SDL_SCANCODE_N, InputAction::Nitro},          {SDL_SCANCODE_RSHIFT, InputAction::ShiftGear},
        {SDL_SCANCODE_ESCAPE, InputAction::Pause},
        {SDL_SCANCODE_C, InputAction::CameraChange},   {SDL_SCANCODE_B, InputAction::LookBack},
        {SDL_SCANCODE_H, InputAction::Horn},           {SDL_SCANCODE_E, InputAction::Emp},
        {SDL_SCANCODE_R, InputAction::ResetCar},       {SDL_SCANCODE_PAGEUP, InputAction::Ascend},
        {SDL_SCANCODE_PAGEDOWN, InputAction::Descend},
    };
    for (const auto& [k, a] : keys) b.keys[k] = a;
    const std::pair<SDL_GameControllerButton, InputAction> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, InputAction::Nitro},        {SDL_CONTROLLER_BUTTON_X, InputAction::Handbrake},
        {SDL_CONTROLLER_BUTTON_Y, InputAction::CameraChange}, {SDL_CONTROLLER_BUTTON_B, InputAction::LookBack},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, InputAction::Emp},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, InputAction::Horn},
        {SDL_CONTROLLER_BUTTON_START, InputAction::Pause},    {SDL_CONTROLLER_BUTTON_BACK, InputAction::ResetCar},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, InputAction::Ascend}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputAction::Descend},
    };
    for (const auto& [btn, a] : buttons) b.buttons[btn] = a;
    return b;
}

std::optional<KeyBindings> KeyBindings::Parse(std::string_view text) {
    KeyBindings b;
    const auto parts = Split(text, '|');
    // Empty text has no parts and is rejected. A single part sets the keys and leaves the buttons
    // unbound, since b starts empty and not from the defaults.
    if (parts.empty() || parts.size() > 2) return std::nullopt;
    const auto key = [](const std::string& name) -> std::optional<SDL_Scancode> {
        const SDL_Scancode c = SDL_GetScancodeFromName(name.c_str());
        return c == SDL_SCANCODE_UNKNOWN ? std::nullopt : std::optional(c);
    };
    const auto button = [](const std::string& name) -> std::optional<SDL_GameControllerButton> {
        const SDL_GameControllerButton c = SDL_GameControllerGetButtonFromString(name.c_str());
        return c == SDL_CONTROLLER_BUTTON_INVALID ? std::nullopt : std::optional(c);
    };
    if (!ParsePart(parts[0], b.keys, key)) return std::nullopt;
    if (parts.size() == 2 && !ParsePart(parts[1], b.buttons, button)) return std::nullopt;
    return b;
}

std::string KeyBindings::Text() const {
    return FormatPart(keys, [](SDL_Scancode c) { return std::string(SDL_GetScancodeName(c)); }) + "|" +
           FormatPart(buttons, [](SDL_GameControllerButton c) {
               const char* n = SDL_GameControllerGetStringForButton(c);
               // SDL returns null for a button it has no name for, and a std::string must not be
               // built from null.
               return std::string(n ? n : "");
           });
}

void KeyBindings::BindKey(InputAction action, SDL_Scancode key) { Bind(keys, action, key); }

void KeyBindings::BindButton(InputAction action, SDL_GameControllerButton button) { Bind(buttons, action, button); }

std::optional<InputAction> KeyBindings::ForKey(SDL_Scancode key) const {
    const auto it = keys.find(key);
    return it == keys.end() ? std::nullopt : std::optional(it->second);
}

std::optional<InputAction> KeyBindings::ForButton(SDL_GameControllerButton button) const {
    const auto it = buttons.find(button);
    return it == buttons.end() ? std::nullopt : std::optional(it->second);
}

}  // namespace sl::frontend
