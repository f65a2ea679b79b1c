/*
 * Lists the keys bound to each action and starts a rebind. No key is caught here: Rebind leaves a
 * request on the shared Input, and Update redraws the rows each frame from that request and the
 * stored text. A new binding or a reset therefore shows up without any notice to the panel.
 */
#include "menus/KeyBindingsPanel.h"

#include <cctype>
#include <string>
#include <string_view>

#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

// "Throttle=W,Up;Brake=S|Nitro=a" -> "W, Up" for Throttle, with " / " before pad buttons.
std::string Bound(std::string_view text, std::string_view action) {
    // The "=" is part of the match, so "Brake" does not pick up an entry for a longer name that
    // begins the same way.
    const std::string key = std::string(action) + "=";
    std::string out;
    bool pad = false;
    size_t at = 0;
    // The bound is inclusive so that empty text still makes one pass; `at` then becomes end + 1,
    // past the size, and the loop ends with "-" as the result.
    while (at <= text.size()) {
        const size_t end = std::min(text.find_first_of(";|", at), text.size());
        const std::string_view entry = text.substr(at, end - at);
        if (entry.starts_with(key)) {
            // Pad buttons as "Pad A": the stored names are the controller library's, lower case.
            bool start = true;
            // An action can have an entry in both halves: "Throttle=W,Up|Throttle=a" gives "W, Up
            // / Pad A" for Throttle.
            if (!out.empty()) out += pad ? " / " : ", ";
            for (char ch : entry.substr(key.size())) {
                if (ch == ',') {
                    out += ", ";
                    start = true;
                    continue;
                }
                if (start && pad) out += "Pad ";
                // Just the first letter of a pad name is raised. The cast to unsigned char is
                // needed because toupper is undefined for negative values.
                out += start && pad ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                start = false;
            }
        }
        // Set after the entry before the "|" has been handled, so the pad wording begins with the
        // next entry and lasts to the end of the text.
        if (end < text.size() && text[end] == '|') pad = true;
        at = end + 1;
    }
    return out.empty() ? "-" : out;
}

}  // namespace

void KeyBindingsPanel::OnDisable() {
    // Leaving the list cancels a binding still waited for.
    GetInput(GetWorld()).rebindRequest.reset();
}

void KeyBindingsPanel::Update() {
    const Input& input = GetInput(GetWorld());
    const std::string text = Prefs().GetString(keys::KeyBindings);
    for (const Row& row : rows) {
        Text* label = row.label.Get();
        if (!label) continue;
        // An empty request equals no action, so without a pending rebind each row shows its
        // binding.
        const bool waiting = input.rebindRequest == row.action;
        label->SetPlainText(waiting ? GetLocalization(GetWorld()).Translate("PressAKey")
                                    : Bound(text, ActionName(row.action)));
    }
}

void KeyBindingsPanel::Rebind(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    // Replaces a request still pending, so one action at most waits for a key.
    GetInput(GetWorld()).rebindRequest = rows[static_cast<size_t>(row)].action;
}

void KeyBindingsPanel::ResetBindings() {
    // Dropped along with the bindings, or a key pressed after the reset could still be taken for
    // the old request.
    GetInput(GetWorld()).rebindRequest.reset();
    Prefs().DeleteKey(keys::KeyBindings);
}

void KeyBindingsPanel::CheckReferences(ReferenceCheck& check) const {
    check.Require(!rows.empty(), "rows");
    for (const Row& r : rows) check.Require(r.label, "rows.label");
}

}  // namespace sl
