/*
 * Lays out the canvases, sends pointer events to their handlers and builds their draw lists,
 * redoing only what changed. Animate lays out first and then hit-tests; BuildDrawLists, installed
 * as the render world's callback, lays out again and refreshes the graphics. These stages share
 * roots_, the node lists per root canvas, which RebuildStructure gathers anew when the hierarchy
 * or the structure version moves. Two signals allow work to be skipped: an unchanged stamp from
 * Now means that no counted write or move took place, and an unchanged revision_ means that the
 * last pointer hit still holds.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiField.h"

namespace eng {

namespace {

// The first object from o up through its parents with an enabled handler of interface I.
template <class I>
Object* HandlerOf(Object* o) {
    // Climbing lets a hit on a button's label reach the button. The object is returned, not the
    // component, because several of its components may implement I; Send calls each of them.
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (c && c->isActiveAndEnabled() && Object::As<I>(c.get())) return o;
    return nullptr;
}

template <class I, class F>
void Send(Object* o, F&& call) {
    if (!o) return;
    // Copy first: a handler may add or remove components.
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->components())
        if (c && c->isActiveAndEnabled() && Object::As<I>(c.get())) targets.emplace_back(c.get());
    // The handles are resolved again before each call, so a component destroyed by an earlier
    // handler is skipped.
    for (auto& h : targets)
        if (Component* c = h.get())
            if (auto* i = Object::As<I>(c)) call(*i);
}

}  // namespace

// Both counters are compared together: one for writes to UI fields, one for moves of watched
// transforms. Plain fields such as a canvas's sortingOrder are not covered and are compared by
// hand where they matter.
EventSystem::Stamp EventSystem::Now() { return {UiWrites::count(), Transform::watchedChanges()}; }

bool EventSystem::StructureStale() const {
    return builtHierarchy_ != Transform::hierarchyVersion() || builtStructure_ != structureVersion_;
}

void EventSystem::RebuildStructure() {
    ++stats_.structureBuilds;
    // Graphics reached by this walk are stamped with the build number; one left with an older
    // number sits under an inactive branch or canvas, and RaycastAll passes it over.
    ++structureBuild_;
    ++revision_;
    // The stamps describe the old node lists, so layout, hit checks and drawing must each run once
    // in full on the new ones.
    laidOutValid_ = hitCheckedValid_ = drawnValid_ = false;
    std::vector<CanvasState> old;
    old.swap(roots_);
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        CanvasState& state = roots_.emplace_back();
        state.canvas = c;
        // What its draw list holds stays known, so that an unchanged canvas keeps its list.
        for (CanvasState& o : old)
            if (o.canvas == c) state.drawn = std::move(o.drawn);
        state.rect = c->GetComponent<RectTransform>();
        // Layout reads the root's rect without a null check, and every node's parent chain ends
        // there, so a root canvas must have one.
        if (!state.rect) state.rect = c->object().AddComponent<RectTransform>();
        state.scaler = c->GetComponent<CanvasScaler>();
        state.sortingOrder = c->sortingOrder;
        int counter = 0;
        // Depth first, parent before children, skipping inactive branches: the order graphics draw in.
        auto visit = [&](auto& self, Object& o, RectTransform* rt, int parent) -> void {
            Node node;
            node.object = &o;
            // Watching makes later moves of this object show up in the stamp, which is what lets a
            // settled frame skip the node loops.
            o.transform().Watch();
            node.rect = rt;
            node.parent = parent;
            for (const auto& comp : o.components()) {
                if (!comp) continue;
                if (auto* g = Object::As<Graphic>(comp.get())) {
                    // The counter restarts for each canvas, so draw orders compare only within one
                    // canvas; RaycastAll settles the canvas first.
                    g->drawOrder_ = counter++;
                    g->placedIn_ = structureBuild_;
                    g->canvas_ = c;
                    g->canvasHierarchy_ = Transform::hierarchyVersion();
                    g->canvasStructure_ = structureVersion_;
                    node.graphics.push_back(g);
                } else if (auto* sh = Object::As<Shadow>(comp.get())) {
                    node.shadows.push_back(sh);
                }
            }
            int index = parent;
            // Objects with neither a rect nor a graphic get no node, and their children attach to
            // the nearest rect above. A parent index therefore always names a node that has a rect
            // and comes earlier in the list.
            if (rt || !node.graphics.empty()) {
                index = int(state.nodes.size());
                state.nodes.push_back(std::move(node));
                if (!rt) index = parent;  // children of a rect-less object use the rect above it
            }
            for (const auto& child : o.children()) {
                if (!child->activeSelf()) continue;
                self(self, *child, child->GetComponent<RectTransform>(), index);
            }
        };
        // The root always has a rect, so it becomes node 0, the one node with parent -1.
        visit(visit, c->object(), state.rect, -1);
    }
    // Adding a missing root rect counted as a change; the lists above already hold it.
    builtHierarchy_ = Transform::hierarchyVersion();
    builtStructure_ = structureVersion_;
}

// Forces everything to be computed again: rects are marked dirty, geometry is dropped, and the
// built versions are set to a value the counters don't reach in practice, so the next
// StructureStale is true.
void EventSystem::DiscardCaches() {
    // Gathered afresh first, so that no element that has gone is touched.
    if (StructureStale()) RebuildStructure();
    for (CanvasState& state : roots_)
        for (Node& n : state.nodes) {
            if (n.rect) n.rect->SetLayoutDirty();
            for (Graphic* g : n.graphics) g->hasGeometry_ = false;
        }
    builtHierarchy_ = builtStructure_ = ~0ull;
    drawnRoots_.clear();
    hitValid_ = false;
    laidOutValid_ = hitCheckedValid_ = drawnValid_ = false;
}

// When settled, the elements are skipped but the root is still checked, because a change of screen
// size is not part of the stamp. A changed root rect overrides settled, since children are placed
// from it.
void EventSystem::LayoutCanvas(CanvasState& state, Vec2 screen, bool settled) {
    Canvas* c = state.canvas;
    RectTransform* rt = state.rect;
    bool rootChanged = false;
    if (!c->worldSpace()) {
        const CanvasScaler* scaler = state.scaler;
        const float s = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
        c->SetScaleFactor(s);
        // Screen canvases live in pixel space: the root's world position is the screen centre.
        // Written only when different, so that an unchanged canvas leaves its tree's matrices alone.
        Transform& t = c->transform();
        const Vec3 centre{screen.x / 2, screen.y / 2, 0};
        if (t.position() != centre) t.SetPosition(centre);
        if (!Quat::Exact(t.rotation(), Quat::Identity())) t.SetRotation(Quat::Identity());
        if (t.localScale() != Vec3{s, s, s}) t.SetLocalScale({s, s, s});
        // A 1920 by 1080 screen at scale 2 gives a root of 960 by 540 units, which the local scale
        // stretches back over all the pixels.
        const Vec2 size = screen / s;
        if (!(rt->pivot == Vec2{0.5f, 0.5f})) rt->pivot = Vec2{0.5f, 0.5f};
        if (!(rt->sizeDelta == size)) rt->sizeDelta = size;
        if (rt->rect() != Rect{-size.x / 2, -size.y / 2, size.x, size.y}) {
            rt->SetRootRect(size);
            rootChanged = true;
        }
    } else {
        const Vec2 size = rt->sizeDelta;
        const Vec2 p = rt->pivot;
        // A world canvas keeps its own size and pivot: 200 by 100 with pivot (0.5, 0.5) gives a
        // rect starting at (-100, -50).
        if (rt->rect() != Rect{-p.x * size.x, -p.y * size.y, size.x, size.y}) {
            rt->SetRootRect(size);
            rootChanged = true;
        }
    }
    if (rootChanged) ++revision_;
    if (settled && !rootChanged) return;
    // Parents come before their children, so each sees its parent's rect of this frame.
    for (size_t i = 1; i < state.nodes.size(); ++i) {
        Node& n = state.nodes[i];
        ++stats_.elementChecks;
        if (!n.rect) continue;
        // A true result means the rect changed, which may move what lies under the pointer, hence
        // the new revision.
        if (n.rect->ApplyLayout(state.nodes[size_t(n.parent)].rect->rect())) {
            ++stats_.layouts;
            ++revision_;
        }
    }
    // Reading every placement now lets the next move of any of them be counted (see Transform::Watch).
    for (const Node& n : state.nodes) n.object->transform().localToWorldMatrix();
}

void EventSystem::CheckHitInputs(CanvasState& state, bool settled) {
    // Anything that can move a hit without a layout: placement by code (a scale tween), the
    // raycast flag, sorting, and for world canvases the camera.
    if (state.sortingOrder != state.canvas->sortingOrder) {
        state.sortingOrder = state.canvas->sortingOrder;
        ++revision_;
    }
    if (state.canvas->worldSpace()) {
        // Without a camera of its own a world canvas uses the main one. Any camera movement
        // changes the matrix and so forces a new hit test even while the pointer rests.
        const Camera* cam = state.canvas->worldCamera ? state.canvas->worldCamera.get() : Camera::main();
        const Mat4 vp = cam ? cam->viewProjection() : Mat4::Identity();
        if (cam != state.camera || !(vp == state.cameraViewProjection)) {
            state.camera = cam;
            state.cameraViewProjection = vp;
            ++revision_;
        }
    }
    if (settled) return;
    for (const Node& n : state.nodes) {
        ++stats_.elementChecks;
        if (n.graphics.empty()) continue;
        // The matrix and flag of the last check are kept on the graphic, so an element that didn't
        // change costs a comparison and leaves the revision alone.
        const Mat4& m = n.object->transform().localToWorldMatrix();
        for (Graphic* g : n.graphics)
            if (!(g->hitMatrix_ == m) || g->hitTarget_ != g->raycastTarget) {
                g->hitMatrix_ = m;
                g->hitTarget_ = g->raycastTarget;
                ++revision_;
            }
    }
}

void EventSystem::UpdateLayout() {
    Engine& engine = Engine::Current();
    const Vec2 screen{float(engine.screenWidth), float(engine.screenHeight)};
    if (StructureStale()) RebuildStructure();
    // Asked after the rebuild, which clears laidOutValid_; asked before it, new node lists could
    // pass for settled.
    const bool settled = laidOutValid_ && laidOut_ == Now();
    for (CanvasState& state : roots_) LayoutCanvas(state, screen, settled);
    // The stamp is taken again after the work because layout itself moves transforms; the earlier
    // one would make the next frame look changed.
    laidOut_ = Now();
    laidOutValid_ = true;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 p) {
    std::vector<RaycastResult> hits;
    // Tests every registered graphic against the placements of the last layout, without laying out
    // itself.
    for (Graphic* g : graphics) {
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (g->placedIn_ != structureBuild_) continue;  // not laid out: under an inactive branch
        Canvas* c = g->canvas();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (g->Raycast(p)) hits.push_back({g, c});
    }
    // Topmost first: higher sorting order, then the canvas registered later, then the graphic
    // drawn later. A canvas at order 5 beats one at 0 whatever their draw orders.
    std::sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
        if (a.canvas != b.canvas) return a.canvas->order() > b.canvas->order();
        return a.graphic->drawOrder_ > b.graphic->drawOrder_;
    });
    return hits;
}

Object* EventSystem::TopmostAt(Vec2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : &hits.front().graphic->object();
}

bool EventSystem::IsPointerOverGameObject() {
    // Runs a full hit test at each call and doesn't use the answer ProcessPointer keeps.
    return TopmostAt(Engine::Current().input().PointerPosition()) != nullptr;
}

// Hover, press, drag and release are handled in that order, so a press and release that arrive in
// the same frame still make a click.
void EventSystem::ProcessPointer() {
    const InputState& in = Engine::Current().input();
    const Vec2 pos = in.PointerPosition();
    data_.delta = pos - lastPosition_;
    data_.position = pos;
    lastPosition_ = pos;
    // The last frame's answer holds while the pointer stays put and nothing under it changed
    // (structure, layout, placement, raycast flags, sorting, camera: all move the revision).
    // A top object that went away took its graphic with it, which makes the structure stale.
    bool fresh = false;
    if (!StructureStale()) {
        const bool settled = hitCheckedValid_ && hitChecked_ == Now();
        for (CanvasState& state : roots_) CheckHitInputs(state, settled);
        hitChecked_ = Now();
        hitCheckedValid_ = true;
        fresh = hitValid_ && pos == hitPoint_ && hitRevision_ == revision_;
    }
    Object* top = nullptr;
    if (fresh) {
        // An empty handle is a valid answer here, nothing under the pointer; hitValid_ is what
        // tells it from no answer yet.
        top = hitTop_.get();
    } else {
        ++stats_.pointerHitTests;
        top = TopmostAt(pos);
        hitTop_ = top;
        hitPoint_ = pos;
        hitRevision_ = revision_;
        hitValid_ = true;
    }
    data_.pointerEnter = top;

    Object* hoverHandler = HandlerOf<IPointerEnterHandler>(top);
    // Handler objects are compared, not the top graphics, so moving between the parts of one
    // button sends neither exit nor enter.
    if (hoverHandler != hovered_.get()) {
        Send<IPointerExitHandler>(hovered_.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        hovered_ = hoverHandler;
        Send<IPointerEnterHandler>(hoverHandler, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }

    if (in.PointerDown()) {
        data_.pressPosition = pos;
        data_.eligibleForClick = true;
        Object* down = HandlerOf<IPointerDownHandler>(top);
        // The targets are fixed at the press. A drag keeps going to the same object after the
        // pointer has left it.
        clickTarget_ = HandlerOf<IPointerClickHandler>(top);
        dragTarget_ = HandlerOf<IDragHandler>(top);
        // Without a down handler the click target counts as pressed, so it still hears the
        // release.
        pressed_ = down ? down : clickTarget_.get();
        data_.pointerPress = pressed_;
        Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    }
    if (in.PointerHeld() && dragTarget_ && data_.delta.SqrMagnitude() > 0)
        Send<IDragHandler>(dragTarget_.get(), [&](IDragHandler& h) { h.OnDrag(data_); });
    if (in.PointerUp()) {
        // The release goes to the pressed object wherever the pointer is now; only the click below
        // depends on what lies under it.
        Send<IPointerUpHandler>(pressed_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        Object* click = HandlerOf<IPointerClickHandler>(top);
        // Press and release must resolve to the same click handler. Sliding off a button and back
        // still clicks; releasing over another one doesn't.
        if (click && click == clickTarget_.get() && data_.eligibleForClick) {
            ++data_.clickCount;
            Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
        }
        data_.eligibleForClick = false;
        pressed_.reset();
        clickTarget_.reset();
        dragTarget_.reset();
        data_.pointerPress = nullptr;
    }
}

void EventSystem::Animate(float) {
    if (!Engine::HasCurrent()) return;
    RenderWorld& world = RenderWorld::Instance();
    // Installed before the early return, so the callback is in place even while there are no
    // canvases; Render does the same in case it runs first.
    if (!world.buildCanvases) world.buildCanvases = [this] { BuildDrawLists(); };
    if (canvases.empty()) return;
    UpdateLayout();
    // Comes after the layout so that hits are tested against this frame's rects.
    if (sendPointerEvents) ProcessPointer();
}

void EventSystem::Render() {
    if (!Engine::HasCurrent()) return;
    RenderWorld& world = RenderWorld::Instance();
    if (!world.buildCanvases) world.buildCanvases = [this] { BuildDrawLists(); };
}

void EventSystem::Settle() {
    // The draw lays the canvases out before it draws them; doing it here, drawn or not, keeps the
    // placements that code and the next frame's input read the same with and without a window.
    if (!Engine::HasCurrent() || canvases.empty()) return;
    UpdateLayout();
}

// Gathers what the graphic draws from into a byte key and rebuilds its geometry if the key or the
// matrix differs. The result says how much of the canvas list must follow: nothing, its vertices,
// or the whole list.
EventSystem::Refresh EventSystem::RefreshGeometry(Graphic& g, const Node& node, bool worldSpace, bool& unkeyed) {
    const Mat4& m = node.object->transform().localToWorldMatrix();
    std::string& key = keyScratch_;
    key.clear();
    const bool keyed = g.AppendDrawKey(key);
    // A graphic that can't describe its inputs is rebuilt each time, and the flag keeps
    // BuildDrawLists from skipping its canvas on a settled frame.
    if (!keyed) unkeyed = true;
    AppendKey(key, worldSpace);
    if (node.rect) AppendKey(key, node.rect->rect());
    for (const Shadow* sh : node.shadows) sh->AppendDrawKey(key);
    if (keyed && g.hasGeometry_ && g.drawMatrix_ == m && g.drawKey_ == key) return Refresh::Kept;

    ++stats_.graphicBuilds;
    const bool hadGeometry = g.hasGeometry_;
    // Swapping instead of copying hands the old string's storage to the next key; the geometry
    // buffers below are recycled the same way.
    g.drawKey_.swap(key);
    g.drawMatrix_ = m;
    g.hasGeometry_ = true;
    CanvasDrawList& out = g.geometry_;
    // The old geometry is kept aside for the shape comparison at the end.
    std::swap(out.vertices, previous_.vertices);
    std::swap(out.indices, previous_.indices);
    std::swap(out.commands, previous_.commands);
    out.Clear();
    // The absolute value keeps the scale positive for mirrored objects.
    const float pixelScale = worldSpace ? 2.0f : std::abs(node.object->transform().lossyScale().y);
    CanvasDrawList& scratch = scratch_;
    scratch.Clear();
    g.Populate(scratch, m, pixelScale);
    // Shadow and outline copies go under the graphic itself.
    std::vector<uint32_t> tris;
    for (const Shadow* sh : node.shadows) {
        if (!sh->enabled()) continue;
        for (Vec2 off : sh->Offsets()) {
            // The offset is turned and scaled as a direction, without the matrix's translation,
            // because the vertices are already placed.
            const Vec3 d = m.MultiplyVector({off.x, off.y, 0});
            // Each copy starts from the graphic's own vertices, so a second shadow doesn't shadow
            // the first.
            std::vector<UIVertex> copy = scratch.vertices;
            const Color32 ec = sh->effectColor->ToRGBA8();
            for (UIVertex& v : copy) {
                v.position += d;
                // With useGraphicAlpha an effect alpha of 128 over a vertex alpha of 128 gives 128
                // x 128 / 255, cut down to 64.
                const float a = sh->useGraphicAlpha ? v.color.a / 255.0f : 1.0f;
                v.color = Color32{ec.r, ec.g, ec.b, uint8_t(ec.a * a)};
            }
            for (const UIDrawCommand& cmd : scratch.commands) {
                tris.assign(scratch.indices.begin() + cmd.firstIndex,
                            scratch.indices.begin() + cmd.firstIndex + cmd.indexCount);
                out.AddTriangles(cmd.texture, copy, tris);
            }
        }
    }
    for (const UIDrawCommand& cmd : scratch.commands) {
        tris.assign(scratch.indices.begin() + cmd.firstIndex,
                    scratch.indices.begin() + cmd.firstIndex + cmd.indexCount);
        out.AddTriangles(cmd.texture, scratch.vertices, tris);
    }
    // Moved or recoloured without changing shape: the canvas list can take the new vertices in place.
    const auto sameCommand = [](const UIDrawCommand& a, const UIDrawCommand& b) {
        return a.texture == b.texture && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
    };
    // Vertex count, indices and commands must all match, since the in-place update writes nothing
    // but vertices. A first build has nothing to match and counts as reshaped.
    const bool sameShape = hadGeometry && out.vertices.size() == previous_.vertices.size() &&
                           out.indices == previous_.indices &&
                           std::equal(out.commands.begin(), out.commands.end(), previous_.commands.begin(),
                                      previous_.commands.end(), sameCommand);
    return sameShape ? Refresh::Moved : Refresh::Reshaped;
}

void EventSystem::BuildDrawLists() {
    RenderWorld& world = RenderWorld::Instance();
    UpdateLayout();
    std::vector<CanvasState*> order;
    for (CanvasState& s : roots_) order.push_back(&s);
    // Lowest first, so that later canvases draw on top: the reverse of the order in RaycastAll.
    std::stable_sort(order.begin(), order.end(), [](const CanvasState* a, const CanvasState* b) {
        const Canvas *x = a->canvas, *y = b->canvas;
        return x->sortingOrder != y->sortingOrder ? x->sortingOrder < y->sortingOrder : x->order() < y->order();
    });
    // The lists stay in the render world between frames; a new set of canvases starts them afresh.
    bool sameRoots = order.size() == drawnRoots_.size() && world.canvasLists.size() == order.size();
    // The order counts too, because lists belong to canvases by index: two canvases that trade
    // places start afresh.
    for (size_t i = 0; sameRoots && i < order.size(); ++i) sameRoots = order[i]->canvas == drawnRoots_[i];
    if (!sameRoots) {
        world.canvasLists.clear();
        world.canvasLists.resize(order.size());
        drawnRoots_.clear();
        for (CanvasState* s : order) {
            drawnRoots_.push_back(s->canvas);
            s->drawn.clear();
        }
    }
    std::vector<Graphic*> drawn;
    const bool settled = drawnValid_ && drawn_ == Now();
    for (size_t i = 0; i < order.size(); ++i) {
        CanvasState& state = *order[i];
        Canvas* c = state.canvas;
        CanvasDrawList& list = world.canvasLists[i];
        // These fields are plain and outside the stamp, so they are copied before any skip and
        // take effect even when the geometry stands.
        list.worldSpace = c->worldSpace();
        list.sortingOrder = c->sortingOrder;
        list.camera = c->worldCamera;
        list.layer = c->object().layer;
        // Nothing any of its graphics draws from was written or moved: the list stands as it is.
        if (settled && sameRoots && !state.unkeyed && state.drawnWorldSpace == list.worldSpace) continue;
        state.drawnWorldSpace = list.worldSpace;
        state.unkeyed = false;
        // After a fresh start the lists are empty, so there is nothing to write over.
        bool reshaped = !sameRoots;
        drawn.clear();
        moved_.clear();
        for (const Node& n : state.nodes)
            for (Graphic* g : n.graphics) {
                ++stats_.elementChecks;
                // A disabled or fully transparent graphic is left out of drawn, so hiding or
                // showing one makes the comparison below fail and the list is put together again.
                if (!g->enabled() || g->color->a <= 0) continue;
                switch (RefreshGeometry(*g, n, list.worldSpace, state.unkeyed)) {
                    case Refresh::Kept:
                        break;
                    case Refresh::Moved:
                        moved_.push_back(g);
                        break;
                    case Refresh::Reshaped:
                        reshaped = true;
                        break;
                }
                drawn.push_back(g);
            }
        // The stored vertex offsets hold only while the same graphics stand in the same order with
        // unchanged shapes.
        if (!reshaped && drawn == state.drawn) {
            // Same graphics, same triangles: only the vertices of the moved ones are written over.
            if (moved_.empty()) continue;
            ++stats_.canvasListBuilds;
            // A graphic with four vertices and offset 8 writes over vertices 8 to 11 and leaves
            // its neighbours alone.
            for (const Graphic* g : moved_)
                std::copy(g->geometry_.vertices.begin(), g->geometry_.vertices.end(),
                          list.vertices.begin() + g->listVertex_);
            list.NewRevision();
            continue;
        }
        ++stats_.canvasListBuilds;
        state.drawn = drawn;
        list.Clear();
        for (Graphic* g : drawn) {
            // Three graphics of four vertices each start at 0, 4 and 8; later in-place updates
            // rely on these offsets.
            g->listVertex_ = uint32_t(list.vertices.size());
            list.Append(g->geometry_);
        }
        list.NewRevision();
    }
    // As in UpdateLayout, the stamp is taken after the work, so counted changes made while
    // building don't unsettle the next frame.
    drawn_ = Now();
    drawnValid_ = true;
}

}  // namespace eng
