#include "content/RunnerTestScene.h"

#include <cmath>
#include <cstdio>

#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"

namespace sl::content {

namespace {

constexpr float kDetailsDelay = 0.5f;      // game seconds from the click to the panel
constexpr float kMetresPerSecond = 10.0f;  // at full throttle
constexpr int kLuckyMin = 1000;
constexpr int kLuckyEnd = 10000;

// ---- Building helpers -----------------------------------------------------------------------

// An element placed by its centre relative to its parent's centre, in canvas units.
GameObject& Element(World& w, const char* name, GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& o = w.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

Text& Label(World& w, const char* name, GameObject& parent, std::string text, Vec2 position,
            Vec2 size = {400, 60}) {
    return Element(w, name, parent, position, size).AddComponent<Text>(std::move(text));
}

Button& MakeButton(World& w, const char* name, GameObject& parent, const char* caption,
                   Vec2 position) {
    GameObject& o = Element(w, name, parent, position, {300, 80});
    o.AddComponent<Image>().color = {0.2f, 0.4f, 0.8f, 1.0f};
    auto& button = o.AddComponent<Button>();
    GameObject& label = w.CreateObject("Label", &o);
    label.AddComponent<RectTransform>().Stretch();
    label.AddComponent<Text>(caption);
    return button;
}

GameObject& Panel(World& w, const char* name, GameObject& parent, Vec2 position, Vec2 size) {
    GameObject& o = Element(w, name, parent, position, size);
    o.AddComponent<Image>().color = {0.05f, 0.05f, 0.1f, 0.85f};
    return o;
}

}  // namespace

// ---- RunnerTestMenu -------------------------------------------------------------------------

void RunnerTestMenu::Awake() {
    const int n = GetRandom().Range(kLuckyMin, kLuckyEnd);
    if (lucky) lucky->SetText("Lucky " + std::to_string(n));
}

void RunnerTestMenu::Start() {
    StartSequence(Tick());
}

void RunnerTestMenu::OpenPanel() {
    StartSequence(ShowDetails());
}

void RunnerTestMenu::ClosePanel() {
    if (details) details->SetActive(false);
}

void RunnerTestMenu::SaveScore() {
    const int saves = Prefs().GetInt("RunnerTestSaves") + 1;
    Prefs().SetInt("RunnerTestSaves", saves);
    Prefs().Save();
    GetLog().Write("RunnerTest: saved " + std::to_string(saves));
}

void RunnerTestMenu::Greet(const std::string& name) {
    // A typed name is plain text: markup in it must show as typed.
    if (greeting) greeting->SetText("Hello, <b>" + RichText::Escape(name) + "</b>");
}

Sequence RunnerTestMenu::ShowDetails() {
    co_await WaitSeconds(kDetailsDelay);
    if (details) details->SetActive(true);
    GetLog().Write("RunnerTest: details shown");
}

Sequence RunnerTestMenu::Tick() {
    for (int seconds = 1;; ++seconds) {
        co_await WaitSeconds(1.0f);
        if (clock) clock->SetText("Clock " + std::to_string(seconds));
    }
}

// ---- ThrottleGauge --------------------------------------------------------------------------

void ThrottleGauge::Update() {
    const float throttle = GetInput(GetWorld()).GetAction(InputAction::Throttle);
    distance_ += throttle * kMetresPerSecond * GetTime().deltaTime;
    if (bar) bar->SetFillAmount(throttle);
    if (odometer) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "Odometer %.1f m", static_cast<double>(distance_));
        odometer->SetText(buf);
    }
}

// ---- The scene ------------------------------------------------------------------------------

void BuildRunnerTestScene(World& world) {
    World& w = world;
    GameObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();

    GameObject& menu = Panel(w, "Menu", canvas, {-400, 0}, {800, 900});
    auto& ops = menu.AddComponent<RunnerTestMenu>();
    Label(w, "Title", menu, "<color=#FFCC00>Runner test</color>", {0, 380});
    Button& open = MakeButton(w, "OpenButton", menu, "Open", {-180, 260});
    open.onClick.AddListener("OpenPanel", [&ops] { ops.OpenPanel(); });
    Button& save = MakeButton(w, "SaveButton", menu, "Save", {180, 260});
    save.onClick.AddListener("SaveScore", [&ops] { ops.SaveScore(); });
    ops.clock = &Label(w, "Clock", menu, "Clock 0", {0, 140});

    GameObject& fieldObj = Element(w, "NameField", menu, {0, 40}, {500, 70});
    fieldObj.AddComponent<Image>();
    auto& field = fieldObj.AddComponent<InputField>();
    Text& typed = Label(w, "Text", fieldObj, "", {0, 0}, {480, 60});
    Text& hint = Label(w, "Placeholder", fieldObj, "", {0, 0}, {480, 60});
    hint.color = {0.5f, 0.5f, 0.5f, 1.0f};
    field.textComponent = &typed;
    field.placeholder = &hint;
    field.SetPlaceholderText("Your name");
    field.onEndEdit.AddListener("Greet", [&ops](const std::string& s) { ops.Greet(s); });
    ops.greeting = &Label(w, "Greeting", menu, "", {0, -60});
    ops.lucky = &Label(w, "Lucky", menu, "", {0, -160});

    GameObject& barObj = Element(w, "ThrottleBar", menu, {0, -260}, {600, 30});
    auto& bar = barObj.AddComponent<Image>();
    bar.color = {0.1f, 0.8f, 0.3f, 1.0f};
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.0f);
    auto& gauge = barObj.AddComponent<ThrottleGauge>();
    gauge.bar = &bar;
    gauge.odometer = &Label(w, "Odometer", menu, "Odometer 0.0 m", {0, -340});

    GameObject& details = Panel(w, "Details", canvas, {450, 0}, {700, 600});
    details.SetActive(false);
    ops.details = &details;
    Label(w, "Heading", details, "Details", {0, 200});
    Button& close = MakeButton(w, "CloseButton", details, "Close", {0, -200});
    close.onClick.AddListener("ClosePanel", [&ops] { ops.ClosePanel(); });

    GameObject& sign = w.CreateObject("Sign");
    sign.GetTransform().SetPosition({0, 3, 12});
    sign.AddComponent<Text3D>("RUNNER TEST").characterSize = 1.0f;
}

}  // namespace sl::content
