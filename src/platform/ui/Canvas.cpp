/*
 * Maps screen pixels to canvas units and lists which canvases and elements are drawn, back to
 * front. Size and ScreenToCanvas both work from ScaleFactor, which reads the world's shared
 * ScreenSize afresh, so a changed screen takes effect on the next call. A factor of 0 marks an
 * unusable screen or reference, and both check for it before dividing.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace sl {

ScreenSize& GetScreenSize(World& world) {
    return world.Static<ScreenSize>();
}
const ScreenSize& GetScreenSize(const World& world) {
    // Static() creates on first use, which does not change what a reader sees.
    return const_cast<World&>(world).Static<ScreenSize>();
}

float Canvas::ScaleFactor() const {
    const ScreenSize& s = GetScreenSize(GetWorld());
    // Negating the whole test also turns away NaN sizes, since every comparison with NaN is false.
    if (!(s.width > 0 && s.height > 0 && referenceResolution.x > 0 && referenceResolution.y > 0))
        return 0.0f;
    if (expand) return std::min(s.width / referenceResolution.x, s.height / referenceResolution.y);
    const float m = Clamp01(matchWidthOrHeight);
    const float logW = std::log2(s.width / referenceResolution.x);
    const float logH = std::log2(s.height / referenceResolution.y);
    // Blending logarithms makes doubling and halving cancel out. A 3840 x 1080 screen with a 1920
    // x 1080 reference and m = 0.5 gives logW = 1 and logH = 0, so the factor is 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::Size() const {
    const float f = ScaleFactor();
    if (f <= 0) return {0, 0};
    const ScreenSize& s = GetScreenSize(GetWorld());
    return {s.width / f, s.height / f};
}

std::optional<Vec2> Canvas::ScreenToCanvas(const Vec2& screen) const {
    const float f = ScaleFactor();
    const ScreenSize& s = GetScreenSize(GetWorld());
    if (f <= 0 || !std::isfinite(screen.x) || !std::isfinite(screen.y)) return std::nullopt;
    if (screen.x < 0 || screen.y < 0 || screen.x > s.width || screen.y > s.height)
        return std::nullopt;
    return screen / f;
}

bool Canvas::IsRoot() const {
    return RootOf(GetGameObject()) == this;
}

namespace {
void CollectElements(const GameObject& obj, std::vector<RectTransform*>& out) {
    // An object that is not live hides its whole subtree, so the walk does not go below it.
    if (!obj.IsLive()) return;
    if (auto* rt = obj.GetComponent<RectTransform>()) out.push_back(rt);
    for (auto* ch : obj.Children()) CollectElements(*ch, out);
}
}  // namespace

std::vector<RectTransform*> Canvas::Elements() const {
    std::vector<RectTransform*> out;
    const GameObject& root = GetGameObject();
    if (!root.IsLive()) return out;
    for (auto* ch : root.Children()) CollectElements(*ch, out);
    return out;
}

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.FindComponents<Canvas>())
        if (c->IsEnabled() && c->IsRoot()) out.push_back(c);
    // The sort must be stable, so that canvases of equal sortOrder keep the order in which
    // FindComponents gave them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

Canvas* Canvas::RootOf(const GameObject& obj) {
    Canvas* root = nullptr;
    // The walk goes on past the first canvas, so the outermost one wins.
    for (const GameObject* o = &obj; o; o = o->GetParent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace sl
