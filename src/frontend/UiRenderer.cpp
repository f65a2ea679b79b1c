/*
 * Paints one frame of the game's screen into Dear ImGui's background draw list. World-space texts
 * and the indicator marks go down first, then the canvases in their draw order, so the interface
 * covers the world's labels. Each canvas element passes through its enabled images and texts, then
 * its tick or slider, with positions turned from canvas units into window pixels on the way. A
 * full image that names a sprite also gets a vector picture looked up by that name, drawn in
 * coordinates relative to the image's box. The text code takes the two font pointers as they are,
 * so LoadFonts has to run before Draw.
 */
#include "frontend/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/IndicatorRenderer.h"

namespace sl::frontend {

namespace {

// Pixel size the font files are loaded at. Texts pass their own size with each draw call, so
// changing this doesn't change the layout.
constexpr float kAtlasSize = 48.0f;

// The given alpha multiplies the colour's own. A caller whose alpha already contains the colour's
// has to divide that out first, as DrawImage does, or it counts twice.
ImU32 ToImColor(const Color& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// Canvas units (y up) to window pixels (y down).
struct Mapper {
    // Window pixels per canvas unit.
    float scale;
    // Window height in pixels, from which y is subtracted.
    float height;
    // With scale 2 and height 1080, the point (100, 500) lands at (200, 80). Because y flips, a
    // rectangle's top-left pixel corner comes from its smallest x and its largest y.
    ImVec2 operator()(const Vec2& p) const { return ImVec2(p.x * scale, height - p.y * scale); }
};

// The pictures the game names have no artwork yet: each one a player has to tell apart gets a
// flat vector glyph over its image. A pen holds the box (pixels, top-left origin) and the glyph's
// coordinates: the box's centre at 0, its shorter half-side at 1, y down.
struct Pen {
    ImDrawList* dl;
    ImVec2 c;
    // Pixels per glyph unit: half of the box's shorter side.
    float s;
    ImU32 ink;    // the glyph
    ImU32 bg;     // the image's own colour, for cut-outs
    float alpha;  // the fade of the image's groups, for glyphs that colour their own background
    // The box's own corners in pixels, for pictures that must reach its edges where the longer
    // side runs past 1.
    ImVec2 mn, mx;

    // A box of 200 by 100 pixels gives s = 50, so y runs from -1 to 1 at the edges and x from -2
    // to 2. Glyphs that stay within 1 both ways therefore fit a box of any proportions.
    static Pen In(ImDrawList* dl, ImVec2 mn, ImVec2 mx, ImU32 ink, ImU32 bg, float alpha) {
        return Pen{dl,
                   ImVec2((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f),
                   std::min(mx.x - mn.x, mx.y - mn.y) * 0.5f,
                   ink,
                   bg,
                   alpha,
                   mn,
                   mx};
    }
    // The same colours in a square of the given half-side (pixels) round a centre.
    Pen Square(ImVec2 centre, float half) const {
        return Pen{dl,
                   centre,
                   half,
                   ink,
                   bg,
                   alpha,
                   ImVec2(centre.x - half, centre.y - half),
                   ImVec2(centre.x + half, centre.y + half)};
    }
    ImVec2 at(float x, float y) const { return ImVec2(c.x + x * s, c.y + y * s); }
    // For lengths such as radii, widths and roundings, which scale with the box but take no offset
    // from its centre.
    float len(float v) const { return v * s; }
    void Rect(float x0, float y0, float x1, float y1, ImU32 col, float round = 0,
              ImDrawFlags flags = 0) const {
        dl->AddRectFilled(at(x0, y0), at(x1, y1), col, len(round), flags);
    }
    void Disc(float x, float y, float r, ImU32 col) const {
        dl->AddCircleFilled(at(x, y), len(r), col, 32);
    }
    void Ring(float x, float y, float r, float width, ImU32 col) const {
        // The radius runs to the middle of the stroke, so half the width falls outside it.
        dl->AddCircle(at(x, y), len(r), col, 32, len(width));
    }
    void Line(float x0, float y0, float x1, float y1, float width, ImU32 col) const {
        dl->AddLine(at(x0, y0), at(x1, y1), col, len(width));
    }
    // The corners are in glyph units although their type is ImVec2; at() makes pixels of them
    // here. Passing points that have already been through at() would convert them twice.
    void Tri(ImVec2 a, ImVec2 b, ImVec2 d, ImU32 col) const {
        dl->AddTriangleFilled(at(a.x, a.y), at(b.x, b.y), at(d.x, d.y), col);
    }
    void Quad(ImVec2 a, ImVec2 b, ImVec2 d, ImVec2 e, ImU32 col) const {
        dl->AddQuadFilled(at(a.x, a.y), at(b.x, b.y), at(d.x, d.y), at(e.x, e.y), col);
    }
};

// A triangle pointing along (dx, dy).
void Arrow(const Pen& p, float dx, float dy) {
    // (px, py) is the direction turned a quarter, used to spread the base. For (-1, 0) the tip is
    // at (-0.6, 0) and the base corners at (0.45, -0.55) and (0.45, 0.55). The direction must have
    // length 1, as nothing normalises it.
    const float px = -dy, py = dx;
    p.Tri({dx * 0.6f, dy * 0.6f}, {-dx * 0.45f + px * 0.55f, -dy * 0.45f + py * 0.55f},
          {-dx * 0.45f - px * 0.55f, -dy * 0.45f - py * 0.55f}, p.ink);
}

void DoubleChevron(const Pen& p) {  // boost
    // Each chevron is 0.45 high and the second sits 0.45 lower, so its tip is level with the ends
    // of the first.
    for (float y : {-0.05f, 0.4f}) {
        const ImVec2 pts[3] = {p.at(-0.55f, y), p.at(0, y - 0.45f), p.at(0.55f, y)};
        p.dl->AddPolyline(pts, 3, p.ink, 0, p.len(0.16f));
    }
}

void StickBase(const Pen& p) {  // the helicopter's stick: a ring with a tip each way
    p.Ring(0, 0, 0.62f, 0.05f, p.ink);
    // Each tip runs from 0.78 out to 0.95, clear of the ring at 0.62.
    for (const ImVec2 d : {ImVec2(1, 0), ImVec2(-1, 0), ImVec2(0, 1), ImVec2(0, -1)}) {
        const float px = -d.y, py = d.x;
        p.Tri({d.x * 0.95f, d.y * 0.95f}, {d.x * 0.78f + px * 0.12f, d.y * 0.78f + py * 0.12f},
              {d.x * 0.78f - px * 0.12f, d.y * 0.78f - py * 0.12f}, p.ink);
    }
}

void ParkingSign(const Pen& p) {  // a ringed P
    p.dl->AddCircle(p.c, p.len(0.7f), p.ink, 0, p.len(0.12f));
    // Four bars make the letter: the stem, the top and bottom of the bowl, and its right side. The
    // hole is what they leave free, from x -0.08 to 0.06 and y -0.26 to -0.02.
    p.Rect(-0.25f, -0.4f, -0.08f, 0.4f, p.ink);
    p.Rect(-0.25f, -0.4f, 0.12f, -0.26f, p.ink);
    p.Rect(-0.25f, -0.02f, 0.12f, 0.12f, p.ink);
    p.Rect(0.06f, -0.4f, 0.22f, 0.12f, p.ink);
}

void PauseBars(const Pen& p) {
    p.Rect(-0.4f, -0.45f, -0.12f, 0.45f, p.ink);
    p.Rect(0.12f, -0.45f, 0.4f, 0.45f, p.ink);
}

void CameraBody(const Pen& p) {
    p.Rect(-0.26f, -0.5f, 0.22f, -0.2f, p.ink, 0.08f);  // the viewfinder hump
    p.Rect(-0.64f, -0.32f, 0.64f, 0.44f, p.ink, 0.14f);
    // Cut-outs are painted in the image's colour over the ink, so the order matters: the body,
    // then the wide disc, then the smaller ink disc inside it.
    p.Disc(0, 0.06f, 0.3f, p.bg);  // the lens
    p.Disc(0, 0.06f, 0.18f, p.ink);
    p.Disc(0.44f, -0.17f, 0.06f, p.bg);  // the flash
}

// An arc round the car with an arrowhead: the camera circling.
void CircularArrow(const Pen& p, bool crossed) {
    // The arc covers 270 degrees, from -54 at the upper right, round the bottom, to 216 at the
    // upper left. The open quarter is at the top.
    const float r = 0.52f, from = -0.3f * kPi, to = 1.2f * kPi;  // screen angles, clockwise
    p.dl->PathArcTo(p.c, p.len(r), from, to, 40);
    p.dl->PathStroke(p.ink, 0, p.len(0.13f));
    // The end of the arc, the direction of travel there and, below, the outward direction. The
    // arrowhead's tip lies 0.3 ahead of the end; its base lies 0.05 behind it and 0.24 to either
    // side.
    const ImVec2 end(std::cos(to) * r, std::sin(to) * r), dir(-std::sin(to), std::cos(to));
    const ImVec2 out(std::cos(to), std::sin(to));
    p.Tri({end.x + dir.x * 0.3f, end.y + dir.y * 0.3f},
          {end.x - dir.x * 0.05f + out.x * 0.24f, end.y - dir.y * 0.05f + out.y * 0.24f},
          {end.x - dir.x * 0.05f - out.x * 0.24f, end.y - dir.y * 0.05f - out.y * 0.24f}, p.ink);
    p.Disc(0, 0, 0.15f, p.ink);
    if (crossed) {
        // The wide stroke in the image's colour clears a margin of 0.085 on each side of the ink
        // stroke, so the bar stays distinct where it crosses the arc. It has to be drawn first.
        p.Line(-0.62f, 0.62f, 0.62f, -0.62f, 0.3f, p.bg);
        p.Line(-0.62f, 0.62f, 0.62f, -0.62f, 0.13f, p.ink);
    }
}

void Speaker(const Pen& p, bool muted) {
    // Moves the speaker to the left, which leaves the right side for the cross or the sound waves.
    const float dx = -0.12f;
    p.Rect(dx - 0.5f, -0.2f, dx - 0.2f, 0.2f, p.ink, 0.04f);
    p.Quad({dx - 0.22f, -0.2f}, {dx + 0.15f, -0.52f}, {dx + 0.15f, 0.52f}, {dx - 0.22f, 0.2f},
           p.ink);
    if (muted) {
        p.Line(0.24f, -0.24f, 0.66f, 0.24f, 0.13f, p.ink);
        p.Line(0.24f, 0.24f, 0.66f, -0.24f, 0.13f, p.ink);
    } else {
        for (float r : {0.28f, 0.5f}) {
            // The waves share the middle of the cone's wide edge as their centre and open about 50
            // degrees above and below the horizontal.
            p.dl->PathArcTo(p.at(dx + 0.15f, 0), p.len(r), -0.28f * kPi, 0.28f * kPi, 16);
            p.dl->PathStroke(p.ink, 0, p.len(0.1f));
        }
    }
}

void BlockArrowLeft(const Pen& p) {
    p.Tri({-0.68f, 0}, {-0.08f, -0.56f}, {-0.08f, 0.56f}, p.ink);
    // The shaft starts at -0.12, inside the head that ends at -0.08, so no gap shows between them.
    p.Rect(-0.12f, -0.22f, 0.64f, 0.22f, p.ink, 0.06f);
}

void Coin(const Pen& p) {
    p.Disc(0, 0, 0.64f, p.ink);
    p.Ring(0, 0, 0.47f, 0.08f, p.bg);
    // A glint: a four-pointed sparkle.
    p.Quad({0, -0.3f}, {0.09f, 0}, {0, 0.3f}, {-0.09f, 0}, p.bg);
    p.Quad({-0.3f, 0}, {0, -0.09f}, {0.3f, 0}, {0, 0.09f}, p.bg);
}

void Banknote(const Pen& p) {
    p.Rect(-0.78f, -0.44f, 0.78f, 0.44f, p.ink, 0.08f);
    p.Ring(0, 0, 0.2f, 0.08f, p.bg);
    for (float x : {-0.56f, 0.56f}) p.Disc(x, 0, 0.07f, p.bg);
}

void VideoPlay(const Pen& p) {
    p.dl->AddRect(p.at(-0.66f, -0.5f), p.at(0.66f, 0.5f), p.ink, p.len(0.16f), 0, p.len(0.1f));
    p.Tri({-0.18f, -0.27f}, {0.3f, 0}, {-0.18f, 0.27f}, p.ink);
}

void CarSide(const Pen& p) {
    p.Quad({-0.5f, -0.06f}, {-0.24f, -0.42f}, {0.36f, -0.42f}, {0.62f, -0.06f}, p.ink);  // cabin
    // The windows are cut before the body is drawn, because the body's top at -0.1 covers their
    // lower edge at -0.08.
    p.Quad({-0.38f, -0.08f}, {-0.19f, -0.33f}, {0.02f, -0.33f}, {0.02f, -0.08f}, p.bg);
    p.Quad({0.1f, -0.08f}, {0.1f, -0.33f}, {0.31f, -0.33f}, {0.5f, -0.08f}, p.bg);
    p.Rect(-0.92f, -0.1f, 0.92f, 0.32f, p.ink, 0.14f);  // body
    for (float x : {-0.5f, 0.5f}) {
        // A disc in the image's colour bites the wheel arch out of the body; the smaller tyre then
        // leaves a gap of 0.07 around itself.
        p.Disc(x, 0.32f, 0.27f, p.bg);
        p.Disc(x, 0.32f, 0.2f, p.ink);
        p.Disc(x, 0.32f, 0.07f, p.bg);
    }
}

void Star(const Pen& p) {
    ImVec2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        // The first point is straight up and the others follow every 72 degrees, with an inner
        // corner 36 degrees after each. The offset of 0.06 centres the star vertically: its top is
        // at -0.62 and its lower points at about 0.61.
        const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
        outer[i] = ImVec2(std::cos(a) * 0.68f, 0.06f + std::sin(a) * 0.68f);
        inner[i] = ImVec2(std::cos(a + kPi / 5) * 0.28f, 0.06f + std::sin(a + kPi / 5) * 0.28f);
    }
    // Each point joins the inner corners on both sides of it. (i + 4) % 5 is the one before, so
    // point 0 wraps round to corner 4.
    for (int i = 0; i < 5; ++i) p.Tri(outer[i], inner[i], inner[(i + 4) % 5], p.ink);
    // The middle covers the points' soft inner edges: a pixel larger, with hard edges, so no
    // seams show between the parts.
    ImVec2 px[5];
    // Adds one pixel to the inner radius: at 14 pixels the factor is 15/14. The lower bound of 1
    // keeps a tiny or empty box from dividing by zero.
    const float grow = 1.0f + 1.0f / std::max(p.len(0.28f), 1.0f);
    for (int i = 0; i < 5; ++i)
        px[i] = p.at(inner[i].x * grow, 0.06f + (inner[i].y - 0.06f) * grow);
    // The list is shared with everything drawn afterwards, so its flags are put back once the
    // middle is filled.
    const ImDrawListFlags flags = p.dl->Flags;
    p.dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    p.dl->AddConvexPolyFilled(px, 5, p.ink);
    p.dl->Flags = flags;
}

void ClockFace(const Pen& p) {
    p.Ring(0, 0, 0.6f, 0.11f, p.ink);
    // Four ticks, one at each quarter hour, just inside the ring.
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi / 2;
        p.Line(std::cos(a) * 0.4f, std::sin(a) * 0.4f, std::cos(a) * 0.5f, std::sin(a) * 0.5f,
               0.07f, p.ink);
    }
    p.Line(0, 0, 0, -0.38f, 0.1f, p.ink);
    p.Line(0, 0, 0.26f, 0.1f, 0.1f, p.ink);
    p.Disc(0, 0, 0.08f, p.ink);
}

// A card's countdown sits in its middle; the face goes in the space above it.
void CardClock(const Pen& p) {
    // Measured from the box's edges rather than in glyph units. A card of 120 by 200 gets its
    // centre 38 pixels below the top and a half-side of 34, so the face keeps to the top 72
    // pixels.
    const float w = p.mx.x - p.mn.x, h = p.mx.y - p.mn.y;
    ClockFace(p.Square(ImVec2(p.c.x, p.mn.y + h * 0.19f), std::min(w * 0.5f, h * 0.17f)));
}

// A button's countdown fills its middle; a small face at its left end.
void ButtonClock(const Pen& p) {
    // Both numbers follow the height, so a wide button doesn't enlarge the face. The square pokes
    // 0.03 of the height past the left end, but the ring inside it reaches about 0.65 of the
    // half-side and stays within the button.
    const float h = p.mx.y - p.mn.y;
    ClockFace(p.Square(ImVec2(p.mn.x + h * 0.2f, p.c.y), h * 0.23f));
}

void ChequeredFlag(const Pen& p) {
    p.Rect(-0.56f, -0.62f, -0.44f, 0.64f, p.ink, 0.04f);  // the pole
    const float x0 = -0.44f, y0 = -0.56f, cell = 0.27f;
    // The outline closes the flag where the unpainted squares meet its edge.
    p.dl->AddRect(p.at(x0, y0), p.at(x0 + 4 * cell, y0 + 3 * cell), p.ink, 0, 0, p.len(0.05f));
    // Painting the squares whose row and column add up to an even number fills six of the twelve;
    // the image shows through the rest.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2 == 0) {
                const float x = x0 + cell * static_cast<float>(col),
                            y = y0 + cell * static_cast<float>(row);
                p.Rect(x, y, x + cell, y + cell, p.ink);
            }
}

void Parcel(const Pen& p) {
    p.Rect(-0.58f, -0.44f, 0.58f, 0.52f, p.ink, 0.06f);
    p.Rect(-0.58f, -0.2f, 0.58f, -0.13f, p.bg);  // the lid's edge
    p.Rect(-0.09f, -0.44f, 0.09f, 0.52f, p.bg);  // tape
}

void Siren(const Pen& p) {
    // With y pointing down, the angles from pi to 2 pi are the upper half of the circle. Filling
    // the path closes it along the flat side at y = 0.2, just above the base.
    p.dl->PathArcTo(p.at(0, 0.2f), p.len(0.4f), kPi, 2 * kPi, 24);
    p.dl->PathFillConvex(p.ink);
    p.Rect(-0.58f, 0.24f, 0.58f, 0.46f, p.ink, 0.05f);
    p.Rect(-0.13f, -0.02f, -0.02f, 0.14f, p.bg, 0.03f);  // the glass's shine
    for (float a : {-0.5f, -0.25f, 0.0f}) {              // rays, left to right across the top
        // Gives -135, -90 and -45 degrees: up to the left, straight up, and up to the right. The
        // rays start at 0.56 from the dome's centre, outside its radius of 0.4.
        const float t = (a - 0.25f) * kPi;
        p.Line(std::cos(t) * 0.56f, 0.2f + std::sin(t) * 0.56f, std::cos(t) * 0.72f,
               0.2f + std::sin(t) * 0.72f, 0.09f, p.ink);
    }
}

void SirenStruckOut(const Pen& p) {  // a police car taken down
    Siren(p);
    p.Line(-0.62f, -0.62f, 0.62f, 0.62f, 0.16f, p.ink);
    p.Line(-0.62f, 0.62f, 0.62f, -0.62f, 0.16f, p.ink);
}

void Garage(const Pen& p) {
    const ImVec2 house[5] = {p.at(-0.66f, -0.1f), p.at(0, -0.62f), p.at(0.66f, -0.1f),
                             p.at(0.66f, 0.56f), p.at(-0.66f, 0.56f)};
    p.dl->AddConvexPolyFilled(house, 5, p.ink);
    p.Rect(-0.4f, 0.0f, 0.4f, 0.56f, p.bg);  // the door, with its slats
    // Slats in ink over the door's cut-out, so the door has to be painted first.
    for (float y : {0.14f, 0.28f, 0.42f}) p.Rect(-0.4f, y, 0.4f, y + 0.05f, p.ink);
}

// A stable tint per name, so each caller's portrait has its own colour.
ImU32 PortraitTint(std::string_view name, float alpha) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The unsigned 32-bit product is meant to wrap. The cast keeps characters above 127 from being
    // sign-extended where char is signed, which would give the same name another tint there.
    for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    float r, g, b;
    // Only the hue depends on the name: a hash of 725 gives 5 of 360 degrees. Saturation and
    // brightness are fixed, so the pale figure stands out on any tint.
    ImGui::ColorConvertHSVtoRGB(static_cast<float>(h % 360u) / 360.0f, 0.5f, 0.62f, r, g, b);
    return ToImColor(Color{r, g, b, 1}, alpha);
}

