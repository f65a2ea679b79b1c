// The window's drawing, in this process: a world built here, one frame drawn offscreen through
// the game's own window, and its pixels read back. Shows what a player sees of see-through
// shapes, toggles, sliders, the driving controls and sized text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/Offscreen.h"
#include "frontend/Picture.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicles/Camera.h"

namespace sl::frontend {
namespace {

constexpr int kRenderW = Offscreen::kWidth,
              kRenderH = Offscreen::kHeight;  // the canvas scale is 2/3 here

GameObject& MakeCanvas(World& w) {
    auto& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    return canvas;
}

// An element by its lower-left corner and size in canvas units (1920 x 1080, y up).
GameObject& Element(World& w, const char* name, GameObject& parent, Vec2 at, Vec2 size) {
    auto& o = w.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchor({0, 0});
    rt.pivot = {0, 0};
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

struct Box {
    int x0, y0, x1, y1;  // window pixels, top-left origin
};
// Where an element made by Element() lands in the window.
Box PixelsOf(Vec2 at, Vec2 size) {
    const float s = static_cast<float>(kRenderW) / 1920.0f;
    return {static_cast<int>(at.x * s), kRenderH - static_cast<int>((at.y + size.y) * s),
            static_cast<int>((at.x + size.x) * s), kRenderH - static_cast<int>(at.y * s)};
}

const Color kWhiteish{0.96f, 0.96f, 0.96f, 1};

int Count(const Picture& p, const Box& b, const Color& c, int tol = 40) {
    return CountNear(p, b.x0, b.y0, b.x1, b.y1, c, tol);
}

TEST(Render, SeeThroughShapesShowWhatIsBehindThem) {
    World w;
    auto& cam = w.CreateObject("Camera");
    cam.AddComponent<Camera>();
    auto material = std::make_shared<Material>("Plain");
    // Built before the wall behind it, so drawing in creation order alone would hide the wall.
    auto& glass = w.CreateObject("Glass");
    glass.GetTransform().SetPosition({0, 0, 15});
    glass.AddComponent<MeshRenderer>(Shape::Box, Vec3(4, 4, 0.2f), material).tint = {1, 1, 1, 0.5f};
    auto& solid = w.CreateObject("SolidWhite");
    solid.GetTransform().SetPosition({-10, 0, 15});
    solid.AddComponent<MeshRenderer>(Shape::Box, Vec3(4, 4, 0.2f), material);
    auto& wall = w.CreateObject("RedWall");
    wall.GetTransform().SetPosition({0, 0, 30});
    wall.AddComponent<MeshRenderer>(Shape::Box, Vec3(80, 40, 1), material).tint = {1, 0, 0, 1};
    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    const Picture p = screen.Draw();
    ASSERT_EQ(p.w, kRenderW);

    // The solid white box sits left of the middle (+X is right on screen).
    const float halfWidthAt15 = std::tan(30.0f * kDeg2Rad) * 15.0f * kRenderW / kRenderH;
    const int solidX = static_cast<int>(kRenderW / 2 - 10.0f / halfWidthAt15 * (kRenderW / 2));
    const unsigned char* white = p.At(solidX, kRenderH / 2);
    const unsigned char* through = p.At(kRenderW / 2, kRenderH / 2);
    ASSERT_GT(white[1], 80) << "the solid box is lit white";
    EXPECT_NEAR(through[0], white[0], 20) << "red behind plus white in front";
    EXPECT_NEAR(through[1], white[1] / 2, 20) << "half the white's green: the wall shows through";
    EXPECT_NEAR(through[2], white[2] / 2, 20);
}

TEST(Render, TogglesShowTheirStateAndSlidersTheirValue) {
    World w;
    GameObject& canvas = MakeCanvas(w);
    const Color dark{0.2f, 0.2f, 0.25f, 1};
    const Vec2 toggleSize{150, 150};
    const Vec2 onAt{200, 600}, offAt{500, 600};
    for (auto [name, at, on] : {std::tuple{"On", onAt, true}, std::tuple{"Off", offAt, false}}) {
        GameObject& o = Element(w, name, canvas, at, toggleSize);
        o.AddComponent<Image>().color = dark;
        o.AddComponent<Toggle>().SetIsOnWithoutNotify(on);
    }
    const Vec2 sliderAt{200, 200}, sliderSize{1200, 90};
    GameObject& s = Element(w, "Volume", canvas, sliderAt, sliderSize);
    s.AddComponent<Image>().color = dark;
    s.AddComponent<Slider>().SetValueWithoutNotify(0.25f);
    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    const Picture p = screen.Draw();

    EXPECT_GT(Count(p, PixelsOf(onAt, toggleSize), kWhiteish), 100)
        << "a tick on the toggle that is on";
    EXPECT_EQ(Count(p, PixelsOf(offAt, toggleSize), kWhiteish), 0) << "none on the one that is off";

    // The filled part of the track reaches a quarter of the way: warm colour there, none past
    // the handle.
    const Box b = PixelsOf(sliderAt, sliderSize);
    const int w4 = (b.x1 - b.x0) / 4;
    const Color fill{1.0f, 0.72f, 0.1f, 1};
    EXPECT_GT(Count(p, {b.x0, b.y0, b.x0 + w4 - 20, b.y1}, fill), 200);
    EXPECT_EQ(Count(p, {b.x0 + w4 + 40, b.y0, b.x1, b.y1}, fill), 0);
    EXPECT_GT(Count(p, {b.x0 + w4 - 30, b.y0, b.x0 + w4 + 30, b.y1}, kWhiteish), 50)
        << "the handle";
}

TEST(Render, DrivingControlsShowWhichWayTheyPoint) {
    World w;
    GameObject& canvas = MakeCanvas(w);
    struct Control {
        const char* sprite;
        // The side of the glyph that is its wide base, which holds more of its pixels (window
        // directions: +x right, +y down).
        int baseDx, baseDy;
    };
    const Control controls[] = {{"SteerLeftButton", 1, 0},
                                {"SteerRightButton", -1, 0},
                                {"ThrottleButton", 0, 1},
                                {"BrakeButton", 0, -1}};
    const Vec2 size{240, 240};
    float x = 100;
    std::vector<Box> boxes;
    for (const Control& c : controls) {
        GameObject& o = Element(w, c.sprite, canvas, {x, 300}, size);
        auto& img = o.AddComponent<Image>();
        img.sprite = c.sprite;
        img.color = {0.2f, 0.2f, 0.25f, 1};
        boxes.push_back(PixelsOf({x, 300}, size));
        x += 400;
    }
    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    const Picture p = screen.Draw();
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(controls[i].sprite);
        const Box& b = boxes[i];
        const int mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
        const int left = Count(p, {b.x0, b.y0, mx, b.y1}, kWhiteish);
        const int right = Count(p, {mx, b.y0, b.x1, b.y1}, kWhiteish);
        const int top = Count(p, {b.x0, b.y0, b.x1, my}, kWhiteish);
        const int bottom = Count(p, {b.x0, my, b.x1, b.y1}, kWhiteish);
        ASSERT_GT(left + right, 500) << "a glyph on the control";
        const int along = controls[i].baseDx != 0 ? (right - left) * controls[i].baseDx
                                                  : (bottom - top) * controls[i].baseDy;
        EXPECT_GT(along, 200) << "its base on the expected side";
    }
}

// Every named picture a player has to recognise carries a glyph in a colour that stands out
// from its image: light on dark images, dark on light ones. Callers' portraits each get a tint.
TEST(Render, NamedPicturesCarryAGlyphThatStandsOut) {
    World w;
    GameObject& canvas = MakeCanvas(w);
    const Color dark{0.2f, 0.2f, 0.25f, 1}, accent{1.0f, 0.69f, 0.0f, 1}, grey{0.5f, 0.5f, 0.5f, 1},
        red{0.9f, 0.2f, 0.2f, 1}, white = Color::White();
    const Color darkInk{0.1f, 0.1f, 0.12f, 1};
    struct Case {
        const char* sprite;
        Color image, ink;
        Vec2 size{160, 160};
    };
    const Case cases[] = {
        {"Camera", dark, kWhiteish},
        {"OrbitOn", accent, darkInk},
        {"OrbitOff", grey, kWhiteish},
        {"MuteIcon", red, kWhiteish},
        {"MapArrow", accent, darkInk},
        {"Nitro", dark, kWhiteish},
        {"Gold", accent, darkInk},
        {"Money", dark, kWhiteish},
        {"FreeReward", dark, kWhiteish},
        {"FreeCar", white, darkInk, {180, 120}},
        {"Badge", red, kWhiteish},
        {"IconRace", accent, darkInk},
        {"IconDelivery", accent, darkInk},
        {"IconCopSmash", accent, darkInk},
        {"IconGarage", accent, darkInk},
        {"TimerCard", white, darkInk, {280, 400}},
        {"TimerButton", dark, kWhiteish, {260, 110}},
    };
    // Left to right in rows from the top, each picture by its lower-left corner.
    Vec2 cursor{60, 1040};
    auto place = [&](const char* sprite, const Color& color, Vec2 size) {
        if (cursor.x + size.x > 1900) cursor = {60, cursor.y - 420};
        const Vec2 at{cursor.x, cursor.y - size.y};
        cursor.x += size.x + 60;
        auto& img = Element(w, sprite, canvas, at, size).AddComponent<Image>();
        img.sprite = sprite;
        img.color = color;
        return PixelsOf(at, size);
    };
    std::vector<Box> boxes;
    for (const Case& c : cases) boxes.push_back(place(c.sprite, c.image, c.size));
    const char* callers[] = {"PortraitRico", "PortraitMara"};
    Box callerBoxes[2];
    for (int i = 0; i < 2; ++i) callerBoxes[i] = place(callers[i], white, {160, 160});
    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    const Picture p = screen.Draw();

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].sprite);
        const Box& b = boxes[i];
        const int area = (b.x1 - b.x0) * (b.y1 - b.y0);
        EXPECT_GT(Count(p, b, cases[i].ink), area / 200) << "the glyph, in its ink";
        EXPECT_GT(Count(p, b, cases[i].image), area / 5) << "on its image";
    }
    // A portrait: its own tint (not the white image) behind a light figure.
    Color tint[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(callers[i]);
        const Box& b = callerBoxes[i];
        const unsigned char* corner = p.At(b.x0 + 3, b.y0 + 3);
        tint[i] = {corner[0] / 255.0f, corner[1] / 255.0f, corner[2] / 255.0f, 1};
        EXPECT_EQ(Count(p, {b.x0, b.y0, b.x0 + 10, b.y0 + 10}, white, 30), 0) << "tinted";
        EXPECT_GT(Count(p, {b.x0, b.y0, b.x1, b.y0 + 10}, tint[i], 10), 10 * (b.x1 - b.x0) * 9 / 10)
            << "the tint across the top";
        EXPECT_GT(Count(p, b, Color{0.93f, 0.93f, 0.9f, 1}, 30), (b.x1 - b.x0) * (b.y1 - b.y0) / 5)
            << "head and shoulders";
    }
    const float apart = std::abs(tint[0].r - tint[1].r) + std::abs(tint[0].g - tint[1].g) +
                        std::abs(tint[0].b - tint[1].b);
    EXPECT_GT(apart, 0.15f) << "two callers, two tints";
}

