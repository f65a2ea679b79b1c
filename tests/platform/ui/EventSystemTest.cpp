// Pointer hit-testing and the delivery of pointer and drag events.
#include <gtest/gtest.h>

#include <functional>

#include "UiScene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"

namespace sl::test {
namespace {

// Writes every pointer event it gets into a trace, as "Name.Event".
class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler {
public:
    explicit PointerRecorder(Trace* t) : t_(t) {}
    // Runs inside the Down delivery, so a test can cancel the press or destroy the UI while the
    // event system is still in the middle of it.
    std::function<void(PointerEventData&)> onDown;
    void OnPointerDown(PointerEventData& e) override {
        // Recorded before the callback runs, so events that the callback itself causes come after
        // "Down" in the trace.
        Add("Down");
        if (onDown) onDown(e);
    }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Add("Drag");
        // Holds the delta of the latest drag event only; the trace has no room for numbers, so
        // tests read it here.
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }
    Vec2 lastDelta{0, 0};

private:
    void Add(const char* e) { t_->push_back(GetGameObject().GetName() + "." + e); }
    // Borrowed, not owned: in these tests the trace is a member of the scene that creates the
    // recorder.
    Trace* t_;
};

// ---- Hit-testing ---------------------------------------------------------------------------

struct HitCase {
    const char* name;
    // Changes the finished common scene into the one the case needs, just before the raycast.
    std::function<void(UiScene&)> arrange;
    const char* expected;  // name of the topmost hit at (500, 500); "" for none
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

// Two canvases overlap at (500, 500): Back (order 0) holds Low with a child LowChild and a
// later sibling LowSibling; Front (order 1) holds High.
TEST_P(HitTest, TopmostFirst) {
    UiScene s;
    s.canvasObject.SetName("Back");
    GameObject& low = s.Element("Low", {500, 500}, {200, 200});
    // A child is placed from its parent's lower-left corner. Low covers 400..600 on both axes, so
    // (100, 100) inside it is canvas (500, 500), right under the tested point.
    s.Element("LowChild", {100, 100}, {50, 50}, &low);
    // Starts hidden. It covers 350..550 and would otherwise lie above LowChild at the tested
    // point, so just the case about sibling order turns it on.
    s.Element("LowSibling", {450, 450}, {200, 200}).SetActive(false);
    GameObject& front = s.world.CreateObject("Front");
    front.AddComponent<Canvas>().sortOrder = 1;
    s.Element("High", {500, 500}, {100, 100}, &front);
    // Must come after the whole scene is built, because the cases look objects up by name and by
    // position in the world's list.
    GetParam().arrange(s);

    EventSystem& es = GetEventSystem(s.world);
    GameObject* hit = es.Raycast({500, 500});
    EXPECT_EQ(hit ? hit->GetName() : std::string(), GetParam().expected);
    EXPECT_EQ(es.IsPointerOverUI(Vec2(500, 500)), *GetParam().expected != '\0');
    // The full list and the single raycast must agree on the topmost object. When nothing is hit,
    // the list is not checked.
    const auto all = es.RaycastAll({500, 500});
    if (hit) {
        EXPECT_EQ(all.front(), hit);
    }
}

GameObject& Obj(UiScene& s, const char* name) {
    // The result is dereferenced unchecked, so a case may ask only for names that the lookup
    // finds.
    return *s.world.Find(name);
}

// The last argument turns each case name into part of the test name, so the names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EventSystem, HitTest,
    ::testing::Values(
        HitCase{"HigherSortOrderWins", [](UiScene&) {}, "High"},
        HitCase{"HiddenElementLetsThrough", [](UiScene& s) { Obj(s, "High").SetActive(false); },
                "LowChild"},
        HitCase{"ChildIsOverItsParent",
                [](UiScene& s) { Obj(s, "Front").GetComponent<Canvas>()->sortOrder = -1; },
                "LowChild"},
        HitCase{"LaterSiblingIsOverEarlier",
                [](UiScene& s) {
                    // With Front out of the way, the order inside Back alone decides the hit.
                    Obj(s, "Front").SetActive(false);
                    // The index counts objects in creation order: Back is 0, Low 1, LowChild 2,
                    // LowSibling 3. Creating another object earlier in the fixture would shift it.
                    s.world.Objects()[3]->SetActive(true);  // LowSibling
                },
                "LowSibling"},
        HitCase{"NonTargetGraphicLetsThrough",
                [](UiScene& s) {
                    // Two ways for a graphic to let the pointer through: High clears its raycast
                    // flag, LowChild disables its Image. Both objects stay active, and Low is the
                    // next one down.
                    Obj(s, "High").GetComponent<Image>()->raycastTarget = false;
                    Obj(s, "LowChild").GetComponent<Image>()->SetEnabled(false);
                },
                "Low"},
        HitCase{"GroupNotBlockingRaycastsLetsThrough",
                [](UiScene& s) {
                    // A group also governs what is below it: the one on Front takes out High, the
                    // one on Low takes out both Low and LowChild, so nothing is left to hit.
                    Obj(s, "Front").AddComponent<CanvasGroup>().blocksRaycasts = false;
                    Obj(s, "Low").AddComponent<CanvasGroup>().blocksRaycasts = false;
                },
                ""},
        HitCase{
            "NonInteractableGroupStillBlocks",
            [](UiScene& s) { Obj(s, "Front").AddComponent<CanvasGroup>().interactable = false; },
            "High"},
        HitCase{"DisabledCanvasIsNotHit",
                [](UiScene& s) {
                    // High itself stays active; its canvas being disabled is what removes it.
                    // LowChild is hidden too, so the expected answer differs from that of the
                    // hidden-element case.
                    Obj(s, "Front").GetComponent<Canvas>()->SetEnabled(false);
                    Obj(s, "LowChild").SetActive(false);
                },
                "Low"},
        HitCase{"HandlerWithoutGraphicIsATarget",
                [](UiScene& s) {
                    Obj(s, "Front").SetActive(false);
                    // The final false leaves the element without a graphic, so the Button added
                    // next is the one thing that can make it a target. As the last sibling in Back
                    // it lies above LowChild.
                    GameObject& o = s.Element("Pad", {500, 500}, {10, 10}, nullptr, false);
                    o.AddComponent<Button>();
                },
                "Pad"},
        HitCase{"ElementWithNothingToHitIsNot",
                [](UiScene& s) {
                    Obj(s, "Front").SetActive(false);
                    // Built like Pad but without a handler. It is drawn last, yet the hit passes
                    // through it to LowChild.
                    s.Element("Frame", {500, 500}, {10, 10}, nullptr, false);
                },
                "LowChild"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Events --------------------------------------------------------------------------------

struct PointerScene : UiScene {
    // Member order matters: the trace and the panel are initialised before the recorder that uses
    // them, and the base scene with its world before all of these.
    Trace t;
    EventSystem& es = GetEventSystem(world);
    // Covers 300..700 on both axes.
    GameObject& panel = Element("Panel", {500, 500}, {400, 400});
    PointerRecorder& rec = panel.AddComponent<PointerRecorder>(&t);
};

TEST(EventSystem, DragBeginsPastTheThresholdAndReachesTheHandler) {
    PointerScene s;
    s.es.PointerDown(0, {500, 500});
    s.es.PointerMove(0, {505, 500});  // under the threshold: no drag yet
    s.es.PointerMove(0, {520, 500});
    s.es.PointerMove(0, {530, 490});
    // The delta is the step since the previous move, (520, 500) to (530, 490), and not the
    // distance from the press, which would be (30, -10).
    EXPECT_EQ(s.rec.lastDelta, Vec2(10, -10));
    s.es.PointerUp(0, {530, 490});
    // The move that crosses the threshold sends BeginDrag and a first Drag together. The panel
    // still gets its Click after dragging, because it is itself the object being dragged and the
    // release is over it.
    EXPECT_EQ(Join(s.t),
              "Panel.Enter Panel.Down Panel.BeginDrag Panel.Drag Panel.Drag Panel.Up Panel.Click "
              "Panel.EndDrag Panel.Exit");
    EXPECT_FALSE(s.es.IsPointerDown(0));
}

TEST(EventSystem, ClickNeedsReleaseOverTheSameObjectAndNoForeignDrag) {
    struct Case {
        const char* name;
        Vec2 press;  // the button covers 470..530 on both axes
        std::vector<Vec2> moves;
        Vec2 release;
        int clicks;
        const char* panel;  // events the draggable panel behind got
    };
    // In the last case the move of 30 pixels hands the drag to the panel. Releasing back over the
    // button brings the panel a second Drag for the way back, and the button no click even though
    // press and release are both on it.
    const Case cases[] = {
        {"Tap", {500, 500}, {}, {500, 500}, 1, "Panel.Enter"},
        {"SmallWobble", {500, 500}, {{504, 503}}, {504, 503}, 1, "Panel.Enter"},
        {"ReleasedJustOff", {527, 500}, {}, {535, 500}, 0, "Panel.Enter"},
        {"DragTakenByThePanel",
         {500, 500},
         {{530, 500}},
         {500, 500},
         0,
         "Panel.Enter Panel.BeginDrag Panel.Drag Panel.Drag Panel.EndDrag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointerScene s;
        // Being a child of the panel, the button leaves drags, which it does not take, to the
        // panel. Entering the button also enters the panel, hence "Panel.Enter" in each case.
        auto& b = s.Element("Button", {200, 200}, {60, 60}, &s.panel).AddComponent<Button>();
        int clicks = 0;
        b.onClick.AddListener("Go", [&] { ++clicks; });
        // Press, moves and release must share one pointer id, since the press is tracked per
        // pointer.
        s.es.PointerDown(3, c.press);
        for (Vec2 m : c.moves) s.es.PointerMove(3, m);
        s.es.PointerUp(3, c.release);
        EXPECT_EQ(clicks, c.clicks);
        std::string panel;
        // Exit events are left out, so the cases make no claim about when the pointer leaves the
        // panel.
        for (const auto& e : s.t)
            if (e != "Panel.Exit") panel += (panel.empty() ? "" : " ") + e;
        EXPECT_EQ(panel, c.panel);
    }
}

TEST(EventSystem, CancelSendsUpAndEndDragButNoClick) {
    PointerScene s;
    s.es.PointerDown(1, {500, 500});
    s.es.PointerMove(1, {600, 500});
    // Drops the events of the press and the drag, so the trace below shows what the cancel alone
    // sends.
    s.t.clear();
    s.es.PointerCancel(1);
    EXPECT_EQ(Join(s.t), "Panel.Up Panel.EndDrag Panel.Exit");
}

TEST(EventSystem, ADraggedElementFollowsThePointerInItsParent) {
    // A control dragged around its panel, as the layout editor does: the offset between the
    // pointer and the control at the start is kept.
    class Mover : public Component, public BeginDragHandler, public DragHandler {
    public:
        Vec2 offset{0, 0};
        void OnBeginDrag(PointerEventData& e) override {
            // The conversion gives no value for a point off the screen; the offset then stays as
            // it was. The position is that of the move that began the drag, not of the press.
            if (auto p = Parent().ScreenToLocalPoint(e.position))
                offset = *p - Rt().anchoredPosition;
        }
        void OnDrag(PointerEventData& e) override {
            if (auto p = Parent().ScreenToLocalPoint(e.position))
                Rt().anchoredPosition = *p - offset;
        }
        RectTransform& Rt() { return *GetComponent<RectTransform>(); }
        RectTransform& Parent() {
            // Neither pointer is checked, so a Mover must sit directly under an object that has a
            // RectTransform.
            return *GetGameObject().GetParent()->GetComponent<RectTransform>();
        }
    };
    UiScene s;
    GetScreenSize(s.world) = {3840, 2160};  // two pixels per canvas unit
    EventSystem& es = GetEventSystem(s.world);
    GameObject& panel = s.Element("Panel", {960, 540}, {1000, 600});
    // Puts the panel's lower-left corner, instead of its centre, at canvas (960, 540).
    UiScene::Rt(panel).pivot = {0, 0};
    GameObject& pedal = s.Element("Pedal", {100, 100}, {80, 80}, &panel);
    pedal.AddComponent<Mover>();
    // The pedal's centre is at canvas (1060, 640): screen (2120, 1280). The drag starts at
    // canvas (1115, 690), 55 x 50 units off the pedal's centre, and that offset is kept.
    es.PointerDown(0, {2130, 1280});
    // Begins the drag and delivers its first Drag at the same point. The offset just taken cancels
    // out, so the pedal does not jump.
    es.PointerMove(0, {2230, 1380});
    EXPECT_EQ(UiScene::Rt(pedal).anchoredPosition, Vec2(100, 100));
    // Canvas (1165, 540) is (205, 0) in the panel; less the offset of (55, 50) that gives (150,
    // -50).
    es.PointerMove(0, {2330, 1080});
    EXPECT_EQ(UiScene::Rt(pedal).anchoredPosition, Vec2(150, -50));
    es.PointerMove(0, {-50, 1080});  // off the screen: ignored
    es.PointerUp(0, {-50, 1080});
    EXPECT_EQ(UiScene::Rt(pedal).anchoredPosition, Vec2(150, -50));
}

TEST(EventSystem, FramesTurnTouchesAndTheMouseIntoPointers) {
    PointerScene s;
    Input& in = GetInput(s.world);
    // Input is only recorded here; the pointer events come out of the next world step. The touch
    // id serves as the pointer id.
    in.SetTouch(4, {500, 500}, TouchPhase::Began);
    s.world.Step(kFrame);
    EXPECT_TRUE(s.es.IsPointerOverUI(4));
    EXPECT_FALSE(s.es.IsPointerOverUI(5));
    in.SetTouch(4, {540, 500}, TouchPhase::Moved);
    s.world.Step(kFrame);
    s.world.Step(kFrame);  // stationary: nothing
    in.SetTouch(4, {540, 500}, TouchPhase::Ended);
    s.world.Step(kFrame);
    EXPECT_EQ(Join(s.t),
              "Panel.Enter Panel.Down Panel.BeginDrag Panel.Drag Panel.Up Panel.Click "
              "Panel.EndDrag Panel.Exit");
    EXPECT_FALSE(s.es.IsPointerOverUI(4));

    // A mouse click shorter than a frame still clicks.
    s.t.clear();
    in.SetMousePosition({400, 400});
    // Press and release both arrive before a step, so that single step has to produce the Down,
    // the Up and the Click.
    in.SetMouseButton(0, true);
    in.SetMouseButton(0, false);
    s.world.Step(kFrame);
    EXPECT_TRUE(s.es.IsPointerOverUI(kMousePointer));
    // The mouse still rests inside the panel, but after a step without a button it no longer
    // counts as over the UI.
    s.world.Step(kFrame);
    EXPECT_EQ(Join(s.t), "Panel.Enter Panel.Down Panel.Up Panel.Click Panel.Exit");
    EXPECT_FALSE(s.es.IsPointerOverUI(kMousePointer));
    EXPECT_FALSE(s.es.IsPointerOverUI(Vec2(100, 100)));
}

TEST(EventSystem, HandlersMayEndTheirOwnPressOrDestroyTheUI) {
    PointerScene s;
    // Cancels from inside PointerDown. The press must be over when that call returns, with Up and
    // Exit sent once and no Click.
    s.rec.onDown = [&](PointerEventData& e) { s.es.PointerCancel(e.pointerId); };
    s.es.PointerDown(0, {500, 500});
    EXPECT_EQ(Join(s.t), "Panel.Enter Panel.Down Panel.Up Panel.Exit");
    EXPECT_FALSE(s.es.IsPointerDown(0));

    s.t.clear();
    // The panel and its recorder sit under this canvas and go with it, so neither is used again
    // below. The later move and release must find the press without a target and deliver nothing,
    // not even Up or Exit.
    s.rec.onDown = [&](PointerEventData&) { s.world.Destroy(&s.canvasObject); };
    s.es.PointerDown(0, {500, 500});
    s.es.PointerMove(0, {600, 600});
    s.es.PointerUp(0, {600, 600});
    EXPECT_EQ(Join(s.t), "Panel.Enter Panel.Down");
    s.world.Step(kFrame);
    EXPECT_FALSE(s.es.IsPointerOverUI(Vec2(500, 500)));
}

TEST(EventSystem, SliderFollowsThePointer) {
    UiScene s;
    EventSystem& es = GetEventSystem(s.world);
    GameObject& o = s.Element("Sensitivity", {500, 500}, {200, 40});
    auto& slider = o.AddComponent<Slider>();
    // The slider covers 400..600 horizontally, so 450 is 50 / 200 = 0.25 of the way along.
    es.PointerDown(0, {450, 500});
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f);
    // The pressed slider keeps following the pointer outside its rectangle, and the value stops at
    // the end of its range.
    es.PointerMove(0, {700, 500});  // past the end
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
    es.PointerUp(0, {700, 500});
    slider.interactable = false;
    // A press at the left end would set the value to 0 if the slider took it; staying at 1 shows
    // that it is ignored.
    es.PointerDown(0, {400, 500});
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
}

}  // namespace
}  // namespace sl::test