void Portrait(const Pen& p, std::string_view name) {
    p.dl->AddRectFilled(p.mn, p.mx, PortraitTint(name, p.alpha));
    // Slightly see-through, which is fine as head and shoulders don't overlap: the head ends at
    // 0.08 and the shoulders begin at 0.24.
    const ImU32 figure = ToImColor(Color{0.93f, 0.93f, 0.9f, 0.92f}, p.alpha);
    // The box's lower edge in glyph units, so the shoulders reach it in a tall box too. A box of
    // 100 by 160 gives 80 / 50 = 1.6. DrawGlyph widens the box by a pixel each way first, which
    // keeps an empty one from dividing by zero.
    const float bottom = (p.mx.y - p.c.y) / p.s;
    p.Rect(-0.66f, 0.24f, 0.66f, bottom, figure, 0.5f, ImDrawFlags_RoundCornersTop);
    p.Disc(0, -0.24f, 0.32f, figure);
}

// ---- Album covers: small pictures of their own, each with its own colours -----------------

ImU32 Art(const Pen& p, float r, float g, float b, float a = 1.0f) {
    // The covers ignore the pen's ink and take their colours from here, so that they still fade
    // with the image's groups.
    return ToImColor(Color{r, g, b, a}, p.alpha);
}

// The whole box from top to bottom in two colours.
void Backdrop(const Pen& p, ImU32 top, ImU32 bottom, float y0 = -1.0f, float y1 = 1.0f) {
    // Limits of -1 and 1 stand for the box's real edges. In a box of 100 by 160, at(0, -1) is 30
    // pixels below the top, and that strip would stay bare if the limit were taken literally.
    const ImVec2 a(p.mn.x, y0 <= -1.0f ? p.mn.y : p.at(0, y0).y);
    const ImVec2 b(p.mx.x, y1 >= 1.0f ? p.mx.y : p.at(0, y1).y);
    p.dl->AddRectFilledMultiColor(a, b, top, top, bottom, bottom);
}

