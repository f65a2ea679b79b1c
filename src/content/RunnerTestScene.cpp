/*
 * Builds a small test scene in code and gives two components their behaviour: RunnerTestMenu
 * answers the buttons and the name field, and ThrottleGauge follows the throttle every frame.
 * BuildRunnerTestScene creates the widgets, stores them in the components' public fields and binds
 * listeners that call back into those same components. The widget references are tested before
 * use, so an unset field drops its own output and nothing else. Delays run as sequences on game
 * time, started from Start and from the open button, while the save counter goes to the profile.
 */
#include "content/RunnerTestScene.h"

#include <cmath>
#include <cstdio>

#include "content/UiKit.h"
#include "platform/ReferenceCheck.h"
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

// The runner's scene keeps the engine's plain look: texts at the default size that take taps,
// buttons with a caption filling them.
LabelDef Line(std::string text, Vec2 position, Vec2 size = {400, 60}) {
    return {.text = std::move(text), .offset = position, .size = size, .fontSize = 36, .raycastTarget = true};
}

Button& PlainButton(const UiKit& ui, const char* name, GameObject& parent, const char* caption, Vec2 position) {
    Button& button =
        ui.MakeButton(name, parent, {.offset = position, .size = {300, 80}, .sprite = "", .color = {0.2f, 0.4f, 0.8f, 1.0f}});
    ui.Fill("Label", button.GetGameObject()).AddComponent<Text>(caption);
    return button;
}

const Color kPlainPanel{0.05f, 0.05f, 0.1f, 0.85f};

}  // namespace

// ---- RunnerTestMenu -------------------------------------------------------------------------

void RunnerTestMenu::Awake() {
    // The number is drawn before the label is tested, so the generator advances by one draw with
    // or without a label.
    const int n = GetRandom().Range(kLuckyMin, kLuckyEnd);
    if (lucky) lucky->SetText("Lucky " + std::to_string(n));
}

void RunnerTestMenu::Start() {
    StartSequence(Tick());
}

// Returns at once; the panel is shown by the sequence after its wait. Every call starts a sequence
// of its own, and ClosePanel does not cancel one that is still waiting.
void RunnerTestMenu::OpenPanel() {
    StartSequence(ShowDetails());
}

void RunnerTestMenu::ClosePanel() {
    if (details) details->SetActive(false);
}

// The count is read back from the profile each time instead of being kept in the component, and it
// is flushed before the log line is written.
void RunnerTestMenu::SaveScore() {
    const int saves = Prefs().GetInt("RunnerTestSaves") + 1;
    Prefs().SetInt("RunnerTestSaves", saves);
    Prefs().Save();
    GetLog().Write("RunnerTest: saved " + std::to_string(saves));
}

// Only the name is escaped. The bold tags around it stay live markup, so a typed "<i>Al" appears
// with its tag visible, in bold.
void RunnerTestMenu::Greet(const std::string& name) {
    // A typed name is plain text: markup in it must show as typed.
    if (greeting) greeting->SetText("Hello, <b>" + RichText::Escape(name) + "</b>");
}

Sequence RunnerTestMenu::ShowDetails() {
    co_await WaitSeconds(kDetailsDelay);
    if (details) details->SetActive(true);
    GetLog().Write("RunnerTest: details shown");
}

// Runs without an end and counts finished waits, not measured time: after the third one second
// wait the label reads "Clock 3". Until the first is over, the builder's "Clock 0" stands.
Sequence RunnerTestMenu::Tick() {
    for (int seconds = 1;; ++seconds) {
        co_await WaitSeconds(1.0f);
        if (clock) clock->SetText("Clock " + std::to_string(seconds));
    }
}

// ---- ThrottleGauge --------------------------------------------------------------------------

