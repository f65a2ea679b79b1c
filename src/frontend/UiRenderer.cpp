#include "frontend/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicles/Camera.h"
#include "platform/vehicles/IndicatorRenderer.h"

namespace sl::frontend {

namespace {

constexpr float kAtlasSize = 48.0f;

ImU32 ToImColor(const Color& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// Canvas units (y up) to window pixels (y down).
struct Mapper {
    float scale;
    float height;
    ImVec2 operator()(const Vec2& p) const { return ImVec2(p.x * scale, height - p.y * scale); }
};

// The pictures the game names have no artwork yet; the on-screen driving controls get a glyph
// each so a player can tell them apart, drawn over their image in the box (pixels, top-left).
void DrawGlyph(ImDrawList* dl, const std::string& sprite, ImVec2 mn, ImVec2 mx, ImU32 col) {
    const float w = mx.x - mn.x, h = mx.y - mn.y, s = std::min(w, h) * 0.5f;
    const ImVec2 c((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f);
    auto at = [&](float x, float y) { return ImVec2(c.x + x * s, c.y + y * s); };  // y down
    auto arrow = [&](float dx, float dy) {  // a triangle pointing along (dx, dy)
        const float px = -dy, py = dx;
        dl->AddTriangleFilled(at(dx * 0.6f, dy * 0.6f),
                              at(-dx * 0.45f + px * 0.55f, -dy * 0.45f + py * 0.55f),
                              at(-dx * 0.45f - px * 0.55f, -dy * 0.45f - py * 0.55f), col);
    };
    if (sprite == "SteerLeftButton") {
        arrow(-1, 0);
    } else if (sprite == "SteerRightButton") {
        arrow(1, 0);
    } else if (sprite == "ThrottleButton") {
        arrow(0, -1);
    } else if (sprite == "BrakeButton") {
        arrow(0, 1);
    } else if (sprite == "NitroButton") {  // a double chevron: boost
        for (float y : {-0.05f, 0.4f}) {
            const ImVec2 pts[3] = {at(-0.55f, y), at(0, y - 0.45f), at(0.55f, y)};
            dl->AddPolyline(pts, 3, col, 0, s * 0.16f);
        }
    } else if (sprite == "HandbrakeButton") {  // the parking sign: a ringed P
        dl->AddCircle(c, s * 0.7f, col, 0, s * 0.12f);
        dl->AddRectFilled(at(-0.25f, -0.4f), at(-0.08f, 0.4f), col);
        dl->AddRectFilled(at(-0.25f, -0.4f), at(0.12f, -0.26f), col);
        dl->AddRectFilled(at(-0.25f, -0.02f), at(0.12f, 0.12f), col);
        dl->AddRectFilled(at(0.06f, -0.4f), at(0.22f, 0.12f), col);
    } else if (sprite == "Pause") {
        dl->AddRectFilled(at(-0.4f, -0.45f), at(-0.12f, 0.45f), col);
        dl->AddRectFilled(at(0.12f, -0.45f), at(0.4f, 0.45f), col);
    }
}

// Toggles show a tick while on; sliders a track filled up to their value, with a handle.
void DrawControl(ImDrawList* dl, const GameObject& obj, const RectTransform& rt,
                 const Mapper& map) {
    auto* toggle = obj.GetComponent<Toggle>();
    auto* slider = obj.GetComponent<Slider>();
    if (!(toggle && toggle->IsEnabled()) && !(slider && slider->IsEnabled())) return;
    float alpha = CanvasGroup::EffectiveAlpha(obj);
    const Selectable* control = toggle ? static_cast<const Selectable*>(toggle) : slider;
    if (!control->IsInteractable()) alpha *= 0.5f;
    if (alpha <= 0.001f) return;
    const Rect r = rt.GetCanvasRect();
    const ImVec2 mn = map({r.x, r.yMax()}), mx = map({r.xMax(), r.y});
    const float w = mx.x - mn.x, h = mx.y - mn.y;
    const ImU32 light = ToImColor(Color{0.96f, 0.96f, 0.96f, 1}, alpha);
    if (toggle && toggle->IsEnabled() && toggle->IsOn()) {
        const float s = std::min(w, h);
        const ImVec2 c((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f);
        const ImVec2 tick[3] = {ImVec2(c.x - s * 0.3f, c.y),
                                ImVec2(c.x - s * 0.08f, c.y + s * 0.24f),
                                ImVec2(c.x + s * 0.32f, c.y - s * 0.26f)};
        dl->AddPolyline(tick, 3, light, 0, s * 0.12f);
    }
    if (slider && slider->IsEnabled()) {
        const float t = std::clamp(slider->GetNormalizedValue(), 0.0f, 1.0f);
        const float cy = (mn.y + mx.y) * 0.5f, half = std::max(2.0f, h * 0.15f);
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
    const ImU32 col = ToImColor(img.color, alpha / std::max(img.color.a, 1e-6f));
    auto corners = rt.GetCanvasCorners();  // lower-left, upper-left, upper-right, lower-right
    const float fill = img.fillMethod == FillMethod::None ? 1.0f : img.GetFillAmount();
    if (fill <= 0.0f) return;
    if (img.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
        const Vec2 c = (corners[0] + corners[2]) * 0.5f;
        const float r = glm::length(corners[2] - corners[0]) * 0.5f;
        // Origin: 0 bottom, 1 right, 2 top, 3 left; ImGui angles run clockwise from +x on screen.
        const float startTable[4] = {kPi / 2, 0, -kPi / 2, kPi};
        const float start = startTable[std::clamp(img.fillOrigin, 0, 3)];
        const float sweep = 2 * kPi * fill * (img.fillClockwise ? 1.0f : -1.0f);
        dl->PathLineTo(map(c));
        dl->PathArcTo(map(c), r * map.scale, start, start + sweep, 40);
        dl->PathFillConvex(col);
        return;
    }
    if (img.fillMethod == FillMethod::Horizontal) {
        const bool fromRight = img.fillOrigin == 1;
        const Vec2 l0 = corners[0], l1 = corners[1], r0 = corners[3], r1 = corners[2];
        if (fromRight) {
            corners[0] = r0 + (l0 - r0) * fill;
            corners[1] = r1 + (l1 - r1) * fill;
        } else {
            corners[3] = l0 + (r0 - l0) * fill;
            corners[2] = l1 + (r1 - l1) * fill;
        }
    } else if (img.fillMethod == FillMethod::Vertical) {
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
    if (!img.sprite.empty() && fill >= 1.0f) {
        const Rect r = rt.GetCanvasRect();
        DrawGlyph(
            dl, img.sprite, map({r.x, r.yMax()}), map({r.xMax(), r.y}),
            ToImColor(Color{0.96f, 0.96f, 0.96f, 0.9f}, alpha / std::max(img.color.a, 1e-6f)));
    }
}

struct Layout {
    ImFont* regular;
    ImFont* bold;
};

// Width of a styled line in pixels.
float RunsWidth(const std::vector<TextRun>& runs, const Layout& f, float size) {
    float w = 0;
    for (const auto& r : runs) {
        ImFont* font = r.bold ? f.bold : f.regular;
        const float s = r.size > 0 ? r.size : size;
        w += font->CalcTextSizeA(s, 1e9f, 0, r.text.c_str()).x;
    }
    return w;
}

// Draws runs with the alignment inside a pixel box (top-left origin). A run's own size (a size
// tag) is in the text's units, which runScale turns into pixels as it does the text's size.
void DrawRuns(ImDrawList* dl, std::vector<TextRun> runs, const Layout& f, float size,
              TextAnchor align, ImVec2 boxMin, ImVec2 boxMax, float alpha, float runScale) {
    for (auto& r : runs) r.size *= runScale;
    // Split the runs into lines at '\n'.
    std::vector<std::vector<TextRun>> lines(1);
    for (const auto& r : runs) {
        size_t start = 0;
        while (true) {
            const size_t nl = r.text.find('\n', start);
            TextRun piece = r;
            piece.text = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!piece.text.empty()) lines.back().push_back(piece);
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    const float lineH = size * 1.15f;
    const float totalH = lineH * static_cast<float>(lines.size());
    const int a = static_cast<int>(align);
    const int col = a % 3, row = a / 3;
    float y = row == 0 ? boxMin.y : row == 1 ? (boxMin.y + boxMax.y - totalH) * 0.5f : boxMax.y - totalH;
    for (const auto& line : lines) {
        const float w = RunsWidth(line, f, size);
        float x = col == 0 ? boxMin.x : col == 1 ? (boxMin.x + boxMax.x - w) * 0.5f : boxMax.x - w;
        for (const auto& r : line) {
            ImFont* font = r.bold ? f.bold : f.regular;
            const float s = r.size > 0 ? r.size : size;
            dl->AddText(font, s, ImVec2(x, y + (size - s)), ToImColor(r.color, alpha), r.text.c_str());
            x += font->CalcTextSizeA(s, 1e9f, 0, r.text.c_str()).x;
        }
        y += lineH;
    }
}

}  // namespace

bool UiRenderer::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/"};
    for (const char* d : dirs) {
        const std::string reg = std::string(d) + "DejaVuSans.ttf";
        const std::string bold = std::string(d) + "DejaVuSans-Bold.ttf";
        if (!std::filesystem::exists(reg)) continue;
        regular_ = io.Fonts->AddFontFromFileTTF(reg.c_str(), kAtlasSize);
        bold_ = std::filesystem::exists(bold) ? io.Fonts->AddFontFromFileTTF(bold.c_str(), kAtlasSize)
                                              : regular_;
    }
    if (!regular_) {
        regular_ = bold_ = io.Fonts->AddFontDefault();
        return false;
    }
    return true;
}

void UiRenderer::Draw(World& world, int width, int height) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const Layout fonts{regular_, bold_};
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));

    // World-space texts first, under the interface.
    if (Camera* cam = Camera::Main(world)) {
        for (Text3D* t : world.FindComponents<Text3D>()) {
            if (!t->IsActiveAndEnabled()) continue;
            const Vec3 p = cam->WorldToScreenPoint(t->GetTransform().GetPosition(), screen);
            if (p.z <= 0.1f) continue;
            // Pixel height of a line of characterSize metres at that distance.
            const float px = t->characterSize * static_cast<float>(height) /
                             (2.0f * p.z * std::tan(cam->fieldOfView * kDeg2Rad * 0.5f));
            if (px < 3.0f) continue;
            const auto runs = RichText::Runs(t->GetText(), t->color);
            const float lineSize = std::min(px, 200.0f);
            DrawRuns(dl, runs, fonts, lineSize, t->alignment, ImVec2(p.x, p.y), ImVec2(p.x, p.y),
                     1.0f, t->characterSize > 0 ? lineSize / t->characterSize : 1.0f);
        }
        if (IndicatorRenderer* ind = IndicatorRenderer::Find(world)) {
            const Vec2 ref = ind->screenSize;
            const float sx = screen.x / std::max(ref.x, 1.0f), sy = screen.y / std::max(ref.y, 1.0f);
            for (const auto& m : ind->Marks()) {
                const ImVec2 c(m.projection.screen.x * sx, m.projection.screen.y * sy);
                const Vec4& sc = m.style.color;
                const ImU32 col = ToImColor(Color{sc.x, sc.y, sc.z, sc.w}, 1.0f);
                if (m.projection.onScreen) {
                    dl->AddCircleFilled(c, 14.0f, col);
                    dl->AddCircle(c, 14.0f, IM_COL32(255, 255, 255, 220), 0, 3.0f);
                } else {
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
        GetScreenSize(world) = ScreenSize{screen.x, screen.y};
        const Mapper map{canvas->ScaleFactor(), screen.y};
        for (RectTransform* rt : canvas->Elements()) {
            const GameObject& obj = rt->GetGameObject();
            for (const auto& c : obj.Components()) {
                if (!c->IsEnabled()) continue;
                if (auto* img = dynamic_cast<Image*>(c.get())) {
                    DrawImage(dl, *img, *rt, map);
                } else if (auto* text = dynamic_cast<Text*>(c.get())) {
                    const float alpha = text->EffectiveAlpha() / std::max(text->color.a, 1e-6f);
                    if (alpha <= 0.001f) continue;
                    const Rect r = rt->GetCanvasRect();
                    const ImVec2 mn = map({r.x, r.yMax()}), mx = map({r.xMax(), r.y});
                    const auto runs = text->richText
                                          ? text->GetRuns()
                                          : std::vector<TextRun>{TextRun{text->GetText(), text->color}};
                    dl->PushClipRect(ImVec2(mn.x - 4, mn.y - 4), ImVec2(mx.x + 4, mx.y + 4), true);
                    DrawRuns(dl, runs, fonts, text->fontSize * map.scale, text->alignment, mn, mx,
                             alpha, map.scale);
                    dl->PopClipRect();
                }
            }
            DrawControl(dl, obj, *rt, map);
        }
    }
}

}  // namespace sl::frontend