// A stroke with a soft wider glow under it, as a neon tube.
void Neon(const Pen& p, const ImVec2* pts, int n, bool closed, float r, float g, float b) {
    // The points are already in pixels, unlike those given to Tri and Quad, while the widths are
    // in glyph units. The glow goes first so that the bright core lies on top.
    p.dl->AddPolyline(pts, n, Art(p, r, g, b, 0.3f), closed ? ImDrawFlags_Closed : 0, p.len(0.16f));
    p.dl->AddPolyline(pts, n, Art(p, r, g, b), closed ? ImDrawFlags_Closed : 0, p.len(0.06f));
}

// A road running to the horizon under a night sky with a crescent moon.
void CoverNightDrive(const Pen& p) {
    // Sky, ground and road all start from this line; moving it moves them together.
    const float horizon = 0.12f;
    Backdrop(p, Art(p, 0.04f, 0.04f, 0.16f), Art(p, 0.36f, 0.12f, 0.44f), -1.0f, horizon);
    Backdrop(p, Art(p, 0.08f, 0.05f, 0.12f), Art(p, 0.03f, 0.02f, 0.05f), horizon, 1.0f);
    for (const ImVec2 star : {ImVec2(-0.7f, -0.75f), ImVec2(-0.35f, -0.55f), ImVec2(-0.8f, -0.3f),
                              ImVec2(0.1f, -0.8f), ImVec2(0.8f, -0.15f), ImVec2(-0.1f, -0.35f)})
        p.Disc(star.x, star.y, 0.025f, Art(p, 0.9f, 0.9f, 1.0f));
    p.Disc(0.45f, -0.52f, 0.24f, Art(p, 1.0f, 0.93f, 0.7f));
    p.Disc(0.56f, -0.6f, 0.21f, Art(p, 0.15f, 0.07f, 0.26f));  // the sky, cutting the crescent
    p.Quad({-0.05f, horizon}, {0.05f, horizon}, {0.8f, 1.0f}, {-0.8f, 1.0f}, Art(p, 0.17f, 0.16f, 0.22f));
    p.Line(-0.05f, horizon, -0.8f, 1.0f, 0.03f, Art(p, 0.75f, 0.7f, 0.85f));
    p.Line(0.05f, horizon, 0.8f, 1.0f, 0.03f, Art(p, 0.75f, 0.7f, 0.85f));
    // Centre dashes, longer and wider as they come nearer.
    for (float t : {0.08f, 0.22f, 0.42f, 0.7f}) {
        // At t = 0.08 a dash runs from about 0.19 to 0.25, and at t = 0.7 from about 0.74 to 0.91,
        // so the spacing and the length grow towards the viewer.
        const float y0 = horizon + (1.0f - horizon) * t, y1 = y0 + 0.05f + 0.18f * t;
        const float w0 = 0.005f + 0.04f * t, w1 = w0 + 0.012f;
        p.Quad({-w0, y0}, {w0, y0}, {w1, y1}, {-w1, y1}, Art(p, 0.88f, 0.88f, 0.92f));
    }
    for (float x : {-0.035f, 0.035f}) p.Disc(x, horizon + 0.05f, 0.022f, Art(p, 0.95f, 0.12f, 0.15f));
}

