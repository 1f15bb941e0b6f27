#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <unordered_map>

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

namespace eng {

namespace {

// Hierarchy order of graphics within their canvas, as of the last layout: later draws on top.
std::unordered_map<const Graphic*, int>& DrawOrder() {
    static std::unordered_map<const Graphic*, int> order;
    return order;
}

void Walk(const Object& o, const Rect& parentRect, int& counter) {
    for (const auto& child : o.children()) {
        if (!child->activeSelf()) continue;
        Rect r = parentRect;
        if (auto* rt = child->GetComponent<RectTransform>()) {
            rt->ApplyLayout(parentRect);
            r = rt->rect();
        }
        for (const auto& c : child->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) DrawOrder()[g] = counter++;
        Walk(*child, r, counter);
    }
}

// The first object from o up through its parents with an enabled handler of interface I.
template <class I>
Object* HandlerOf(Object* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (c && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
    return nullptr;
}

template <class I, class F>
void Send(Object* o, F&& call) {
    if (!o) return;
    // Copy first: a handler may add or remove components.
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->components())
        if (c && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& h : targets)
        if (Component* c = h.get())
            if (auto* i = dynamic_cast<I*>(c)) call(*i);
}

bool SortsAbove(const RaycastResult& a, const RaycastResult& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
    if (a.canvas != b.canvas) return a.canvas->order() > b.canvas->order();
    return DrawOrder()[a.graphic] > DrawOrder()[b.graphic];
}

}  // namespace

void EventSystem::UpdateLayout() {
    Engine& engine = Engine::Current();
    const Vec2 screen{float(engine.screenWidth), float(engine.screenHeight)};
    DrawOrder().clear();
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        RectTransform* rt = c->GetComponent<RectTransform>();
        if (!rt) rt = c->object().AddComponent<RectTransform>();
        if (!c->worldSpace()) {
            const CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
            const float s = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
            c->SetScaleFactor(s);
            // Screen canvases live in pixel space: the root's world position is the screen centre.
            Transform& t = c->transform();
            t.SetPosition({screen.x / 2, screen.y / 2, 0});
            t.SetRotation(Quat::Identity());
            t.SetLocalScale({s, s, s});
            rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = screen / s;
            rt->SetRootRect(screen / s);
        } else {
            rt->SetRootRect(rt->sizeDelta);
        }
        int counter = 0;
        for (const auto& comp : c->object().components())
            if (auto* g = dynamic_cast<Graphic*>(comp.get())) DrawOrder()[g] = counter++;
        Walk(c->object(), rt->rect(), counter);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 p) {
    std::vector<RaycastResult> hits;
    for (Graphic* g : graphics) {
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        Canvas* c = g->canvas();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!DrawOrder().count(g)) continue;  // not laid out: under an inactive branch
        if (g->Raycast(p)) hits.push_back({g, c});
    }
    std::sort(hits.begin(), hits.end(), SortsAbove);
    return hits;
}

Object* EventSystem::TopmostAt(Vec2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : &hits.front().graphic->object();
}

bool EventSystem::IsPointerOverGameObject() {
    return TopmostAt(Engine::Current().input().PointerPosition()) != nullptr;
}

void EventSystem::ProcessPointer() {
    const InputState& in = Engine::Current().input();
    const Vec2 pos = in.PointerPosition();
    data_.delta = pos - lastPosition_;
    data_.position = pos;
    lastPosition_ = pos;
    Object* top = TopmostAt(pos);
    data_.pointerEnter = top;

    Object* hoverHandler = HandlerOf<IPointerEnterHandler>(top);
    if (hoverHandler != hovered_.get()) {
        Send<IPointerExitHandler>(hovered_.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        hovered_ = hoverHandler;
        Send<IPointerEnterHandler>(hoverHandler, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }

    if (in.PointerDown()) {
        data_.pressPosition = pos;
        data_.eligibleForClick = true;
        Object* down = HandlerOf<IPointerDownHandler>(top);
        clickTarget_ = HandlerOf<IPointerClickHandler>(top);
        dragTarget_ = HandlerOf<IDragHandler>(top);
        pressed_ = down ? down : clickTarget_.get();
        data_.pointerPress = pressed_;
        Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    }
    if (in.PointerHeld() && dragTarget_ && data_.delta.SqrMagnitude() > 0)
        Send<IDragHandler>(dragTarget_.get(), [&](IDragHandler& h) { h.OnDrag(data_); });
    if (in.PointerUp()) {
        Send<IPointerUpHandler>(pressed_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        Object* click = HandlerOf<IPointerClickHandler>(top);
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
    if (!world.buildCanvases) world.buildCanvases = [this] { BuildDrawLists(); };
    if (canvases.empty()) return;
    UpdateLayout();
    if (sendPointerEvents) ProcessPointer();
}

void EventSystem::Render() {
    if (!Engine::HasCurrent()) return;
    RenderWorld& world = RenderWorld::Instance();
    if (!world.buildCanvases) world.buildCanvases = [this] { BuildDrawLists(); };
}

void EventSystem::BuildDrawLists() {
    RenderWorld& world = RenderWorld::Instance();
    UpdateLayout();
    world.canvasLists.clear();
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order() < b->order();
    });
    CanvasDrawList scratch;
    for (Canvas* c : roots) {
        CanvasDrawList& list = world.canvasLists.emplace_back();
        list.worldSpace = c->worldSpace();
        list.sortingOrder = c->sortingOrder;
        list.camera = c->worldCamera;
        list.layer = c->object().layer;
        c->object().Walk(false, [&](const Object& o) {
            for (const auto& comp : o.components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->enabled() || g->color.a <= 0) continue;
                const Mat4& m = o.transform().localToWorldMatrix();
                const float pixelScale = list.worldSpace ? 2.0f : std::abs(o.transform().lossyScale().y);
                scratch.Clear();
                g->Populate(scratch, m, pixelScale);
                // Shadow and outline copies go under the graphic itself.
                for (const auto& sc : o.components()) {
                    auto* sh = dynamic_cast<Shadow*>(sc.get());
                    if (!sh || !sh->enabled()) continue;
                    for (Vec2 off : sh->Offsets()) {
                        const Vec3 d = m.MultiplyVector({off.x, off.y, 0});
                        std::vector<UIVertex> copy = scratch.vertices;
                        const Color32 ec = sh->effectColor.ToRGBA8();
                        for (UIVertex& v : copy) {
                            v.position += d;
                            const float a = sh->useGraphicAlpha ? v.color.a / 255.0f : 1.0f;
                            v.color = Color32{ec.r, ec.g, ec.b, uint8_t(ec.a * a)};
                        }
                        for (const UIDrawCommand& cmd : scratch.commands) {
                            std::vector<uint32_t> tris(scratch.indices.begin() + cmd.firstIndex,
                                                       scratch.indices.begin() + cmd.firstIndex + cmd.indexCount);
                            list.AddTriangles(cmd.texture, copy, tris);
                        }
                    }
                }
                for (const UIDrawCommand& cmd : scratch.commands) {
                    std::vector<uint32_t> tris(scratch.indices.begin() + cmd.firstIndex,
                                               scratch.indices.begin() + cmd.firstIndex + cmd.indexCount);
                    list.AddTriangles(cmd.texture, scratch.vertices, tris);
                }
            }
            return true;
        });
    }
}

}  // namespace eng
