/*
 * Shows a card at the top of the screen when the player's saved profile could not be stored or was
 * found damaged. AddProfileNotice asks the preferences what went wrong, turns the first trouble
 * found into one message and builds a separate canvas for it. With nothing to tell, or once the
 * card has been dismissed, it builds nothing. The card's button sets the flag that later calls
 * check.
 */
#include "content/ProfileNotice.h"

#include <algorithm>

#include "content/UiKit.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace sl::content {

namespace {

// Kept across scene loads: once put away, the card stays away until the game starts again.
struct ProfileNoticeState {
    bool dismissed = false;
};

struct Message {
    const char* title;
    const char* body;
    std::string detail;  // shown as it stands: a file name, key names, the system's reason
};

// Gives one message at most, tested in order: a profile that can't be saved hides the news of a
// file moved aside, which in turn hides that of damaged keys.
std::optional<Message> WhatToTell(const Preferences& prefs) {
    if (!prefs.NotSavedReason().empty()) {
        return Message{"ProfileNotSavedTitle", "ProfileNotSavedBody", prefs.NotSavedReason()};
    }
    if (prefs.MovedAside()) {
        return Message{"ProfileDamagedTitle", "ProfileDamagedBody", prefs.MovedAside()->filename().string()};
    }
    if (!prefs.DamagedKeys().empty()) {
        std::string keys;
        // At most three keys are named: five damaged ones give "a, b, c, ...".
        const size_t shown = std::min<size_t>(prefs.DamagedKeys().size(), 3);
        for (size_t i = 0; i < shown; ++i) keys += (i ? ", " : "") + prefs.DamagedKeys()[i];
        if (prefs.DamagedKeys().size() > shown) keys += ", ...";
        return Message{"ProfileRowsDamagedTitle", "ProfileRowsDamagedBody", keys};
    }
    return std::nullopt;
}

// A long system message or file name is cut to what fits the line.
std::string Fit(std::string text, size_t max) {
    // The limit includes the dots: with 60, a text of 70 is cut to 57 and gets three dots. It must
    // be at least 3, or the unsigned subtraction wraps round.
    if (text.size() <= max) return text;
    text.resize(max - 3);
    return text + "...";
}

}  // namespace

void AddProfileNotice(World& world) {
    if (world.Static<ProfileNoticeState>().dismissed) return;
    const std::optional<Message> message = WhatToTell(world.Prefs());
    if (!message) return;

    const UiKit ui{world};
    GameObject& root = world.CreateObject("ProfileNoticeCanvas");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = 90;  // over the HUD and menus, under the transition overlay
    canvas.expand = true;
    root.AddComponent<RectTransform>().Stretch();

    GameObject& card = ui.Panel(kProfileNotice, root,
                                {.anchor = {0.5f, 1.0f}, .offset = {0, -12}, .size = {1400, 196}, .color = kCardColor});
    ui.Label("Title", card,
             {.term = message->title, .anchor = {0.0f, 1.0f}, .offset = {30, -12}, .size = {1040, 56},
              .fontSize = 40, .color = kHighlightColor, .align = TextAnchor::MiddleLeft});
    ui.Label("Body", card,
             {.term = message->body, .anchor = {0.0f, 1.0f}, .offset = {30, -72}, .size = {1040, 56},
              .fontSize = 28, .align = TextAnchor::MiddleLeft});
    ui.Label("Detail", card,
             {.text = Fit(message->detail, 60), .anchor = {0.0f, 1.0f}, .offset = {30, -128}, .size = {1040, 50},
              .fontSize = 26, .color = Color{0.75f, 0.78f, 0.85f, 1.0f}, .align = TextAnchor::MiddleLeft, .plain = true});
    ui.MakeButton(kProfileNoticeOk, card,
                  {.caption = "ProfileNoticeOk", .anchor = {1.0f, 0.5f}, .offset = {-30, 0}, .size = {250, 110},
                   .color = kConfirmColor},
                  kProfileNoticeOk, [&world, ref = root.Ref()] {
                      // Set before the canvas is looked up, so the dismissal counts even if the
                      // canvas is already gone; the handle is resolved at the click for the same
                      // reason.
                      world.Static<ProfileNoticeState>().dismissed = true;
                      if (GameObject* r = ref.Get()) r->SetActive(false);
                  });
}

}  // namespace sl::content
