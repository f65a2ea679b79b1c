#pragma once
// The building blocks every scene builder lays its screens out with, and the house palette.
// Each block starts from a definition whose defaults are the house look; a builder sets only
// what differs, so a builder reads as its content:
//
//   ui.Panel("FinishScreen", canvas, {.size = {1920, 1080}, .active = false});
//   ui.Label("RaceInfoText", banner, {.offset = {0, -20}, .size = {1300, 90}, .fontSize = 64});
//   ui.MakeButton("RetryButton", screen, {.caption = "Retry", .offset = {-300, -220}},
//                 "RetryMission", Call(hub, &GameplayManager::RetryMission));
//
// Positions are canvas units: an element's pivot sits at `anchor` of its parent (0..1 each
// way, the centre by default), moved by `offset`.
//
// Every button plays the interface click before its operation: MakeButton, and AddButton for a
// picture or panel that is tapped as a whole.

#include <functional>
#include <string>
#include <utility>

#include "audio/AudioManager.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sl::content {

// ---- The palette ----------------------------------------------------------------------------

inline const Color kPanelColor{0.04f, 0.05f, 0.08f, 0.88f};    // the dark backing of panels and popups
inline const Color kButtonColor{0.18f, 0.2f, 0.26f, 0.95f};    // a button's face
inline const Color kHighlightColor{1.0f, 0.69f, 0.0f, 1.0f};   // titles, selections, amounts won
inline const Color kConfirmColor{0.16f, 0.62f, 0.3f, 0.95f};   // the button that says yes to a mission
inline const Color kActionColor{0.95f, 0.55f, 0.1f, 1.0f};     // the way on from a card, progress fills
inline const Color kCardColor{0.08f, 0.08f, 0.1f, 0.95f};      // cards over the game: ads, connection, rank-ups
inline const Color kTrackColor{0.15f, 0.15f, 0.18f, 1.0f};     // the empty part of a progress bar
inline const Color kDimmerColor{0.0f, 0.0f, 0.0f, 0.6f};       // over what cannot be claimed yet
inline const Color kMutedColor{0.9f, 0.2f, 0.2f, 1.0f};        // sound off

// ---- Definitions ----------------------------------------------------------------------------

struct LabelDef {
    std::string text{};   // shown as given (game strings may carry colour tags)
    std::string term{};   // or a localized term, kept in step with the language
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{600, 80};
    float fontSize = 40.0f;
    Color color = Color::White();
    TextAnchor align = TextAnchor::MiddleCenter;
    bool plain = false;           // text shows literally, markup and all ("<x" on a key)
    bool raycastTarget = false;   // a label lets taps through to what lies under it
    bool active = true;
};

struct ImageDef {
    std::string sprite{};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 100};
    Color color = Color::White();
    bool raycastTarget = true;
    bool active = true;
};

struct PanelDef {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{800, 400};
    std::string sprite = "Panel";
    Color color = kPanelColor;
    bool active = true;
};

struct ButtonDef {
    std::string caption{};   // a localized term on a "Label" the button's size; empty: none
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{420, 130};
    float captionSize = 44.0f;
    std::string sprite = "Button";
    Color color = kButtonColor;
    bool active = true;
};

// ---- The interface click ----------------------------------------------------------------------

// The listener's operation name, first on every button.
inline constexpr const char* kClickOperation = "PlayClick";

// The scene's cue player is looked up at the click, so a button built before it clicks too; a
// scene without one stays silent.
inline void AddClick(Button& button, World& world) {
    button.onClick.AddListener(kClickOperation, [&world] {
        if (AudioManager* cues = world.FindComponent<AudioManager>()) cues->PlayClick();
    });
}

// ---- The kit --------------------------------------------------------------------------------

struct UiKit {
    World& w;

    GameObject& Element(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                        bool active = true) const {
        GameObject& o = w.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchor(anchor);
        rt.pivot = anchor;
        rt.anchoredPosition = offset;
        rt.sizeDelta = size;
        o.SetActive(active);
        return o;
    }
    // An element that fills its parent.
    GameObject& Fill(const std::string& name, GameObject& parent, bool active = true) const {
        GameObject& o = w.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Stretch();
        o.SetActive(active);
        return o;
    }
    // A picture on an element already made.
    Image& Picture(GameObject& o, const std::string& sprite, const Color& color) const {
        auto& image = o.AddComponent<Image>();
        image.sprite = sprite;
        image.color = color;
        return image;
    }
    // An element that is a picture.
    Image& Picture(const std::string& name, GameObject& parent, const ImageDef& d) const {
        GameObject& o = Element(name, parent, d.anchor, d.offset, d.size, d.active);
        Image& image = Picture(o, d.sprite, d.color);
        image.raycastTarget = d.raycastTarget;
        return image;
    }
    GameObject& Panel(const std::string& name, GameObject& parent, const PanelDef& d) const {
        GameObject& o = Element(name, parent, d.anchor, d.offset, d.size, d.active);
        Picture(o, d.sprite, d.color);
        return o;
    }
    Text& Label(const std::string& name, GameObject& parent, const LabelDef& d) const {
        GameObject& o = Element(name, parent, d.anchor, d.offset, d.size, d.active);
        Text& text = o.AddComponent<Text>();
        if (d.plain)
            text.SetPlainText(d.text);
        else
            text.SetText(d.text);
        text.fontSize = d.fontSize;
        text.color = d.color;
        text.alignment = d.align;
        text.raycastTarget = d.raycastTarget;
        if (!d.term.empty()) o.AddComponent<LocalizedText>(d.term);
        return text;
    }
    // A button on an element already made, with the click and nothing else.
    Button& AddButton(GameObject& o) const {
        auto& button = o.AddComponent<Button>();
        AddClick(button, w);
        return button;
    }
    // A button bound to one operation under its name (none when `operation` is empty).
    Button& MakeButton(const std::string& name, GameObject& parent, const ButtonDef& d,
                       const std::string& operation = {}, std::function<void()> call = {}) const {
        GameObject& o = Element(name, parent, d.anchor, d.offset, d.size, d.active);
        Picture(o, d.sprite, d.color);
        Button& button = AddButton(o);
        if (!d.caption.empty()) Label("Label", o, {.term = d.caption, .size = d.size, .fontSize = d.captionSize});
        if (!operation.empty()) button.onClick.AddListener(operation, std::move(call));
        return button;
    }
};

// An operation behind a weak reference: a click after the scene went away does nothing.
template <class T, class... Args>
std::function<void()> Call(T& target, void (T::*op)(Args...), Args... args) {
    return [ref = Ref<T>(&target), op, args...] {
        if (T* t = ref.Get()) (t->*op)(args...);
    };
}

// A click that hides o (a popup's close button); nothing once o is gone.
inline std::function<void()> Hide(GameObject& o) {
    return [ref = o.Ref()] {
        if (GameObject* p = ref.Get()) p->SetActive(false);
    };
}

}  // namespace sl::content
