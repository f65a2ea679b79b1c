/*
 * Reads, writes and applies the position and size of on-screen controls, kept in the store per
 * element index. Each element has a saved and a shipped set of four keys, plus a slider value. The
 * layout readers return nullopt for an incomplete or unusable set, which the caller must handle,
 * and the writers leave Save to the caller.
 */
#include "menus/ControlLayout.h"

#include <cmath>

#include "platform/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

std::optional<ElementLayout> Read(const Preferences& p, int i, const char* x, const char* y, const char* w,
                                  const char* h) {
    const std::string kx = keys::ControlLayoutKey(i, x), ky = keys::ControlLayoutKey(i, y),
                      kw = keys::ControlLayoutKey(i, w), kh = keys::ControlLayoutKey(i, h);
    // All four or nothing: a missing key would mix a default into a real layout.
    if (!p.HasKey(kx) || !p.HasKey(ky) || !p.HasKey(kw) || !p.HasKey(kh)) return std::nullopt;
    const ElementLayout l{{p.GetFloat(kx), p.GetFloat(ky)}, {p.GetFloat(kw), p.GetFloat(kh)}};
    if (!std::isfinite(l.position.x) || !std::isfinite(l.position.y)) return std::nullopt;
    // Written as a negated test so that NaN, which fails the comparison, is rejected along with
    // zero and negative sizes.
    if (!(l.size.x > 0.0f) || !(l.size.y > 0.0f) || !std::isfinite(l.size.x) || !std::isfinite(l.size.y))
        return std::nullopt;
    return l;
}

}  // namespace

// Splits the change between the edges by the pivot, which keeps the pivot point still. Width 100
// to 140 with pivot.x 0.25 moves the left edge out by 10 and the right by 30.
void ResizeAroundPivot(RectTransform& rt, const Vec2& size) {
    const Vec2 d = size - rt.sizeDelta;
    const Vec2 pivot = rt.pivot;
    const Vec2 min = rt.GetOffsetMin();
    const Vec2 max = rt.GetOffsetMax();
    rt.SetOffsetMin(min - Vec2(d.x * pivot.x, d.y * pivot.y));
    rt.SetOffsetMax(max + Vec2(d.x * (1 - pivot.x), d.y * (1 - pivot.y)));
}

std::optional<ElementLayout> ReadSavedLayout(const Preferences& p, int i) {
    using namespace keys::layout;
    return Read(p, i, PosX, PosY, Width, Height);
}

std::optional<ElementLayout> ReadShippedLayout(const Preferences& p, int i) {
    using namespace keys::layout;
    return Read(p, i, DefaultPosX, DefaultPosY, DefaultWidth, DefaultHeight);
}

void WriteSavedLayout(Preferences& p, int i, const ElementLayout& l, float sliderValue) {
    using namespace keys::layout;
    p.SetFloat(keys::ControlLayoutKey(i, PosX), l.position.x);
    p.SetFloat(keys::ControlLayoutKey(i, PosY), l.position.y);
    p.SetFloat(keys::ControlLayoutKey(i, Width), l.size.x);
    p.SetFloat(keys::ControlLayoutKey(i, Height), l.size.y);
    p.SetFloat(keys::ControlLayoutKey(i, SliderValue), sliderValue);
}

void WriteShippedLayout(Preferences& p, int i, const ElementLayout& l) {
    using namespace keys::layout;
    p.SetFloat(keys::ControlLayoutKey(i, DefaultPosX), l.position.x);
    p.SetFloat(keys::ControlLayoutKey(i, DefaultPosY), l.position.y);
    p.SetFloat(keys::ControlLayoutKey(i, DefaultWidth), l.size.x);
    p.SetFloat(keys::ControlLayoutKey(i, DefaultHeight), l.size.y);
}

float ReadSliderValue(const Preferences& p, int i) {
    const float v = p.GetFloat(keys::ControlLayoutKey(i, keys::layout::SliderValue), 1.0f);
    // NaN fails the first test, so it gives 1 just as zero, negatives and infinity do.
    return v > 0.0f && std::isfinite(v) ? v : 1.0f;
}

ElementLayout LayoutOf(const RectTransform& rt) { return {rt.anchoredPosition, rt.sizeDelta}; }

void Apply(RectTransform& rt, const ElementLayout& l) {
    rt.anchoredPosition = l.position;
    // The resize keeps the pivot in place, so the position set above survives it.
    ResizeAroundPivot(rt, l.size);
}

}  // namespace sl
