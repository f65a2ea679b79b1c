#pragma once
// Delivers pointer events to the UI and answers "is this point over the interface".
//
// Hit-testing: the targets are live elements with a rectangle and an enabled component that
// takes pointers (a Graphic with raycastTarget set, or any pointer handler), under a live,
// enabled canvas, with no canvas group above them that stops raycasts. The topmost target wins:
// the canvas with the highest sort order, then the element drawn last in it.
//
// Each frame, inside the input system's sample (after the pointers, before the actions), the
// mouse's left button is pointer kMousePointer and every touch is a pointer of its finger id;
// tests may also drive pointers directly with PointerDown / PointerMove / PointerUp /
// PointerCancel.
//
// Per pointer:
// - press: Enter to every object from the one hit upwards that handles it (deepest first);
//   Down to the first object from the hit upwards that handles it (a control takes its own
//   press); the click target is the first click handler from the hit upwards, and the drag
//   target the first drag handler;
// - move: Exit and Enter as the objects under the pointer change; once the pointer is
//   dragThreshold pixels from where it was pressed, BeginDrag and Drag to the drag target (when
//   that is another object than the pressed one, the pressed one gets Up and is not clicked),
//   then Drag on every further move;
// - release: Up to the pressed object; Click to the click target when the pointer is still over
//   it; EndDrag; Exit for every object still entered;
// - cancel: as a release, without the click.
// Handlers may end or restart the press, hide or destroy objects: the rest of the sequence is
// then skipped or goes only to what is still live.

#include <map>
#include <optional>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"

namespace sl {

class World;
class GameObject;

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(World& world);

    float dragThreshold = 10.0f;  // pixels

    // Hit targets under a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(const Vec2& screen) const;
    // The topmost hit target; null when none.
    GameObject* Raycast(const Vec2& screen) const;
    bool IsPointerOverUI(const Vec2& screen) const { return Raycast(screen) != nullptr; }
    // Over the interface at the current position of a pointer that is down (a touch's finger
    // id, or kMousePointer); false when that pointer is not down.
    bool IsPointerOverUI(int pointerId) const;

    void PointerDown(int pointerId, const Vec2& screen);
    void PointerMove(int pointerId, const Vec2& screen);
    void PointerUp(int pointerId, const Vec2& screen);
    void PointerCancel(int pointerId);
    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }
    // The state of a pointer that is down.
    const PointerEventData* GetPointer(int pointerId) const;

    // The input field taking typed characters; null when none.
    InputField* GetFocused() const;
    void SetFocused(InputField* field);

    void OnSceneUnloading(World&) override;

private:
    struct Pointer {
        PointerEventData data;
        uint64_t press = 0;              // tells a press from a later one with the same id
        std::vector<ObjectRef> hovered;  // the hit object and its parents, deepest first
        ObjectRef clickTarget;
    };
    // The pointer of that press, or null once it ended (handlers may end or replace it).
    Pointer* Find(int pointerId, uint64_t press);
    // Sends exits and enters for a new hit; false when the press ended meanwhile.
    bool UpdateHover(int pointerId, uint64_t press, GameObject* hit);
    void Release(int pointerId, bool cancelled);
    // Turns this frame's mouse and touches into pointer events.
    void ProcessInput();
    // The hit targets under a point, topmost first; only the first when firstOnly.
    std::vector<GameObject*> Hits(const Vec2& screen, bool firstOnly) const;

    World& world_;
    std::map<int, Pointer> pointers_;
    uint64_t nextPress_ = 1;
    Ref<InputField> focused_;
};

// The world's event system, added (after the input system) on first use.
EventSystem& GetEventSystem(World& world);

}  // namespace sl
