#pragma once
// The building blocks every scene builder lays its panels out with: an element anchored in its
// parent, a full-size element, a picture, a dark panel, the house colours, and a way to bind a
// button to an operation through a weak reference.

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sl::content {

inline const Color kPanelColor{0.04f, 0.05f, 0.08f, 0.88f};
inline const Color kButtonColor{0.18f, 0.2f, 0.26f, 0.95f};
inline const Color kAccent{1.0f, 0.69f, 0.0f, 1.0f};

struct UiKit {
    World& w;

    // An element whose pivot sits at `anchor` of its parent (0..1 each way), moved by offset.
    GameObject& Element(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                        Vec2 size, bool active = true) const {
        GameObject& o = w.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchor(anchor);
        rt.pivot = anchor;
        rt.anchoredPosition = offset;
        rt.sizeDelta = size;
        o.SetActive(active);
        return o;
    }
    // An element that fills its parent.
    GameObject& Fill(const std::string& name, GameObject& parent, bool active = true) const {
        GameObject& o = w.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Stretch();
        o.SetActive(active);
        return o;
    }
    Image& Picture(GameObject& o, const std::string& sprite, const Color& color) const {
        auto& image = o.AddComponent<Image>();
        image.sprite = sprite;
        image.color = color;
        return image;
    }
    GameObject& Panel(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                      Vec2 size, bool active = true) const {
        GameObject& o = Element(name, parent, anchor, offset, size, active);
        Picture(o, "Panel", kPanelColor);
        return o;
    }
};

// An operation behind a weak reference: a click after the scene went away does nothing.
template <class T, class... Args>
std::function<void()> Call(T& target, void (T::*op)(Args...), Args... args) {
    return [ref = Ref<T>(&target), op, args...] {
        if (T* t = ref.Get()) (t->*op)(args...);
    };
}

}  // namespace sl::content
