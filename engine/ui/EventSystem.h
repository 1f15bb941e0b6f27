#pragma once
// The UI's frame work, as an engine system: lays canvases out (scaler, rects), takes the engine's
// primary pointer and delivers pointer events to the topmost raycast target (higher canvas
// sorting order first, then later in the hierarchy first), and builds the canvases' draw lists
// when a window draws. Created on first use of any canvas.
//
// Work is kept between frames: each canvas's elements are gathered once into a flat list in
// hierarchy order and gathered again only when the hierarchy or the set of UI components changes;
// an element is laid out again only when its fields, its parent's rect or its Transform changed;
// the pointer is hit-tested again only when it moved or something under it may have; a graphic's
// triangles are rebuilt only when what it draws from changed, and a canvas's draw list only when
// one of its graphics did.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Canvas;
class CanvasScaler;
class Graphic;
class Camera;
class RectTransform;
class Shadow;

struct RaycastResult {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// How much work the UI did, counted since the system was created (tests read it to see that
// nothing is recomputed when nothing changed).
struct UIStats {
    uint64_t structureBuilds = 0;   // canvases' element lists gathered
    uint64_t layouts = 0;           // elements laid out
    uint64_t pointerHitTests = 0;   // hit tests of the frame's pointer
    uint64_t graphicBuilds = 0;     // graphics' triangles built
    uint64_t canvasListBuilds = 0;  // canvas draw lists put together
    uint64_t elementChecks = 0;     // elements looked at to learn whether they changed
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
    void Settle() override;           // layout of what the frame's end left, drawn or not

    const UIStats& stats() const { return stats_; }
    // Forgets everything kept between frames: the next layout, hit test and draw recompute it all.
    void DiscardCaches();

    // UI components call this when they appear, go, or are enabled or disabled: the canvases'
    // element lists are gathered again before the next layout.
    static void MarkStructureChanged() { ++structureVersion_; }
    static uint64_t structureVersion() { return structureVersion_; }

    uint64_t nextCanvasOrder = 1;

private:
    // An active object under a root canvas with a rect or a graphic, in hierarchy order.
    struct Node {
        Object* object = nullptr;
        RectTransform* rect = nullptr;  // null: laid out in the parent's rect
        int parent = -1;                // the nearest node above with a rect; -1 for the canvas itself
        std::vector<Graphic*> graphics;
        std::vector<Shadow*> shadows;
    };
    struct CanvasState {
        Canvas* canvas = nullptr;
        RectTransform* rect = nullptr;
        CanvasScaler* scaler = nullptr;
        std::vector<Node> nodes;
        int sortingOrder = 0;
        const Camera* camera = nullptr;  // world canvases: the camera hits were tested through
        Mat4 cameraViewProjection;
        std::vector<Graphic*> drawn;  // what the canvas's draw list holds, in order
        bool drawnWorldSpace = false;
        bool unkeyed = false;  // a graphic without a draw key: populated every frame it is drawn
    };
    // What the elements were last looked at against: UI field writes and watched transform moves.
    // While both counts stand still, no element's layout, hit inputs or triangles can have changed.
    struct Stamp {
        uint64_t writes = 0, moves = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp Now();

    void RebuildStructure();
    bool StructureStale() const;
    // settled: nothing was written or moved since the last look at every element.
    void LayoutCanvas(CanvasState& state, Vec2 screen, bool settled);
    void CheckHitInputs(CanvasState& state, bool settled);
    // How a graphic's triangles came out of a refresh.
    enum class Refresh { Kept, Moved, Reshaped };  // Moved: same triangles and textures, new vertices
    Refresh RefreshGeometry(Graphic& g, const Node& node, bool worldSpace, bool& unkeyed);
    void BuildDrawLists();

    inline static uint64_t structureVersion_ = 1;

    std::vector<CanvasState> roots_;
    uint64_t builtHierarchy_ = ~0ull, builtStructure_ = ~0ull;
    uint64_t structureBuild_ = 0;  // counts gatherings; graphics remember which placed them
    uint64_t revision_ = 0;        // moves whenever a pointer hit may have changed
    std::vector<const Canvas*> drawnRoots_;
    std::string keyScratch_;
    CanvasDrawList scratch_, previous_;
    std::vector<Graphic*> moved_;
    UIStats stats_;
    // When each pass last looked at every element; invalid after a gathering.
    Stamp laidOut_, hitChecked_, drawn_;
    bool laidOutValid_ = false, hitCheckedValid_ = false, drawnValid_ = false;

    // The last hit test of the frame's pointer.
    bool hitValid_ = false;
    Vec2 hitPoint_{};
    uint64_t hitRevision_ = 0;
    Handle<Object> hitTop_;

    PointerEventData data_;
    Handle<Object> pressed_, hovered_, clickTarget_, dragTarget_;
    Vec2 lastPosition_{};
};

}  // namespace eng
