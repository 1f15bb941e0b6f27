#pragma once
// Pointer events delivered by the UI to components that implement these interfaces. An event
// goes to the topmost raycast target under the pointer and bubbles to the first object, from
// that target up through its parents, that has a handler for it.
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"

namespace eng {

class Object;

struct PointerEventData {
    Vec2 position;                // pixels, origin bottom-left
    Vec2 pressPosition;           // where the press began
    Vec2 delta;                   // movement since the last frame
    Handle<Object> pointerEnter;  // the topmost raycast target under the pointer
    Handle<Object> pointerPress;  // the object that received the down event
    int clickCount = 0;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Sent on release over the same object that took the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace eng
