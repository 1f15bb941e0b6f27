/*
 * Shows or hides the five material counters according to how much of each is still needed. The
 * need comes from a query installed through SetNeeds, and Check applies it to the counters.
 */
#include "game/sources/SourceUIHandler.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "game/common/SingleInstance.h"
#include "game/sources/SourcePiece.h"

namespace {
// Kept outside the component, so the query can be set before a handler exists and survives the
// handler's destruction. Being a local static, it is created on first use.
SourceUIHandler::NeedsQuery& Needs() {
    static SourceUIHandler::NeedsQuery q;
    return q;
}
}  // namespace

SourceUIHandler* SourceUIHandler::Instance() { return SingleInstance<SourceUIHandler>::Get(); }

void SourceUIHandler::Awake() { SingleInstance<SourceUIHandler>::Set(this); }

void SourceUIHandler::OnDestroy() { SingleInstance<SourceUIHandler>::Clear(this); }

// Only stores the query; the counters change at the next Check.
void SourceUIHandler::SetNeeds(NeedsQuery query) { Needs() = std::move(query); }

void SourceUIHandler::Check() {
    using T = SourcePiece::Types;
    const auto& needs = Needs();
    auto show = [&](const eng::Handle<eng::Object>& counter, T type) {
        // Without a query every counter is shown. With one, a need of 0 or less hides it, and an
        // unassigned counter is skipped.
        if (eng::Object* o = counter.get()) o->SetActive(!needs || needs(int(type)) > 0);
    };
    show(tree, T::Tree);
    show(glass, T::Glass);
    show(stone, T::Stone);
    show(metal, T::Metal);
    show(brick, T::Brick);
}

LL_REFLECT_NAMED(SourceUIHandler, "SourceUIHandler") {
    r.Base<eng::Component>();
    r.Field("tree", &SourceUIHandler::tree);
    r.Field("glass", &SourceUIHandler::glass);
    r.Field("stone", &SourceUIHandler::stone);
    r.Field("metal", &SourceUIHandler::metal);
    r.Field("brick", &SourceUIHandler::brick);
    r.Method("Check", &SourceUIHandler::Check);
}
