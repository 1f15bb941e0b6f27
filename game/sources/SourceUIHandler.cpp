/*
 * Decides which material counters show and packs the shown ones into a grid of slots. Check does
 * the whole job from scratch: it runs once at Start and again whenever the value counters report
 * an update. It combines what the player holds with the answer of the needs query, which belongs
 * to no instance. SetNeeds only stores that query, so a new one takes effect at the next Check.
 */
#include "game/sources/SourceUIHandler.h"

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/ui/RectTransform.h"
#include "game/sources/SourcePiece.h"
#include "game/values/ValueManager.h"

namespace {
SourceUIHandler::NeedsQuery& Needs() {
    // Created on first use, so a query can be stored before any handler exists.
    static SourceUIHandler::NeedsQuery q;
    return q;
}
}  // namespace

SourceUIHandler* SourceUIHandler::Instance() { return eng::StaticInstance<SourceUIHandler>::Get(); }

void SourceUIHandler::Awake() { eng::StaticInstance<SourceUIHandler>::Set(this); }

void SourceUIHandler::Start() {
    // What the player holds decides too, so every change of the counters checks again.
    if (ValueManager* m = ValueManager::Instance()) {
        // The subscription is not removed in OnDestroy, so the callback holds a handle instead of
        // `this`: once the handler is gone, it does nothing.
        eng::Handle<SourceUIHandler> self(this);
        m->OnUpdated.Add([self] {
            if (SourceUIHandler* ui = self.get()) ui->Check();
        });
    }
    Check();
}

void SourceUIHandler::OnDestroy() { eng::StaticInstance<SourceUIHandler>::Clear(this); }

void SourceUIHandler::SetNeeds(NeedsQuery query) { Needs() = std::move(query); }

void SourceUIHandler::Check() {
    using T = SourcePiece::Types;
    const auto& needs = Needs();
    const ValueManager* values = ValueManager::Instance();
    // Without a value manager nothing counts as held, and the needs query alone decides.
    auto held = [&](T type) { return values && values->GetCurrent(Value::Type(int(type) + 1)) > 0; };
    const std::pair<eng::Handle<eng::Object>*, T> order[] = {
        {&tree, T::Tree}, {&stone, T::Stone}, {&glass, T::Glass}, {&metal, T::Metal}, {&brick, T::Brick}};
    const bool layout = slotStep.x != 0 || slotStep.y != 0;
    // Zero or negative columns become one, which keeps the division and remainder below from
    // dividing by zero.
    const int perRow = columns > 0 ? columns : 1;
    auto place = [&](eng::Object* o, int slot) {
        if (!layout) return;
        auto* rt = o->GetComponent<eng::RectTransform>();
        // With 3 columns, slot 4 is column 1 of row 1: one step right and one step down the rows
        // from firstSlot.
        const eng::Vec2 at{firstSlot.x + float(slot % perRow) * slotStep.x, firstSlot.y + float(slot / perRow) * slotStep.y};
        // Check runs on every counter change, so a counter already in its slot is left alone and
        // forces no update.
        if (!rt || (rt->anchoredPosition->x == at.x && rt->anchoredPosition->y == at.y)) return;
        rt->anchoredPosition = at;
        // At once, so an icon that starts its flight this frame aims at the counter's new place.
        if (o->activeInHierarchy()) rt->ForceUpdate();
    };
    shownCount = 0;
    // Hidden counters are placed after the loop because the next free slot is known only then.
    // With two shown, all the hidden ones share slot 2.
    std::vector<eng::Object*> hidden;
    for (const auto& [handle, type] : order) {
        eng::Object* o = handle->get();
        if (!o) continue;
        const bool show = !needs || needs(int(type)) > 0 || held(type);
        o->SetActive(show);
        if (show)
            place(o, shownCount++);
        else
            hidden.push_back(o);
    }
    // A hidden counter waits in the next free slot: the first icon of a material the player had
    // none of lands where its counter then appears.
    for (eng::Object* o : hidden) place(o, shownCount);
}

LL_REFLECT_NAMED(SourceUIHandler, "SourceUIHandler") {
    r.Base<eng::Component>();
    r.Field("tree", &SourceUIHandler::tree);
    r.Field("glass", &SourceUIHandler::glass);
    r.Field("stone", &SourceUIHandler::stone);
    r.Field("metal", &SourceUIHandler::metal);
    r.Field("brick", &SourceUIHandler::brick);
    r.Field("firstSlot", &SourceUIHandler::firstSlot);
    r.Field("slotStep", &SourceUIHandler::slotStep);
    r.Field("columns", &SourceUIHandler::columns);
    r.Field("shownCount", &SourceUIHandler::shownCount);
    r.Method("Check", &SourceUIHandler::Check);
}