// Street fronts with lit windows under a neon ring and tube.
void CoverNeonAvenue(const Pen& p) {
    Backdrop(p, Art(p, 0.07f, 0.02f, 0.12f), Art(p, 0.24f, 0.04f, 0.3f));
    const ImU32 wall = Art(p, 0.04f, 0.02f, 0.07f);
    // Each row holds a block's left edge, right edge and top; all of them go down to 1.
    const float blocks[][3] = {{-1.0f, -0.55f, 0.05f}, {-0.55f, -0.2f, -0.25f}, {-0.2f, 0.2f, 0.3f},
                               {0.2f, 0.6f, -0.4f}, {0.6f, 1.0f, 0.1f}};
    for (const auto& b : blocks) {
        p.Rect(b[0], b[2], b[1], 1.0f, wall);
        for (float y = b[2] + 0.1f; y < 0.8f; y += 0.17f)
            for (float x = b[0] + 0.08f; x + 0.08f < b[1]; x += 0.14f) {
                // The pattern is worked out from the position, so it stays the same from frame to
                // frame. Adding 2 keeps the sum positive for the remainder. In the first block's
                // first row, x = -0.92 and y = 0.15 give 18, which is dark; the next window gives
                // 19, which is lit.
                const bool lit = static_cast<int>((x + 2.0f) * 7.0f + (y + 2.0f) * 5.0f) % 3 != 0;
                if (lit) p.Rect(x, y, x + 0.06f, y + 0.07f, Art(p, 0.3f, 0.9f, 1.0f, 0.85f));
            }
    }
    std::array<ImVec2, 40> ring;
    for (size_t i = 0; i < ring.size(); ++i) {
        // Dividing by the number of points leaves the last one a step short of the first; Neon
        // closes the loop.
        const float a = static_cast<float>(i) * 2 * kPi / static_cast<float>(ring.size());
        ring[i] = p.at(std::cos(a) * 0.3f, -0.55f + std::sin(a) * 0.3f);
    }
    Neon(p, ring.data(), static_cast<int>(ring.size()), true, 1.0f, 0.2f, 0.75f);
    const ImVec2 tube[4] = {p.at(-0.7f, -0.05f), p.at(0.7f, -0.05f), p.at(0.7f, 0.08f), p.at(-0.7f, 0.08f)};
    Neon(p, tube, 4, true, 0.3f, 0.95f, 1.0f);
    const ImVec2 kerb[2] = {p.at(-1.0f, 0.9f), p.at(1.0f, 0.9f)};
    Neon(p, kerb, 2, false, 1.0f, 0.2f, 0.75f);
}

