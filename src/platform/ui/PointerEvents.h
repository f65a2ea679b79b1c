#pragma once
// Pointer events as the event system delivers them (EventSystem.h says which object gets
// which). A component takes part by implementing one or more of the handler interfaces below;
// every enabled component of the chosen object that implements the interface receives the
// event.

#include "platform/Handle.h"
#include "platform/Math.h"

namespace sl {

// Pointer ids: touches use their finger id (0 and up); the mouse is kMousePointer.
inline constexpr int kMousePointer = -1;

struct PointerEventData {
    int pointerId = kMousePointer;
    Vec2 position{0, 0};       // screen pixels, lower-left origin
    Vec2 delta{0, 0};          // movement since the previous event of this pointer
    Vec2 pressPosition{0, 0};  // where the press began
    ObjectRef pressed;         // the object that took the press (down or click handler)
    ObjectRef dragged;         // the object receiving drag events
    ObjectRef hit;             // the object under the pointer now
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Down and up on the same object, without a drag taken by another object in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// A pressed pointer arrives over the object (also at the press) or leaves it (also at release).
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Drags begin once a pressed pointer has moved dragThreshold pixels from where it was pressed.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace sl