void ThrottleGauge::Update() {
    const float throttle = GetInput(GetWorld()).GetAction(InputAction::Throttle);
    // Scaled by the frame's time, so the total does not depend on the frame rate: half throttle
    // held for 2 seconds adds 0.5 * 10 * 2 = 10 m.
    distance_ += throttle * kMetresPerSecond * GetTime().deltaTime;
    if (bar) bar->SetFillAmount(throttle);
    if (odometer) {
        // snprintf cuts at the buffer's size. The fixed text takes 11 characters and the
        // terminator one, which leaves 36 for the number.
        char buf[48];
        std::snprintf(buf, sizeof buf, "Odometer %.1f m", static_cast<double>(distance_));
        odometer->SetText(buf);
    }
}

// ---- The scene ------------------------------------------------------------------------------

void BuildRunnerTestScene(World& world) {
    World& w = world;
    const UiKit ui{world};
    GameObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();

    GameObject& menu = ui.Panel("Menu", canvas, {.offset = {-400, 0}, .size = {800, 900}, .sprite = "", .color = kPlainPanel});
    auto& ops = menu.AddComponent<RunnerTestMenu>();
    ui.Label("Title", menu, Line("<color=#FFCC00>Runner test</color>", {0, 380}));
    Button& open = PlainButton(ui, "OpenButton", menu, "Open", {-180, 260});
    // The listener holds a reference to the component, so the component has to live as long as the
    // buttons that call it.
    open.onClick.AddListener("OpenPanel", [&ops] { ops.OpenPanel(); });
    Button& save = PlainButton(ui, "SaveButton", menu, "Save", {180, 260});
    save.onClick.AddListener("SaveScore", [&ops] { ops.SaveScore(); });
    ops.clock = &ui.Label("Clock", menu, Line("Clock 0", {0, 140}));

    GameObject& fieldObj = ui.Picture("NameField", menu, {.offset = {0, 40}, .size = {500, 70}}).GetGameObject();
    auto& field = fieldObj.AddComponent<InputField>();
    Text& typed = ui.Label("Text", fieldObj, Line("", {0, 0}, {480, 60}));
    LabelDef placeholder = Line("", {0, 0}, {480, 60});
    placeholder.color = {0.5f, 0.5f, 0.5f, 1.0f};
    Text& hint = ui.Label("Placeholder", fieldObj, placeholder);
    // Both labels are assigned before SetPlaceholderText, so that the field already knows which
    // label carries the prompt.
    field.textComponent = &typed;
    field.placeholder = &hint;
    field.SetPlaceholderText("Your name");
    field.onEndEdit.AddListener("Greet", [&ops](const std::string& s) { ops.Greet(s); });
    ops.greeting = &ui.Label("Greeting", menu, Line("", {0, -60}));
    ops.lucky = &ui.Label("Lucky", menu, Line("", {0, -160}));

    Image& bar = ui.Picture("ThrottleBar", menu, {.offset = {0, -260}, .size = {600, 30}, .color = {0.1f, 0.8f, 0.3f, 1.0f}});
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.0f);
    auto& gauge = bar.GetGameObject().AddComponent<ThrottleGauge>();
    gauge.bar = &bar;
    gauge.odometer = &ui.Label("Odometer", menu, Line("Odometer 0.0 m", {0, -340}));

    // A child of the canvas and not of the menu, so it can be hidden without touching the menu. It
    // starts inactive and waits for OpenPanel.
    ops.details = &ui.Panel("Details", canvas,
                            {.offset = {450, 0}, .size = {700, 600}, .sprite = "", .color = kPlainPanel, .active = false});
    ui.Label("Heading", *ops.details, Line("Details", {0, 200}));
    Button& close = PlainButton(ui, "CloseButton", *ops.details, "Close", {0, -200});
    close.onClick.AddListener("ClosePanel", [&ops] { ops.ClosePanel(); });

    GameObject& sign = w.CreateObject("Sign");
    sign.GetTransform().SetPosition({0, 3, 12});
    sign.AddComponent<Text3D>("RUNNER TEST").characterSize = 1.0f;
    // Comes last, when all the references above have been assigned.
    CheckSceneReferences(world, "RunnerTest");
}

}  // namespace sl::content
