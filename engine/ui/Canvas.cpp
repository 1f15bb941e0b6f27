/*
 * Keeps enabled canvases in the event system's list, and marks the UI structure changed whenever
 * one is created, destroyed, enabled or disabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace eng {

Canvas::Canvas() { EventSystem::MarkStructureChanged(); }
Canvas::~Canvas() { EventSystem::MarkStructureChanged(); }

bool Canvas::isRootCanvas() const {
    const Object* p = object().parent();
    return !p || !p->GetComponentInParent<Canvas>();
}

void Canvas::ForceUpdateCanvases() {
    if (Engine::HasCurrent()) EventSystem::Instance().UpdateLayout();
}

void Canvas::OnEnable() {
    EventSystem& es = EventSystem::Instance();
    EventSystem::MarkStructureChanged();
    // A nonzero order is kept, so a canvas enabled again holds its earlier place among equal
    // sorting orders.
    if (!order_) order_ = es.nextCanvasOrder++;
    es.canvases.push_back(this);
}

void Canvas::OnDisable() {
    EventSystem::MarkStructureChanged();
    auto& v = EventSystem::Instance().canvases;
    std::erase(v, this);
}

}  // namespace eng