// A rev counter with its needle in the red.
void CoverRedlineRun(const Pen& p) {
    Backdrop(p, Art(p, 0.09f, 0.09f, 0.1f), Art(p, 0.3f, 0.03f, 0.03f));
    // The dial sweeps 270 degrees clockwise from the lower left (135) to the lower right (405).
    // Red starts at 333, and the needle below, at 369, lies inside it.
    const float r = 0.66f, from = 0.75f * kPi, to = 2.25f * kPi, red = 1.85f * kPi;
    p.dl->PathArcTo(p.at(0, 0.08f), p.len(r), from, red, 40);
    p.dl->PathStroke(Art(p, 0.55f, 0.55f, 0.6f), 0, p.len(0.1f));
    p.dl->PathArcTo(p.at(0, 0.08f), p.len(r), red, to, 16);
    p.dl->PathStroke(Art(p, 0.95f, 0.1f, 0.1f), 0, p.len(0.16f));
    // Nine marks for eight steps, so both ends of the dial get one.
    for (int i = 0; i <= 8; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / 8.0f;
        p.Line(std::cos(a) * 0.42f, 0.08f + std::sin(a) * 0.42f, std::cos(a) * 0.52f,
               0.08f + std::sin(a) * 0.52f, 0.05f, Art(p, 0.92f, 0.92f, 0.92f));
    }
    const float needle = 2.05f * kPi;
    p.Line(0, 0.08f, std::cos(needle) * 0.6f, 0.08f + std::sin(needle) * 0.6f, 0.07f,
           Art(p, 1.0f, 0.45f, 0.1f));
    p.Disc(0, 0.08f, 0.11f, Art(p, 0.7f, 0.7f, 0.72f));
    p.Rect(-0.5f, 0.72f, 0.5f, 0.8f, Art(p, 0.95f, 0.1f, 0.1f), 0.04f);  // a stripe for speed
}

// A lighthouse at dusk, its beam across the sky and the lights of the quay on the water.
void CoverHarbourLights(const Pen& p) {
    const float horizon = 0.3f;
    Backdrop(p, Art(p, 0.04f, 0.07f, 0.2f), Art(p, 0.42f, 0.3f, 0.42f), -1.0f, horizon);
    Backdrop(p, Art(p, 0.06f, 0.13f, 0.24f), Art(p, 0.02f, 0.04f, 0.1f), horizon, 1.0f);
    const ImVec2 lamp(-0.5f, -0.42f);
    // Drawn before the tower and the lantern, which then cover the point where the beam starts.
    p.Tri(lamp, {1.0f, -0.75f}, {1.0f, -0.3f}, Art(p, 1.0f, 0.85f, 0.4f, 0.35f));  // the beam
    p.Rect(0.25f, horizon - 0.07f, 1.0f, horizon, Art(p, 0.05f, 0.05f, 0.08f));   // the quay
    p.Quad({-0.6f, horizon}, {-0.57f, -0.34f}, {-0.43f, -0.34f}, {-0.4f, horizon}, Art(p, 0.92f, 0.92f, 0.9f));
    for (float y : {-0.2f, 0.05f})  // red bands
        p.Quad({-0.585f, y + 0.12f}, {-0.578f, y}, {-0.422f, y}, {-0.415f, y + 0.12f}, Art(p, 0.8f, 0.12f, 0.12f));
    p.Rect(-0.56f, -0.5f, -0.44f, -0.34f, Art(p, 1.0f, 0.82f, 0.3f));  // the lantern
    p.Tri({-0.6f, -0.5f}, {-0.5f, -0.62f}, {-0.4f, -0.5f}, Art(p, 0.55f, 0.1f, 0.1f));
    // Lights along the quay and their broken reflections.
    for (float x : {0.35f, 0.55f, 0.75f, 0.92f}) {
        p.Disc(x, horizon - 0.1f, 0.03f, Art(p, 1.0f, 0.75f, 0.3f));
        for (int k = 0; k < 3; ++k) {
            // Each reflection lies 0.12 lower and is 0.02 narrower than the one before.
            const float y = horizon + 0.08f + 0.12f * static_cast<float>(k), w = 0.05f - 0.01f * static_cast<float>(k);
            p.Rect(x - w, y, x + w, y + 0.025f, Art(p, 1.0f, 0.75f, 0.3f, 0.7f));
        }
    }
    for (int k = 0; k < 4; ++k) {  // the lighthouse's own
        const float y = horizon + 0.06f + 0.13f * static_cast<float>(k);
        // Both ends move in by 0.02 a step, so the width shrinks from 0.16 to 0.04.
        p.Rect(-0.58f + 0.02f * static_cast<float>(k), y, -0.42f - 0.02f * static_cast<float>(k), y + 0.03f,
               Art(p, 0.92f, 0.92f, 0.9f, 0.5f));
    }
}