// The music tracks' covers are pictures of their own over the white image the player gives
// them: each hides the white, is more than one flat colour, and shows a colour the other
// covers do not.
TEST(Render, EveryTrackHasACoverOfItsOwn) {
    World w;
    GameObject& canvas = MakeCanvas(w);
    struct Cover {
        const char* sprite;
        Color own;
    };
    const Cover covers[] = {
        {"CoverNightDrive", {1.0f, 0.93f, 0.7f, 1}},     // the moon
        {"CoverNeonAvenue", {1.0f, 0.2f, 0.75f, 1}},     // the pink neon
        {"CoverRedlineRun", {0.95f, 0.1f, 0.1f, 1}},     // the red zone
        {"CoverHarbourLights", {1.0f, 0.82f, 0.3f, 1}},  // the lantern
    };
    std::vector<Box> boxes;
    for (size_t i = 0; i < std::size(covers); ++i) {
        const Vec2 at{100.0f + 440.0f * static_cast<float>(i), 400}, size{340, 340};
        auto& img = Element(w, covers[i].sprite, canvas, at, size).AddComponent<Image>();
        img.sprite = covers[i].sprite;
        img.color = Color::White();
        boxes.push_back(PixelsOf(at, size));
    }
    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    const Picture p = screen.Draw();

    for (size_t i = 0; i < std::size(covers); ++i) {
        SCOPED_TRACE(covers[i].sprite);
        const Box& b = boxes[i];
        const int area = (b.x1 - b.x0) * (b.y1 - b.y0);
        EXPECT_LT(Count(p, b, Color::White(), 8), area / 100) << "the white image is covered";
        const int own = Count(p, b, covers[i].own, 30);
        EXPECT_GT(own, area / 300) << "its own colour";
        for (size_t j = 0; j < std::size(covers); ++j) {
            if (j == i) continue;
            EXPECT_LT(Count(p, b, covers[j].own, 30), own / 4) << "not " << covers[j].sprite << "'s";
        }
        const unsigned char* c = p.At(b.x0 + 2, b.y0 + 2);
        const Color corner{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1};
        EXPECT_LT(Count(p, b, corner, 12), area * 9 / 10) << "a picture, not a flat fill";
    }
}

