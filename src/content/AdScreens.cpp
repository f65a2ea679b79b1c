/*
 * Builds the ad video card, the consent form and the inspector from plain UI elements. Each
 * builder makes a canvas with Root, covers it with a Stretched backdrop and places labels and
 * buttons by their offset from the centre. The caller's callbacks are bound to the buttons, and
 * handles to the parts it must reach later are returned. Closing a screen and filling in the
 * changing texts are left to the caller.
 */
#include "content/AdScreens.h"

#include "content/UiKit.h"

#include <memory>

#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sl::content {

namespace {

// Opaque, so the video card hides the game completely; kPanel, at 0.97, lets a trace through.
const Color kCard{0.06f, 0.06f, 0.08f, 1.0f};
const Color kPanel{0.12f, 0.12f, 0.16f, 0.97f};
const Color kAccent{0.95f, 0.75f, 0.1f, 1.0f};
const Color kButton{0.22f, 0.22f, 0.28f, 1.0f};

// Created without a parent and kept across loads, so a scene change does not take an open screen
// away.
GameObject& Root(World& world, const char* name, int sortOrder) {
    GameObject& root = world.CreateObject(name);
    root.SetKeepAcrossLoads();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    canvas.expand = true;  // whole at every aspect
    return root;
}

// An element centred at an offset from the parent's centre.
GameObject& Element(World& world, const char* name, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchor({0.5f, 0.5f});
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

GameObject& Stretched(World& world, const char* name, GameObject& parent, Color color) {
    GameObject& o = world.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Stretch();
    o.AddComponent<Image>().color = color;  // a hit target: taps never reach the game below
    return o;
}

Text& Label(World& world, const char* name, GameObject& parent, Vec2 at, Vec2 size,
            std::string text, float fontSize) {
    GameObject& o = Element(world, name, parent, at, size);
    auto& t = o.AddComponent<Text>();
    t.SetPlainText(text);
    t.fontSize = fontSize;
    // Lets a tap on the ad's title or countdown reach the card's button behind it.
    t.raycastTarget = false;
    return t;
}

// The caption is a child stretched over the button's image, so it follows the button's size. It
// takes no raycasts, which leaves the taps to the button.
Button& MakeButton(World& world, const char* name, GameObject& parent, Vec2 at, Vec2 size,
                   const std::string& caption, const char* operation, std::function<void()> call) {
    GameObject& o = Element(world, name, parent, at, size);
    o.AddComponent<Image>().color = kButton;
    auto& b = o.AddComponent<Button>();
    AddClick(b, world);
    b.onClick.AddListener(operation, std::move(call));
    GameObject& label = world.CreateObject("Text", &o);
    label.AddComponent<RectTransform>().Stretch();
    auto& t = label.AddComponent<Text>();
    t.SetPlainText(caption);
    t.raycastTarget = false;
    return b;
}

}  // namespace

AdScreenBuilder::VideoScreen AdScreens::BuildVideoScreen(World& world, int sortOrder,
                                                         const std::string& title,
                                                         std::function<void()> onClick,
                                                         std::function<void()> onClose) {
    GameObject& root = Root(world, "AdScreen", sortOrder);
    GameObject& card = Stretched(world, "AdCard", root, kCard);
    // The whole card is the button, so a tap anywhere outside the close button counts as a click
    // on the ad.
    Button& tap = card.AddComponent<Button>();
    AddClick(tap, world);
    tap.onClick.AddListener("ClickAd", std::move(onClick));
    Label(world, "AdTitle", card, {0, 120}, {1600, 120}, title, 64).color = kAccent;
    Text& countdown = Label(world, "AdCountdown", card, {0, -40}, {1200, 100}, "", 44);
    Button& close = MakeButton(world, "AdCloseButton", card, {860, 440}, {120, 120}, "X",
                               "CloseAd", std::move(onClose));
    // Starts hidden; the returned handle is how the caller brings it up.
    close.GetGameObject().SetActive(false);
    return {root.Ref(), countdown.GetGameObject().Ref(), close.GetGameObject().Ref()};
}

ObjectRef AdScreens::BuildConsentForm(World& world, int sortOrder, const std::string& network,
                                      std::function<void(bool)> answer) {
    GameObject& root = Root(world, "ConsentForm", sortOrder);
    // The shade covers the full screen, so taps beside the panel do not reach the game either.
    GameObject& shade = Stretched(world, "ConsentShade", root, {0, 0, 0, 0.7f});
    GameObject& panel = Element(world, "ConsentPanel", shade, {0, 0}, {1200, 640});
    panel.AddComponent<Image>().color = kPanel;
    Label(world, "ConsentTitle", panel, {0, 220}, {1100, 90}, network + " asks for your consent", 52)
        .color = kAccent;
    Label(world, "ConsentText", panel, {0, 60}, {1100, 200},
          "This game is free because it shows ads. May the ad network use your data to show "
          "ads that suit you?",
          34);
    // Both buttons need the callback, so each lambda copies it; moving it into the first would
    // leave the second without a usable one. At 440 wide, the buttons span -480 to -40 and 40 to
    // 480, a gap of 80.
    MakeButton(world, "ConsentAcceptButton", panel, {-260, -200}, {440, 120}, "Consent",
               "AcceptConsent", [answer] { answer(true); });
    MakeButton(world, "ConsentDeclineButton", panel, {260, -200}, {440, 120}, "Do not consent",
               "DeclineConsent", [answer] { answer(false); });
    return root.Ref();
}

AdScreenBuilder::InspectorScreen AdScreens::BuildInspector(World& world, int sortOrder,
                                                           std::function<void()> onClose) {
    GameObject& root = Root(world, "AdInspector", sortOrder);
    GameObject& card = Stretched(world, "AdInspectorCard", root, kPanel);
    // The title ends at x = 800, just where the 120 wide close button centred on 860 begins. It
    // reaches down to y = 390, above the text's top edge at -20 + 380 = 360.
    Label(world, "AdInspectorTitle", card, {0, 440}, {1600, 100}, "Ad inspector", 56).color = kAccent;
    Text& text = Label(world, "AdInspectorText", card, {0, -20}, {1700, 760}, "", 30);
    // Lines run down from the top corner, so the start of the text stays in place as it grows.
    text.alignment = TextAnchor::UpperLeft;
    MakeButton(world, "AdInspectorCloseButton", card, {860, 440}, {120, 120}, "X",
               "CloseAdInspector", std::move(onClose));
    return {root.Ref(), text.GetGameObject().Ref()};
}

// The world's ad system takes ownership. AdScreens adds no fields of its own, so installing a new
// one on each call loses no state from it.
void InstallAdScreens(World& world) { SetAdScreens(world, std::make_unique<AdScreens>()); }

}  // namespace sl::content
