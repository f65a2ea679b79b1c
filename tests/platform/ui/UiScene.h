#pragma once
// A world with one canvas at the reference resolution (1 canvas unit = 1 screen pixel), and a
// quick way to add elements to it.

#include <string>

#include "platform/Recorder.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sl::test {

struct UiScene {
    World world;
    GameObject& canvasObject = world.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    // An element of the given size whose pivot (default: its centre) sits at a canvas point,
    // anchored at the parent's lower-left corner. With image, it is a hit target.
    GameObject& Element(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr,
                        bool image = true) {
        GameObject& o = world.CreateObject(name, parent ? parent : &canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchor({0, 0});
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        if (image) o.AddComponent<Image>();
        return o;
    }
    static RectTransform& Rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }
};

}  // namespace sl::test
