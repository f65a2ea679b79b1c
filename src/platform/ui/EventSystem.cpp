/*
 * Turns mouse and touch state into pointer events on UI objects. ProcessInput feeds PointerDown,
 * PointerMove, PointerUp and PointerCancel, which hit-test the canvases and call handlers on the
 * object hit or its nearest ancestor that has one. Each pressed pointer has an entry in pointers_,
 * stamped with a press number. Handlers may change that map while they run, so after a handler
 * call the code looks the entry up again by id and press number before using it, and gives up if
 * it is gone.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <unordered_map>

#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace sl {

// ---- Hit-testing ---------------------------------------------------------------------------

namespace {

bool IsPointerHandler(Component* c) {
    return dynamic_cast<PointerDownHandler*>(c) || dynamic_cast<PointerUpHandler*>(c) ||
           dynamic_cast<PointerClickHandler*>(c) || dynamic_cast<PointerEnterHandler*>(c) ||
           dynamic_cast<PointerExitHandler*>(c) || dynamic_cast<BeginDragHandler*>(c) ||
           dynamic_cast<DragHandler*>(c) || dynamic_cast<EndDragHandler*>(c);
}

// What a component is to the hit test. A type's answers never change, so each type is
// classified once; the casts then are static.
struct Kind {
    bool rect = false, graphic = false, group = false, handler = false;
};
const Kind& KindOf(const Component& c) {
    // References into an unordered_map survive rehashing, so a returned Kind stays valid as more
    // types are added.
    static std::unordered_map<std::type_index, Kind> kinds;
    // Since the class is polymorphic, typeid on the reference gives the concrete type, which is
    // what the cache must be keyed by.
    auto [it, added] = kinds.try_emplace(std::type_index(typeid(c)));
    if (added) {
        Component* p = const_cast<Component*>(&c);
        it->second = {dynamic_cast<RectTransform*>(p) != nullptr,
                      dynamic_cast<Graphic*>(p) != nullptr,
                      dynamic_cast<CanvasGroup*>(p) != nullptr, IsPointerHandler(p)};
    }
    return it->second;
}

// One object as the hit test sees it.
struct HitInfo {
    const RectTransform* rect = nullptr;
    bool target = false;  // takes pointers
    bool reach = true;    // raycasts reach it
};

// Whether raycasts reach obj follows from its enabled canvas groups and whether they reach its
// parent (see CanvasGroup).
HitInfo Inspect(const GameObject& obj, bool reachParent) {
    HitInfo e;
    bool blocks = true, ignoresParents = false, anyGroup = false;
    for (const auto& c : obj.Components()) {
        const Kind& k = KindOf(*c);
        // Rectangles are taken before the enabled check, so a disabled one still gives its object
        // a frame. The first one found wins.
        if (k.rect) {
            if (!e.rect) e.rect = static_cast<const RectTransform*>(c.get());
            continue;
        }
        if (!c->IsEnabled()) continue;
        if (k.graphic) {
            e.target = e.target || static_cast<const Graphic*>(c.get())->raycastTarget;
        } else if (k.group) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            anyGroup = true;
            blocks = blocks && g->blocksRaycasts;
            ignoresParents = ignoresParents || g->ignoreParentGroups;
        }
        e.target = e.target || k.handler;
    }
    // Without enabled groups the parent's answer is inherited. With them, all must block raycasts,
    // and a parent that is out of reach matters unless one of them ignores parents.
    e.reach = anyGroup ? blocks && (ignoresParents || reachParent) : reachParent;
    return e;
}

bool Contains(const Rect& rect, const glm::mat3& toCanvas, const Vec2& canvasPoint) {
    const float det = toCanvas[0][0] * toCanvas[1][1] - toCanvas[1][0] * toCanvas[0][1];
    // A determinant near zero means the frame is flattened to a line or point and has no usable
    // inverse. The negated form also rejects NaN.
    if (!(std::fabs(det) > 1e-12f)) return false;  // scaled to nothing
    // Moving the point into the element's own space lets a plain rectangle test serve rotated and
    // scaled elements too.
    const glm::vec3 local = glm::inverse(toCanvas) * glm::vec3(canvasPoint, 1.0f);
    return rect.Contains({local.x, local.y});
}

// Hit-tests the live elements below obj in reverse draw order (topmost first): the children
// last to first, each one's subtree before the child itself. Frames are laid out on the way
// down. Returns true once it should stop.
bool HitWalk(const GameObject& obj, const Rect& parentRect, const glm::mat3& parentToCanvas,
             bool reach, const Vec2& point, bool firstOnly, std::vector<GameObject*>& hits) {
    const auto& children = obj.Children();
    for (size_t i = children.size(); i-- > 0;) {
        GameObject* ch = children[i];
        if (!ch->IsLive()) continue;
        // A child without a rectangle hands its parent's frame on unchanged, so its own children
        // are laid out as if it were not there.
        Rect rect = parentRect;
        glm::mat3 toCanvas = parentToCanvas;
        const HitInfo e = Inspect(*ch, reach);
        if (e.rect) e.rect->GetFrameIn(parentRect, parentToCanvas, rect, toCanvas);
        // The subtree is searched even when this child is missed or out of reach: descendants may
        // extend outside its rectangle, and a group below may ignore its parents.
        if (HitWalk(*ch, rect, toCanvas, e.reach, point, firstOnly, hits)) return true;
        if (e.rect && e.reach && e.target && Contains(rect, toCanvas, point)) {
            hits.push_back(ch);
            if (firstOnly) return true;
        }
    }
    return false;
}

// The first live object from start upwards with an enabled handler of kind H.
template <class H>
GameObject* FindHandler(GameObject* start) {
    // Objects that are not live are passed over rather than ending the search, so an ancestor can
    // still be found.
    for (GameObject* o = start; o; o = o->GetParent()) {
        if (!o->IsLive()) continue;
        for (const auto& c : o->Components())
            if (c->IsEnabled() && dynamic_cast<H*>(c.get())) return o;
    }
    return nullptr;
}

// Calls fn on every enabled handler of kind H on obj; false when there was none. The list is
// read afresh at each step, since a handler may add components or hide the object.
template <class H, class F>
bool Execute(GameObject* obj, F&& fn) {
    if (!obj || !obj->IsLive()) return false;
    bool any = false;
    // An index is used because a handler that adds components could invalidate iterators. Size and
    // liveness are checked again before each step, so hiding the object stops the remaining
    // handlers.
    for (size_t i = 0; i < obj->Components().size() && obj->IsLive(); ++i) {
        Component* c = obj->Components()[i].get();
        if (!c->IsEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            any = true;
            fn(*h);
        }
    }
    return any;
}

}  // namespace

std::vector<GameObject*> EventSystem::Hits(const Vec2& screen, bool firstOnly) const {
    std::vector<GameObject*> hits;
    const auto canvases = Canvas::InDrawOrder(world_);
    // Draw order runs back to front, so going through it in reverse tests the topmost canvas
    // first.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const auto point = (*c)->ScreenToCanvas(screen);
        if (!point) continue;
        const GameObject& root = (*c)->GetGameObject();
        const Vec2 size = (*c)->Size();
        // The walk starts with the canvas's children, so the canvas object itself is never a hit,
        // though its own groups still decide whether raycasts reach them.
        if (HitWalk(root, {0, 0, size.x, size.y}, glm::mat3(1.0f), Inspect(root, true).reach,
                    *point, firstOnly, hits))
            break;
    }
    return hits;
}

std::vector<GameObject*> EventSystem::RaycastAll(const Vec2& screen) const {
    return Hits(screen, false);
}

GameObject* EventSystem::Raycast(const Vec2& screen) const {
    const auto hits = Hits(screen, true);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    if (const Input* in = world_.GetSystem<Input>()) {
        // Current input comes first, and the position stored by the last pointer event is the
        // fallback. That covers pointers driven by direct calls to PointerDown, which Input knows
        // nothing about.
        if (pointerId == kMousePointer && in->GetMouseButton(0))
            return IsPointerOverUI(in->MousePosition());
        if (const Touch* t = in->GetTouch(pointerId);
            t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled)
            return IsPointerOverUI(t->position);
    }
    if (const PointerEventData* p = GetPointer(pointerId)) return IsPointerOverUI(p->position);
    return false;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// ---- Pointer events ------------------------------------------------------------------------

EventSystem::Pointer* EventSystem::Find(int pointerId, uint64_t press) {
    // The id alone is not enough: a handler may end this press and start another with the same id.
    // Comparing press numbers keeps the older event from continuing on the newer press.
    auto it = pointers_.find(pointerId);
    return (it != pointers_.end() && it->second.press == press) ? &it->second : nullptr;
}

// Sends exits and enters for the difference between the old and new chains of hit object and
// ancestors. Moving from button A to its sibling B inside panel P exits A and enters B, while P
// hears nothing. Returns false once the press has ended, and callers must then stop.
bool EventSystem::UpdateHover(int pointerId, uint64_t press, GameObject* hit) {
    Pointer* p = Find(pointerId, press);
    if (!p) return false;
    std::vector<ObjectRef> chain;
    for (GameObject* o = hit; o; o = o->GetParent()) chain.emplace_back(o);
    const std::vector<ObjectRef> old = p->hovered;
    // The new chain is stored before any handler runs, so a nested update from a handler compares
    // against it and does not repeat these events.
    p->hovered = chain;
    auto in = [](const std::vector<ObjectRef>& v, const ObjectRef& r) {
        return std::find(v.begin(), v.end(), r) != v.end();
    };
    for (const ObjectRef& r : old) {
        if (in(chain, r)) continue;
        // Handlers get a copy, because the map entry may be erased while they are still using the
        // data.
        PointerEventData data = p->data;
        Execute<PointerExitHandler>(r.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(data); });
        if (!(p = Find(pointerId, press))) return false;
    }
    for (const ObjectRef& r : chain) {
        if (in(old, r)) continue;
        PointerEventData data = p->data;
        Execute<PointerEnterHandler>(r.Get(),
                                     [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
        if (!(p = Find(pointerId, press))) return false;
    }
    return true;
}

void EventSystem::PointerDown(int pointerId, const Vec2& screen) {
    // A second press on an id still held first cancels the old one, which gets its up, end-drag
    // and exit events but no click.
    if (pointers_.count(pointerId)) Release(pointerId, true);
    const uint64_t press = nextPress_++;
    GameObject* hit = Raycast(screen);
    Pointer& fresh = pointers_[pointerId];
    fresh.press = press;
    fresh.data.pointerId = pointerId;
    fresh.data.position = fresh.data.pressPosition = screen;
    fresh.data.hit = ObjectRef(hit);
    // Enter events come before the down event, and one of their handlers may already have ended
    // the press.
    if (!UpdateHover(pointerId, press, hit)) return;

    GameObject* down = FindHandler<PointerDownHandler>(hit);
    GameObject* click = FindHandler<PointerClickHandler>(hit);
    GameObject* drag = FindHandler<DragHandler>(hit);
    Pointer* p = Find(pointerId, press);
    // With no down handler, the click object counts as pressed, so it still receives the up event
    // on release.
    p->data.pressed = ObjectRef(down ? down : click);
    p->data.dragged = ObjectRef(drag);
    p->clickTarget = ObjectRef(click);
    PointerEventData data = p->data;
    Execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(int pointerId, const Vec2& screen) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    const uint64_t press = it->second.press;
    Pointer* p = &it->second;
    // The delta must be taken before the stored position is overwritten. From x = 100 to x = 130
    // it is 30.
    p->data.delta = screen - p->data.position;
    p->data.position = screen;
    GameObject* hit = Raycast(screen);
    p->data.hit = ObjectRef(hit);
    if (!UpdateHover(pointerId, press, hit)) return;
    if (!(p = Find(pointerId, press))) return;

    GameObject* drag = p->data.dragged.Get();
    if (!drag) return;
    if (!p->data.dragging) {
        // Distance is measured from the press point, not the last move, so many small steps can
        // add up to a drag. Once started, the drag goes on even if the pointer returns.
        if (glm::length(screen - p->data.pressPosition) < dragThreshold) return;
        p->data.dragging = true;
        // A drag taken by another object ends the press on the pressed one: no click.
        if (GameObject* pressed = p->data.pressed.Get(); pressed && pressed != drag) {
            PointerEventData data = p->data;
            Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            if (!(p = Find(pointerId, press))) return;
            // Clearing the pressed object keeps Release from sending it a second up event.
            p->data.pressed.Reset();
        }
        // The click survives a drag only when the same object handles both.
        if (p->clickTarget.Get() != drag) p->clickTarget.Reset();
        PointerEventData data = p->data;
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        if (!(p = Find(pointerId, press))) return;
    }
    PointerEventData data = p->data;
    // The move that begins a drag also delivers its first OnDrag, straight after OnBeginDrag.
    Execute<DragHandler>(p->data.dragged.Get(), [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(int pointerId, const Vec2& screen) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    if (it->second.data.position != screen) {
        const uint64_t press = it->second.press;
        // A release at a new position is treated as a move first, so hover and drag are up to
        // date. That move can itself start a drag and so cost the click.
        PointerMove(pointerId, screen);
        if (!Find(pointerId, press)) return;
    }
    Release(pointerId, false);
}

void EventSystem::PointerCancel(int pointerId) {
    if (pointers_.count(pointerId)) Release(pointerId, true);
}

// Ends a press in a fixed order: up, click unless cancelled, end of drag, then exits. The entry
// must exist, which callers check beforehand, and it is erased last so that GetPointer still finds
// it during the handlers.
void EventSystem::Release(int pointerId, bool cancelled) {
    Pointer* p = &pointers_.at(pointerId);
    const uint64_t press = p->press;
    {
        PointerEventData data = p->data;
        Execute<PointerUpHandler>(p->data.pressed.Get(),
                                  [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        if (!(p = Find(pointerId, press))) return;
    }
    if (!cancelled) {
        GameObject* target = p->clickTarget.Get();
        // A new raycast is needed because handlers may have moved or hidden things. Only the
        // resolved click handler has to match, so pressing a button's label and releasing on its
        // icon still clicks.
        if (target && FindHandler<PointerClickHandler>(Raycast(p->data.position)) == target) {
            PointerEventData data = p->data;
            Execute<PointerClickHandler>(target,
                                         [&](PointerClickHandler& h) { h.OnPointerClick(data); });
            if (!(p = Find(pointerId, press))) return;
        }
    }
    if (p->data.dragging) {
        PointerEventData data = p->data;
        Execute<EndDragHandler>(p->data.dragged.Get(),
                                [&](EndDragHandler& h) { h.OnEndDrag(data); });
        if (!(p = Find(pointerId, press))) return;
    }
    // A null hit gives an empty chain, so everything still hovered gets its exit event.
    if (!UpdateHover(pointerId, press, nullptr)) return;
    pointers_.erase(pointerId);
}

// ---- Frame and focus -----------------------------------------------------------------------

EventSystem::EventSystem(World& world) : world_(world) {
    // The callback captures this, so the event system has to stay alive for as long as Input may
    // call it.
    GetInput(world).SetPointerHandler([this] { ProcessInput(); });
}

void EventSystem::ProcessInput() {
    Input* in = world_.GetSystem<Input>();
    if (!in) return;
    const Vec2 mouse = in->MousePosition();
    if (in->GetMouseButtonDown(0)) {
        // The move branch is skipped in the frame of the press, since the press already carries
        // the current position.
        PointerDown(kMousePointer, mouse);
    } else if (in->GetMouseButton(0) && in->MouseDelta() != Vec2(0, 0)) {
        PointerMove(kMousePointer, mouse);
    }
    // This is a separate test, not another else, so a button pressed and released within one frame
    // still gives a full click.
    if (in->GetMouseButtonUp(0)) PointerUp(kMousePointer, mouse);

    // A copy: handlers may write touches.
    const std::vector<Touch> touches = in->Touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                PointerCancel(t.fingerId);
                break;
        }
    }
}

void EventSystem::OnSceneUnloading(World&) {
    // Presses are dropped without up or exit events. If a handler is running at that moment, its
    // caller's next Find returns null and the sequence stops there.
    pointers_.clear();
    focused_.Reset();
}

InputField* EventSystem::GetFocused() const {
    return focused_.Get();
}
void EventSystem::SetFocused(InputField* field) {
    focused_ = Ref<InputField>(field);
}

// The first call creates the system, and its constructor hooks it up to Input, so no pointer
// events flow through it before then.
EventSystem& GetEventSystem(World& world) {
    if (auto* es = world.GetSystem<EventSystem>()) return *es;
    return world.AddSystem<EventSystem>(world);
}

}  // namespace sl