using GlyphFn = void (*)(const Pen&);
// One row of the sprite table. The functions are plain pointers, so a lambda used in a row can't
// capture anything.
struct NamedGlyph {
    // Compared with the image's sprite name exactly, including case.
    std::string_view sprite;
    GlyphFn draw;
    bool fillsBox = false;  // a picture of its own colours, over its whole image
};
// Searched from the top, and the first match is drawn. A name without a row leaves the image as a
// plain coloured box, so a new picture needs its function and a row here.
constexpr NamedGlyph kGlyphs[] = {
    {"SteerLeftButton", [](const Pen& p) { Arrow(p, -1, 0); }},
    {"SteerRightButton", [](const Pen& p) { Arrow(p, 1, 0); }},
    {"ThrottleButton", [](const Pen& p) { Arrow(p, 0, -1); }},
    {"BrakeButton", [](const Pen& p) { Arrow(p, 0, 1); }},
    {"NitroButton", DoubleChevron},
    {"Nitro", DoubleChevron},  // the charges look like the button that spends them
    {"HandbrakeButton", ParkingSign},
    {"Pause", PauseBars},
    {"Camera", CameraBody},
    {"OrbitOn", [](const Pen& p) { CircularArrow(p, false); }},
    {"OrbitOff", [](const Pen& p) { CircularArrow(p, true); }},
    {"MuteIcon", [](const Pen& p) { Speaker(p, true); }},
    {"MapArrow", BlockArrowLeft},  // points at the corner map beside it
    {"Gold", Coin},
    {"Money", Banknote},
    {"FreeReward", VideoPlay},
    {"FreeCar", CarSide},
    {"Badge", Star},
    {"TimerCard", CardClock},
    {"TimerButton", ButtonClock},
    {"IconRace", ChequeredFlag},
    {"IconDelivery", Parcel},
    {"IconCopSmash", Siren},
    {"CopTakenDown", SirenStruckOut},
    {"IconGarage", Garage},
    {"HeliStick", StickBase},
    {"CoverNightDrive", CoverNightDrive, true},  // the music tracks' covers
    {"CoverNeonAvenue", CoverNeonAvenue, true},
    {"CoverRedlineRun", CoverRedlineRun, true},
    {"CoverHarbourLights", CoverHarbourLights, true},
};

// Light ink on dark images, dark ink on light ones; opaque, as a glyph's parts overlap.
Color InkFor(const Color& c) {
    // Green weighs most, as the eye sees it brightest: pure green gives 0.72 and gets dark ink,
    // pure red gives 0.21 and gets light ink. The image's alpha plays no part.
    const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return luma > 0.6f ? Color{0.1f, 0.1f, 0.12f, 1} : Color{0.96f, 0.96f, 0.96f, 1};
}

// The alpha is the fade of the image's groups, without the image's own alpha. That one reaches the
// cut-out colour through the image's colour, while the ink takes the fade alone.
void DrawGlyph(ImDrawList* dl, const std::string& sprite, ImVec2 mn, ImVec2 mx, const Color& image,
               float alpha) {
    const Pen pen =
        Pen::In(dl, mn, mx, ToImColor(InkFor(image), alpha), ToImColor(image, alpha), alpha);
    // Portraits are matched by prefix, before the table, and the whole name goes into the tint.
    if (sprite.starts_with("Portrait")) {
        const ImVec2 outMn(mn.x - 1, mn.y - 1), outMx(mx.x + 1, mx.y + 1);  // the image's soft rim
        dl->PushClipRect(outMn, outMx, true);
        Portrait(Pen::In(dl, outMn, outMx, pen.ink, pen.bg, alpha), sprite);
        dl->PopClipRect();
        return;
    }
    for (const NamedGlyph& g : kGlyphs) {
        if (g.sprite != sprite) continue;
        // Draws and ends the search. An ordinary glyph gets no clip rectangle of its own.
        if (!g.fillsBox) return g.draw(pen);
        // Over the image's soft rim too (up to a pixel and a half out on a fractional edge), so
        // none of the image shows round the picture.
        const ImVec2 outMn(mn.x - 2, mn.y - 2), outMx(mx.x + 2, mx.y + 2);
        dl->PushClipRect(outMn, outMx, true);
        // The pen is built again from the widened box, so the backdrops reach the new edges; the
        // first pen would stop at the image's.
        g.draw(Pen::In(dl, outMn, outMx, pen.ink, pen.bg, alpha));
        dl->PopClipRect();
        return;
    }
}

