#pragma once
// Small builders the event scenes share: a coloured material, a box on a parent, and a HUD bar
// (a track with a horizontal fill read left to right).

#include <memory>
#include <string>

#include "content/UiKit.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/ui/Image.h"

namespace sl::content {

inline std::shared_ptr<Material> SceneMaterial(const char* name, const Color& c) {
    auto m = std::make_shared<Material>(name);
    m->SetColor("_Color", c);
    return m;
}

inline GameObject& SceneBlock(World& w, const std::string& name, GameObject* parent, const Vec3& at, const Vec3& size,
                              const std::shared_ptr<Material>& m, float yaw = 0) {
    GameObject& o = w.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(at);
    if (yaw != 0) o.GetTransform().SetLocalEulerAngles({0, yaw, 0});
    o.AddComponent<MeshRenderer>(Shape::Box, size, m);
    return o;
}

inline GameObject& HudBar(const UiKit& ui, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                          Vec2 size, const Color& fill, Image** fillOut) {
    GameObject& track = ui.Element(name, parent, anchor, offset, size);
    ui.Picture(track, "", kTrackColor).raycastTarget = false;
    GameObject& f = ui.Fill("Fill", track);
    Image& img = ui.Picture(f, "", fill);
    img.raycastTarget = false;
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(0);
    *fillOut = &img;
    return track;
}

}  // namespace sl::content
