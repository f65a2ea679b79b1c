#include "missions/CarHealthTracker.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/Camera.h"

namespace sl {

namespace {

// Whole metres, halves to the even neighbour.
int32_t RoundHalfEven(float d) {
    const float down = std::floor(d);
    const float frac = d - down;
    auto n = static_cast<int32_t>(down);
    if (frac > 0.5f || (frac == 0.5f && (n % 2) != 0)) ++n;
    return n;
}

void Enable(const Ref<Image>& image, bool on) {
    if (Image* i = image.Get()) i->SetEnabled(on);
}

}  // namespace

bool CarHealthTracker::IsHealthBarImage(const Image* image) const {
    for (const Ref<Image>& bar : HealthBar)
        if (bar.Get() == image) return true;
    return false;
}

void CarHealthTracker::Update() {
    const GameObject* target = targetTransform.Get();
    const GameObject* player = playerTransform.Get();
    if (!target || !player) return;
    const Vec3 at = target->GetTransform().GetPosition();

    // 1, 2. Distance, and near or far.
    const float d = Distance(player->GetTransform().GetPosition(), at);
    const bool near = d < kNearDistance;
    currentDistance = RoundHalfEven(d);
    if (Text* text = distanceText.Get()) text->SetText(std::to_string(currentDistance) + " m");
    for (const Ref<Image>& bar : HealthBar) Enable(bar, near);
    if (GameObject* far = Tracker.Get()) far->SetActive(!near);

    // 3, 4. Onto the car's screen position; on screen when ahead and near the view's centre.
    const Camera* cam = Camera::Main(GetWorld());
    bool onScreen = false;
    if (cam) {
        const Vec3 v = cam->WorldToViewportPoint(at);
        if (RectTransform* rt = rectTransform.Get()) {
            rt->SetAnchor({v.x, v.y});
            rt->anchoredPosition = {0, 0};
        }
        onScreen = cam->InFront(at) && glm::length(Vec2(v.x, v.y) - Vec2(0.5f, 0.5f)) < 0.5f;
    }

    // 5. The marker's images follow the screen; the health bar's only while it is near.
    for (const Ref<Image>& image : TargetUI) {
        if (IsHealthBarImage(image.Get()) && !near) continue;
        Enable(image, onScreen);
    }
    if (Text* text = distanceText.Get()) text->SetEnabled(onScreen);
}

}  // namespace sl