// Toggles show a tick while on; sliders a track filled up to their value, with a handle.
void DrawControl(ImDrawList* dl, const GameObject& obj, const RectTransform& rt,
                 const Mapper& map) {
    auto* toggle = obj.GetComponent<Toggle>();
    auto* slider = obj.GetComponent<Slider>();
    // An object without an enabled toggle or slider has nothing to show here.
    if (!(toggle && toggle->IsEnabled()) && !(slider && slider->IsEnabled())) return;
    float alpha = CanvasGroup::EffectiveAlpha(obj);
    const Selectable* control = toggle ? static_cast<const Selectable*>(toggle) : slider;
    // A control that can't be used is drawn at half strength, on top of its groups' fade.
    if (!control->IsInteractable()) alpha *= 0.5f;
    if (alpha <= 0.001f) return;
    const Rect r = rt.GetCanvasRect();
    const ImVec2 mn = map({r.x, r.yMax()}), mx = map({r.xMax(), r.y});
    const float w = mx.x - mn.x, h = mx.y - mn.y;
    const ImU32 light = ToImColor(Color{0.96f, 0.96f, 0.96f, 1}, alpha);
    if (toggle && toggle->IsEnabled() && toggle->IsOn()) {
        // Sized by the shorter side, so the tick keeps its shape in a wide box.
        const float s = std::min(w, h);
        const ImVec2 c((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f);
        const ImVec2 tick[3] = {ImVec2(c.x - s * 0.3f, c.y),
                                ImVec2(c.x - s * 0.08f, c.y + s * 0.24f),
                                ImVec2(c.x + s * 0.32f, c.y - s * 0.26f)};
        dl->AddPolyline(tick, 3, light, 0, s * 0.12f);
    }
    if (slider && slider->IsEnabled()) {
        const float t = std::clamp(slider->GetNormalizedValue(), 0.0f, 1.0f);
        // A row 20 pixels high gets a track 6 pixels thick and a handle of radius 8. The minimums
        // keep both visible on very thin rows.
        const float cy = (mn.y + mx.y) * 0.5f, half = std::max(2.0f, h * 0.15f);
        // The handle's centre travels the full width, so at either end half of the handle hangs
        // over the track.
        const float x = mn.x + w * t;
        dl->AddRectFilled(ImVec2(mn.x, cy - half), ImVec2(mx.x, cy + half),
                          ToImColor(Color{0.1f, 0.1f, 0.12f, 0.8f}, alpha));
        dl->AddRectFilled(ImVec2(mn.x, cy - half), ImVec2(x, cy + half),
                          ToImColor(Color{1.0f, 0.72f, 0.1f, 1}, alpha));
        dl->AddCircleFilled(ImVec2(x, cy), std::max(4.0f, h * 0.4f), light);
    }
}

void DrawImage(ImDrawList* dl, const Image& img, const RectTransform& rt, const Mapper& map) {
    const float alpha = img.EffectiveAlpha();
    if (alpha <= 0.001f || img.color.a <= 0.001f) return;
    // ToImColor multiplies the colour's own alpha in again, so it is divided out here. A colour
    // alpha of 0.5 in groups at 0.8 gives 0.4 / 0.5 = 0.8, and the result is 0.4 again. Nearly
    // transparent colours have returned above.
    const ImU32 col = ToImColor(img.color, alpha / std::max(img.color.a, 1e-6f));
    auto corners = rt.GetCanvasCorners();  // lower-left, upper-left, upper-right, lower-right
    const float fill = img.fillMethod == FillMethod::None ? 1.0f : img.GetFillAmount();
    if (fill <= 0.0f) return;
    // A full radial image goes on to the plain quad below, which gives it its square corners and
    // its glyph.
    if (img.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
        const Vec2 c = (corners[0] + corners[2]) * 0.5f;
        // Half the diagonal, so the sector reaches the corners: 50 for a box of 60 by 80.
        const float r = glm::length(corners[2] - corners[0]) * 0.5f;
        // Origin: 0 bottom, 1 right, 2 top, 3 left; ImGui angles run clockwise from +x on screen.
        const float startTable[4] = {kPi / 2, 0, -kPi / 2, kPi};
        const float start = startTable[std::clamp(img.fillOrigin, 0, 3)];
        // Positive angles run clockwise on screen. A quarter filled clockwise from the top starts
        // at -pi/2 and ends at 0, pointing right.
        const float sweep = 2 * kPi * fill * (img.fillClockwise ? 1.0f : -1.0f);
        // Starting the path at the centre makes the filled shape a slice of pie instead of a
        // segment cut off by a chord.
        dl->PathLineTo(map(c));
        dl->PathArcTo(map(c), r * map.scale, start, start + sweep, 40);
        dl->PathFillConvex(col);
        return;
    }
    if (img.fillMethod == FillMethod::Horizontal) {
        const bool fromRight = img.fillOrigin == 1;
        // Copies of the corners, as the array is overwritten below. Moving corners along the edges
        // also keeps the shape right when the box isn't upright.
        const Vec2 l0 = corners[0], l1 = corners[1], r0 = corners[3], r1 = corners[2];
        if (fromRight) {
            // The right edge stays. For a box from x 0 to 200 at a quarter, the left edge moves to
            // 150; in the other branch the right edge moves to 50.
            corners[0] = r0 + (l0 - r0) * fill;
            corners[1] = r1 + (l1 - r1) * fill;
        } else {
            corners[3] = l0 + (r0 - l0) * fill;
            corners[2] = l1 + (r1 - l1) * fill;
        }
    } else if (img.fillMethod == FillMethod::Vertical) {
        // As with the horizontal fill, origin 1 holds the far edge: the top stays and the bottom
        // edge moves up towards it.
        const bool fromTop = img.fillOrigin == 1;
        const Vec2 b0 = corners[0], b1 = corners[3], t0 = corners[1], t1 = corners[2];
        if (fromTop) {
            corners[0] = t0 + (b0 - t0) * fill;
            corners[3] = t1 + (b1 - t1) * fill;
        } else {
            corners[1] = b0 + (t0 - b0) * fill;
            corners[2] = b1 + (t1 - b1) * fill;
        }
    }
    dl->AddQuadFilled(map(corners[0]), map(corners[1]), map(corners[2]), map(corners[3]), col);
    // Glyphs are laid out over the whole box, so an image that is partly filled goes without one.
    if (!img.sprite.empty() && fill >= 1.0f) {
        const Rect r = rt.GetCanvasRect();
        DrawGlyph(dl, img.sprite, map({r.x, r.yMax()}), map({r.xMax(), r.y}), img.color,
                  alpha / std::max(img.color.a, 1e-6f));
    }
}

// The two faces a line can mix. The pointers are borrowed from ImGui's font atlas.
struct Layout {
    ImFont* regular;
    ImFont* bold;
};

// Width of a styled line in pixels.
float RunsWidth(const std::vector<TextRun>& runs, const Layout& f, float size) {
    float w = 0;
    for (const auto& r : runs) {
        ImFont* font = r.bold ? f.bold : f.regular;
        // A size of 0 means the run has no size of its own. DrawRuns makes the same choice of font
        // and size; if the two differed, centred and right-aligned lines would shift.
        const float s = r.size > 0 ? r.size : size;
        w += font->CalcTextSizeA(s, 1e9f, 0, r.text.c_str()).x;
    }
    return w;
}

// Draws runs with the alignment inside a pixel box (top-left origin). A run's own size (a size
// tag) is in the text's units, which runScale turns into pixels as it does the text's size.
void DrawRuns(ImDrawList* dl, std::vector<TextRun> runs, const Layout& f, float size,
              TextAnchor align, ImVec2 boxMin, ImVec2 boxMax, float alpha, float runScale) {
    // The runs came in by value, so the caller's stay unscaled. A size of 0 stays 0 and still
    // stands for the text's size.
    for (auto& r : runs) r.size *= runScale;
    // The same lines the engine measures the text by.
    const std::vector<std::vector<TextRun>> lines = SplitLines(runs);
    // The line step follows the text's size, even when a run in the line is larger.
    const float lineH = size * kLineHeight;
    const float totalH = lineH * static_cast<float>(lines.size());
    const int a = static_cast<int>(align);
    // The anchors count row by row from the upper left: 5 gives column 2 and row 1, the middle
    // right.
    const int col = a % 3, row = a / 3;
    float y = row == 0 ? boxMin.y : row == 1 ? (boxMin.y + boxMax.y - totalH) * 0.5f : boxMax.y - totalH;
    for (const auto& line : lines) {
        const float w = RunsWidth(line, f, size);
        float x = col == 0 ? boxMin.x : col == 1 ? (boxMin.x + boxMax.x - w) * 0.5f : boxMax.x - w;
        for (const auto& r : line) {
            ImFont* font = r.bold ? f.bold : f.regular;
            const float s = r.size > 0 ? r.size : size;
            // Shifts the run so that smaller text sits near the foot of the line: in a 40-pixel
            // text, a 30-pixel run starts 10 pixels lower.
            dl->AddText(font, s, ImVec2(x, y + (size - s)), ToImColor(r.color, alpha), r.text.c_str());
            x += font->CalcTextSizeA(s, 1e9f, 0, r.text.c_str()).x;
        }
        y += lineH;
    }
}

}  // namespace