TEST(Render, SizeTagsScaleWithTheCanvasLikeTheTextAroundThem) {
    World w;
    GameObject& canvas = MakeCanvas(w);
    const Vec2 size{400, 300};
    const Vec2 plainAt{200, 400}, taggedAt{900, 400};
    for (auto [name, at, markup] : {std::tuple{"Plain", plainAt, "I"},
                                    std::tuple{"Tagged", taggedAt, "<size=150>I</size>"}}) {
        GameObject& o = Element(w, name, canvas, at, size);
        auto& t = o.AddComponent<Text>();
        t.fontSize = std::string(name) == "Plain" ? 150.0f : 40.0f;
        t.color = Color::White();
        t.SetText(markup);
    }
    Offscreen screen(w);
    OPEN_OR_SKIP(screen);
    const Picture p = screen.Draw();
    // The height of the white strokes in each box.
    auto inkHeight = [&](const Box& b) {
        int top = -1, bottom = -1;
        for (int y = b.y0; y < b.y1; ++y)
            if (Count(p, {b.x0, y, b.x1, y + 1}, Color::White(), 60) > 0) {
                if (top < 0) top = y;
                bottom = y;
            }
        return top < 0 ? 0 : bottom - top + 1;
    };
    const int plain = inkHeight(PixelsOf(plainAt, size));
    ASSERT_GT(plain, 40) << "150 units at 2/3 scale";
    EXPECT_NEAR(inkHeight(PixelsOf(taggedAt, size)), plain, 4);
}

}  // namespace
}  // namespace sl::frontend
