#pragma once
// The UI's frame work, as an engine system: lays canvases out (scaler, rects), takes the engine's
// primary pointer and delivers pointer events to the topmost raycast target (higher canvas
// sorting order first, then later in the hierarchy first), and builds the canvases' draw lists
// when a window draws. Created on first use of any canvas.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Canvas;
class Graphic;
class Camera;

struct RaycastResult {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem : public System {
public:
    static constexpr int kSystemOrder = SystemOrder::UiEvents;
    static EventSystem& Instance() { return Engine::Current().GetSystem<EventSystem>(); }

    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
    // Pointer events are not delivered while false.
    bool sendPointerEvents = true;

    // Raycast targets under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    // The topmost raycast target's object under a screen point, or null.
    Object* TopmostAt(Vec2 screenPoint);
    // Whether the primary pointer is over a raycast target.
    bool IsPointerOverGameObject();
    Object* currentSelected() const { return pressed_.get(); }

    // Lays out every enabled canvas (screen size from the engine).
    void UpdateLayout();
    // Delivers this frame's pointer events (the engine's input state).
    void ProcessPointer();

    void Animate(float dt) override;  // layout, then pointer events
    void Render() override;           // hands the window the draw-list builder

    uint64_t nextCanvasOrder = 1;

private:
    void BuildDrawLists();
    PointerEventData data_;
    Handle<Object> pressed_, hovered_, clickTarget_, dragTarget_;
    Vec2 lastPosition_{};
};

}  // namespace eng