// Returns false when it had to settle for ImGui's built-in font; text can be drawn either way, as
// both pointers are set.
bool UiRenderer::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/"};
    for (const char* d : dirs) {
        const std::string reg = std::string(d) + "DejaVuSans.ttf";
        const std::string bold = std::string(d) + "DejaVuSans-Bold.ttf";
        if (!std::filesystem::exists(reg)) continue;
        regular_ = io.Fonts->AddFontFromFileTTF(reg.c_str(), kAtlasSize);
        // Without the bold file the regular face serves for both, so bold runs keep a usable font.
        bold_ = std::filesystem::exists(bold) ? io.Fonts->AddFontFromFileTTF(bold.c_str(), kAtlasSize)
                                              : regular_;
    }
    if (!regular_) {
        regular_ = bold_ = io.Fonts->AddFontDefault();
        return false;
    }
    return true;
}

// Call it between ImGui's NewFrame and Render. Without a main camera the world texts and marks are
// left out and the canvases are still drawn.
void UiRenderer::Draw(World& world, int width, int height) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const Layout fonts{regular_, bold_};
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));

    // World-space texts first, under the interface.
    if (Camera* cam = Camera::Main(world)) {
        for (Text3D* t : world.FindComponents<Text3D>()) {
            if (!t->IsActiveAndEnabled()) continue;
            const Vec3 p = cam->WorldToScreenPoint(t->GetTransform().GetPosition(), screen);
            // Drops texts behind the camera or right at it, which also keeps the division by p.z
            // below away from zero.
            if (p.z <= 0.1f) continue;
            // Pixel height of a line of characterSize metres at that distance.
            const float px = t->characterSize * static_cast<float>(height) /
                             (2.0f * p.z * std::tan(cam->fieldOfView * kDeg2Rad * 0.5f));
            // Too small to read. For scale, one metre at a distance of 10 with a 60 degree field
            // of view is about 94 pixels in a window 1080 high.
            if (px < 3.0f) continue;
            const auto runs = RichText::Runs(t->GetText(), t->color);
            // Caps the size of a text close to the camera. The run scale below comes from the
            // capped size, so size tags shrink with it.
            const float lineSize = std::min(px, 200.0f);
            // Both corners are the same point, so the alignment decides which side of that point
            // the text grows towards.
            DrawRuns(dl, runs, fonts, lineSize, t->alignment, ImVec2(p.x, p.y), ImVec2(p.x, p.y),
                     1.0f, t->characterSize > 0 ? lineSize / t->characterSize : 1.0f);
        }
        if (IndicatorRenderer* ind = IndicatorRenderer::Find(world)) {
            const Vec2 ref = ind->screenSize;
            // The marks were placed on a screen of the renderer's own size: with a reference width
            // of 1920 and a window of 960, x is halved. The lower bound of 1 avoids dividing by
            // zero.
            const float sx = screen.x / std::max(ref.x, 1.0f), sy = screen.y / std::max(ref.y, 1.0f);
            for (const auto& m : ind->Marks()) {
                const ImVec2 c(m.projection.screen.x * sx, m.projection.screen.y * sy);
                const Vec4& sc = m.style.color;
                const ImU32 col = ToImColor(Color{sc.x, sc.y, sc.z, sc.w}, 1.0f);
                if (m.projection.onScreen) {
                    dl->AddCircleFilled(c, 14.0f, col);
                    dl->AddCircle(c, 14.0f, IM_COL32(255, 255, 255, 220), 0, 3.0f);
                } else {
                    // Angles count anticlockwise with y up, so the sign is turned: 90 degrees puts
                    // the tip 22 pixels above the centre. The two back corners lie about 143
                    // degrees to either side of it.
                    const float a = -m.projection.arrowAngle * kDeg2Rad;  // screen y is down
                    const ImVec2 tip(c.x + std::cos(a) * 22, c.y + std::sin(a) * 22);
                    const ImVec2 l(c.x + std::cos(a + 2.5f) * 16, c.y + std::sin(a + 2.5f) * 16);
                    const ImVec2 r(c.x + std::cos(a - 2.5f) * 16, c.y + std::sin(a - 2.5f) * 16);
                    dl->AddTriangleFilled(tip, l, r, col);
                }
            }
        }
    }

    for (Canvas* canvas : Canvas::InDrawOrder(world)) {
        // Assigns through the returned reference, so the world holds the window's current size
        // before this canvas's scale and rectangles are read.
        GetScreenSize(world) = ScreenSize{screen.x, screen.y};
        const Mapper map{canvas->ScaleFactor(), screen.y};
        for (RectTransform* rt : canvas->Elements()) {
            const GameObject& obj = rt->GetGameObject();
            for (const auto& c : obj.Components()) {
                if (!c->IsEnabled()) continue;
                if (auto* img = dynamic_cast<Image*>(c.get())) {
                    DrawImage(dl, *img, *rt, map);
                } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                    // The runs' colours bring their own alpha, so the text's is divided out as for
                    // images.
                    const float alpha = text->EffectiveAlpha() / std::max(text->color.a, 1e-6f);
                    // Goes on to the next component; the element's toggle or slider is still drawn
                    // after the loop.
                    if (alpha <= 0.001f) continue;
                    const Rect r = rt->GetCanvasRect();
                    const ImVec2 mn = map({r.x, r.yMax()}), mx = map({r.xMax(), r.y});
                    const auto runs = text->richText
                                          ? text->GetRuns()
                                          : std::vector<TextRun>{TextRun{text->GetText(), text->color}};
                    // Shrunk to fit its box, as the layout checks measure it.
                    const float fitted = FittedFontSize(*text);
                    // Size tags shrink along with the text. A 40-unit text fitted to 30 gives
                    // 0.75, so a tag of 20 at a canvas scale of 2 becomes 30 pixels.
                    const float shrink = text->fontSize > 0 ? fitted / text->fontSize : 1.0f;
                    // Text is cut off outside its box, with 4 pixels to spare for strokes that
                    // overhang it.
                    dl->PushClipRect(ImVec2(mn.x - 4, mn.y - 4), ImVec2(mx.x + 4, mx.y + 4), true);
                    DrawRuns(dl, runs, fonts, fitted * map.scale, text->alignment, mn, mx, alpha,
                             map.scale * shrink);
                    dl->PopClipRect();
                }
            }
            // Comes after the element's own images and texts, so the tick and the handle lie on
            // top of them, while later elements can still cover all of it.
            DrawControl(dl, obj, *rt, map);
        }
    }
}

}  // namespace sl::frontend
