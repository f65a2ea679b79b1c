// Layout of UI rectangles through the parent chain, containment and screen conversions.
#include <gtest/gtest.h>

#include <functional>

#include "UiScene.h"

namespace sl::test {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    // The tolerance absorbs float rounding from scaling and rotation. EXPECT instead of ASSERT
    // lets one run report every side that is off.
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

struct LayoutCase {
    const char* name;
    // Builds the elements and returns the one to measure.
    std::function<RectTransform&(UiScene&)> build;
    // Compared with the upright bounding box of the element, which matters once it is rotated.
    Rect expected;  // in canvas units
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, CanvasRect) {
    UiScene s;
    // The returned reference points into the scene's world, so the scene has to outlive it.
    RectTransform& rt = GetParam().build(s);
    const Rect& e = GetParam().expected;
    ExpectRect(rt.GetCanvasRect(), e.x, e.y, e.width, e.height);
}

INSTANTIATE_TEST_SUITE_P(
    RectTransform, Layout,
    ::testing::Values(
        LayoutCase{"CentredOnCanvas",
                   [](UiScene& s) -> RectTransform& {
                       // No anchor or pivot is set, so the defaults apply: both are the centre.
                       // The canvas centre (960, 540) less half the size, (100, 50), gives (860,
                       // 490).
                       auto& rt =
                           s.world.CreateObject("E", &s.canvasObject).AddComponent<RectTransform>();
                       rt.sizeDelta = {200, 100};
                       return rt;
                   },
                   {860, 490, 200, 100}},
        LayoutCase{
            "BottomBarStretchedWithMargins",
            [](UiScene& s) -> RectTransform& {
                auto& rt =
                    s.world.CreateObject("Bar", &s.canvasObject).AddComponent<RectTransform>();
                // The anchors span the bottom edge, so the size is added to that span: 1920 - 40 =
                // 1880 wide and 0 + 100 high. Centred on 960, the left side is at 960 - 940 = 20.
                rt.anchorMin = {0, 0};
                rt.anchorMax = {1, 0};
                rt.pivot = {0.5f, 0};
                rt.sizeDelta = {-40, 100};
                rt.anchoredPosition = {0, 20};
                return rt;
            },
            {20, 20, 1880, 100}},
        LayoutCase{"ChildInTopRightOfParent",
                   [](UiScene& s) -> RectTransform& {
                       GameObject& p = s.Element("P", {100, 100}, {400, 400});
                       // With the pivot in the lower-left corner the parent covers 100..500 on
                       // both axes.
                       UiScene::Rt(p).pivot = {0, 0};
                       auto& rt = s.world.CreateObject("C", &p).AddComponent<RectTransform>();
                       // Anchor and pivot are both the upper-right corner, so the child's corner
                       // lands on (500, 500) and its 50 units extend left and down to 450.
                       rt.SetAnchor({1, 1});
                       rt.pivot = {1, 1};
                       rt.sizeDelta = {50, 50};
                       return rt;
                   },
                   {450, 450, 50, 50}},
        LayoutCase{"PlainObjectBetweenIsTransparent",
                   [](UiScene& s) -> RectTransform& {
                       GameObject& p = s.Element("P", {100, 100}, {400, 400});
                       UiScene::Rt(p).pivot = {0, 0};
                       // Has no RectTransform, so the child below it is laid out against P and,
                       // stretched, fills P's rectangle.
                       GameObject& plain = s.world.CreateObject("Group", &p);
                       auto& rt = s.world.CreateObject("C", &plain).AddComponent<RectTransform>();
                       rt.Stretch();
                       return rt;
                   },
                   {100, 100, 400, 400}},
        LayoutCase{"ScaledParentScalesChildAroundItsPivot",
                   [](UiScene& s) -> RectTransform& {
                       GameObject& p = s.Element("P", {960, 540}, {100, 100});
                       // The scale applies to the child's offset and size alike: its centre is at
                       // 960 + 2 * 20 = 1000 and it is 20 units wide, so it starts at 990.
                       p.GetTransform().SetLocalScale({2, 2, 1});
                       auto& rt = s.world.CreateObject("C", &p).AddComponent<RectTransform>();
                       rt.sizeDelta = {10, 10};
                       rt.anchoredPosition = {20, 0};
                       return rt;
                   },
                   {990, 530, 20, 20}},
        LayoutCase{"RotatedQuarterTurnSwapsBounds",
                   [](UiScene& s) -> RectTransform& {
                       GameObject& e = s.Element("E", {960, 540}, {200, 100});
                       // Degrees about the pivot, here the centre (960, 540). The bounds become
                       // 100 x 200, which starts at (960 - 50, 540 - 100).
                       e.GetTransform().SetLocalEulerAngles({0, 0, 90});
                       return UiScene::Rt(e);
                   },
                   {910, 440, 100, 200}},
        LayoutCase{"CanvasObjectOwnRectIsTheCanvas",
                   [](UiScene& s) -> RectTransform& {
                       auto& rt = s.canvasObject.AddComponent<RectTransform>();
                       rt.sizeDelta = {5, 5};  // ignored: the canvas drives it
                       return rt;
                   },
                   {0, 0, 1920, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, ScalesToTheScreenByMatchingWidthAndHeight) {
    struct Case {
        float w, h, match;
        float scale;
        Vec2 size;
    };
    // The reference size is 1920 x 1080. Matching halfway takes the geometric mean of both ratios:
    // 1440 / 1920 = 0.75 and 1080 / 1080 = 1 give sqrt(0.75). Matching width alone gives 2400 /
    // 1920 = 1.25, and 1080 / 1.25 = 864 units of height. A zero width must give a zero size
    // instead of a division by a zero scale.
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f, {1920, 1080}},
        {3840, 2160, 0.5f, 2.0f, {1920, 1080}},
        {2400, 1080, 1.0f, 1.0f, {2400, 1080}},  // match height: a wide phone gets wider
        {2400, 1080, 0.0f, 1.25f, {1920, 864}},  // match width
        {1440, 1080, 0.5f, std::sqrt(0.75f), {1440 / std::sqrt(0.75f), 1080 / std::sqrt(0.75f)}},
        {0, 1080, 0.5f, 0.0f, {0, 0}},  // minimised window
    };
    for (const Case& c : cases) {
        UiScene s;
        // The accessor returns a reference, so assigning to it resizes the screen. The canvas is
        // asked only after both the screen and the match value are set.
        GetScreenSize(s.world) = {c.w, c.h};
        s.canvas.matchWidthOrHeight = c.match;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(s.canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(s.canvas.Size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(s.canvas.Size().y, c.size.y, 1e-2f);
    }
}

TEST(RectTransform, ElementsKeepTheirPlaceOnADoubledScreen) {
    UiScene s;
    GetScreenSize(s.world) = {3840, 2160};
    RectTransform& rt = UiScene::Rt(s.Element("E", {100, 100}, {50, 50}));
    // Canvas units are unchanged; the screen point of a corner doubles.
    ExpectRect(rt.GetCanvasRect(), 75, 75, 50, 50);
    // Local points count from the pivot, here the centre: (100, 100) + (25, 25) is canvas (125,
    // 125), times 2 on screen.
    EXPECT_EQ(*rt.LocalToScreenPoint({25, 25}), Vec2(250, 250));
    EXPECT_TRUE(rt.ContainsScreenPoint({200, 200}));
    EXPECT_FALSE(rt.ContainsScreenPoint({100, 100}));  // (50, 50) in canvas units: outside
}

TEST(RectTransform, ContainsAndConvertsScreenPoints) {
    struct Case {
        const char* name;
        Vec2 screen;
        // Measured from the element's pivot, in canvas units.
        std::optional<Vec2> local;  // nullopt: the conversion fails
        bool contains;
    };
    // A 200 x 100 element with its pivot at its lower-left corner, at canvas (100, 100).
    UiScene s;
    GameObject& e = s.Element("E", {100, 100}, {200, 100});
    RectTransform& rt = UiScene::Rt(e);
    // The element now covers 100..300 by 100..200. Lower and left edges belong to it, upper and
    // right ones do not. The screen is as large as the canvas, so both use the same numbers.
    rt.pivot = {0, 0};
    const Case cases[] = {
        {"Inside", {150, 120}, Vec2(50, 20), true},
        {"LowerLeftCornerIsInside", {100, 100}, Vec2(0, 0), true},
        {"UpperRightEdgeIsOutside", {300, 200}, Vec2(200, 100), false},
        {"JustInsideUpperRight", {299.9f, 199.9f}, Vec2(199.9f, 99.9f), true},
        {"Beside", {50, 120}, Vec2(-50, 20), false},
        {"OffTheScreen", {-1, 120}, std::nullopt, false},
        {"AboveTheScreen", {150, 1081}, std::nullopt, false},
        {"NotANumber", {std::nanf(""), 10}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto local = rt.ScreenToLocalPoint(c.screen);
        // Stops the test on a mismatch, because the expected value is dereferenced below whenever
        // the conversion succeeds.
        ASSERT_EQ(local.has_value(), c.local.has_value());
        // Success depends on the point being on the screen, not inside the element: "Beside"
        // converts to a negative coordinate and is still not contained.
        if (local) {
            EXPECT_NEAR(local->x, c.local->x, 1e-3f);
            EXPECT_NEAR(local->y, c.local->y, 1e-3f);
            const auto back = rt.LocalToScreenPoint(*local);
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->x, c.screen.x, 1e-3f);
            EXPECT_NEAR(back->y, c.screen.y, 1e-3f);
        }
        EXPECT_EQ(rt.ContainsScreenPoint(c.screen), c.contains);
    }
}

TEST(RectTransform, AdjacentElementsNeverBothContainTheSharedEdge) {
    UiScene s;
    RectTransform& left = UiScene::Rt(s.Element("L", {150, 100}, {100, 100}));
    RectTransform& right = UiScene::Rt(s.Element("R", {250, 100}, {100, 100}));
    // L covers 100..200 and R 200..300, so x = 200 belongs to R alone. The heights run from the
    // lower edge, which is inside, to just below the upper edge at 150, which is not.
    for (float y : {50.0f, 100.0f, 149.9f}) {
        EXPECT_FALSE(left.ContainsScreenPoint({200, y}));
        EXPECT_TRUE(right.ContainsScreenPoint({200, y}));
    }
}

TEST(RectTransform, RotatedAndScaledConversionRoundTrips) {
    UiScene s;
    GameObject& p = s.Element("P", {600, 400}, {300, 300});
    p.GetTransform().SetLocalEulerAngles({0, 0, 30});
    GameObject& c = s.Element("C", {40, 80}, {60, 20}, &p);
    // Uneven scale together with rotation in both parent and child means the inverse has to undo
    // the steps in the right order; a plain offset or a single scale would not round-trip.
    c.GetTransform().SetLocalScale({1.5f, 0.5f, 1});
    c.GetTransform().SetLocalEulerAngles({0, 0, -75});
    RectTransform& rt = UiScene::Rt(c);
    // All three lie within the half size of 30 x 10, the last one close to a corner, because the
    // containment check below needs points inside the element.
    for (Vec2 local : {Vec2(0, 0), Vec2(10, -5), Vec2(-29, 9)}) {
        const auto screen = rt.LocalToScreenPoint(local);
        ASSERT_TRUE(screen);
        const auto again = rt.ScreenToLocalPoint(*screen);
        ASSERT_TRUE(again);
        EXPECT_NEAR(again->x, local.x, 1e-3f);
        EXPECT_NEAR(again->y, local.y, 1e-3f);
        EXPECT_TRUE(rt.ContainsScreenPoint(*screen));
    }
}

TEST(RectTransform, ConversionsFailWithoutACanvasOrWithNoArea) {
    UiScene s;
    // Not under a canvas.
    GameObject& loose = s.world.CreateObject("Loose");
    auto& looseRt = loose.AddComponent<RectTransform>();
    EXPECT_FALSE(looseRt.ScreenToLocalPoint({10, 10}));
    EXPECT_FALSE(looseRt.LocalToScreenPoint({0, 0}));
    EXPECT_FALSE(looseRt.GetCanvas());
    EXPECT_FALSE(looseRt.ContainsScreenPoint({10, 10}));

    // Scaled to nothing: no inverse.
    GameObject& flat = s.Element("Flat", {100, 100}, {50, 50});
    // A zero scale on one axis is enough: every local x maps to the same place, so no local point
    // can be recovered.
    flat.GetTransform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(UiScene::Rt(flat).ScreenToLocalPoint({100, 100}));
    EXPECT_FALSE(UiScene::Rt(flat).ContainsScreenPoint({100, 100}));

    // A zero-size rectangle has local points but no fractions.
    GameObject& dot = s.Element("Dot", {100, 100}, {0, 40});
    // The transform can still be inverted. A fraction would need a division by the zero width, and
    // with the right edge excluded a rectangle of no width contains nothing.
    EXPECT_TRUE(UiScene::Rt(dot).ScreenToLocalPoint({100, 100}));
    EXPECT_FALSE(UiScene::Rt(dot).ScreenToRectFraction({100, 100}));
    EXPECT_FALSE(UiScene::Rt(dot).ContainsScreenPoint({100, 100}));

    GameObject& box = s.Element("Box", {100, 100}, {100, 40});
    // The box covers 50..150 by 80..120, so the fractions are (125 - 50) / 100 and (110 - 80) /
    // 40, both 0.75, counted from the lower-left corner and not from the pivot.
    const auto f = UiScene::Rt(box).ScreenToRectFraction({125, 110});
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->x, 0.75f, 1e-4f);
    EXPECT_NEAR(f->y, 0.75f, 1e-4f);
}

TEST(RectTransform, ResizingKeepsThePivotPointAndOffsetsMoveOneCorner) {
    UiScene s;
    // A control shipped at 200 x 100 scaled by 1.5 grows around its pivot.
    RectTransform& rt = UiScene::Rt(s.Element("Pedal", {500, 300}, {200, 100}));
    rt.pivot = {0.25f, 0.0f};
    const Rect before = rt.GetCanvasRect();
    // The left side moves from 500 - 0.25 * 200 = 450 to 500 - 0.25 * 300 = 425, while the
    // anchored position stays the same.
    rt.SetSize({300, 150});
    const Rect after = rt.GetCanvasRect();
    EXPECT_NEAR(after.width, 300, 1e-3f);
    EXPECT_NEAR(after.height, 150, 1e-3f);
    // The pivot point (a quarter across, at the bottom) stays put.
    EXPECT_NEAR(before.x + 0.25f * 200, after.x + 0.25f * 300, 1e-3f);
    EXPECT_NEAR(before.y, after.y, 1e-3f);
    EXPECT_EQ(rt.anchoredPosition, Vec2(500, 300));

    // Moving the upper-right corner leaves the lower-left corner where it was.
    const Rect r0 = rt.GetCanvasRect();
    // The size becomes 320 x 140. To hold the left side at 425, the pivot point has to move to 425
    // + 0.25 * 320 = 505, so this setter changes position as well as size.
    rt.SetOffsetMax(rt.GetOffsetMax() + Vec2(20, -10));
    const Rect r1 = rt.GetCanvasRect();
    EXPECT_NEAR(r1.x, r0.x, 1e-3f);
    EXPECT_NEAR(r1.y, r0.y, 1e-3f);
    EXPECT_NEAR(r1.xMax(), r0.xMax() + 20, 1e-3f);
    EXPECT_NEAR(r1.yMax(), r0.yMax() - 10, 1e-3f);
    // The mirror case: the lower-left corner moves by (-5, 5) and the upper-right corner set above
    // must hold.
    rt.SetOffsetMin(rt.GetOffsetMin() + Vec2(-5, 5));
    const Rect r2 = rt.GetCanvasRect();
    EXPECT_NEAR(r2.x, r1.x - 5, 1e-3f);
    EXPECT_NEAR(r2.y, r1.y + 5, 1e-3f);
    EXPECT_NEAR(r2.xMax(), r1.xMax(), 1e-3f);
    EXPECT_NEAR(r2.yMax(), r1.yMax(), 1e-3f);
}

TEST(Canvas, ListsLiveElementsInDrawOrderAndCanvasesBySortOrder) {
    UiScene s;
    GameObject& a = s.Element("A", {0, 0}, {10, 10});
    s.Element("A1", {0, 0}, {10, 10}, &a);
    GameObject& b = s.Element("B", {0, 0}, {10, 10});
    // Inactive, so it must be missing from the list below.
    s.Element("B1", {0, 0}, {10, 10}, &b).SetActive(false);
    s.Element("C", {0, 0}, {10, 10});
    std::string order;
    // Depth first: a parent comes before its children, and a child before the parent's next
    // sibling, so later entries are drawn over earlier ones.
    for (auto* rt : s.canvas.Elements()) order += rt->GetGameObject().GetName() + " ";
    EXPECT_EQ(order, "A A1 B C ");

    GameObject& top = s.world.CreateObject("Top");
    top.AddComponent<Canvas>().sortOrder = 5;
    GameObject& back = s.world.CreateObject("Back");
    // Created after Top but sorted before it, which shows that the sort order decides and not the
    // order of creation. The scene's own canvas falls between -1 and 5.
    back.AddComponent<Canvas>().sortOrder = -1;
    GameObject& nested = s.world.CreateObject("Nested", &a);
    nested.AddComponent<Canvas>().sortOrder = 99;  // laid out inside Canvas, not a root
    std::string canvases;
    for (auto* c : Canvas::InDrawOrder(s.world)) canvases += c->GetGameObject().GetName() + " ";
    EXPECT_EQ(canvases, "Back Canvas Top ");
}

}  // namespace
}  // namespace sl::test
