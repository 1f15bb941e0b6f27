/*
 * Shows a building site, or one part of it, in one of three states by switching objects on and
 * off. At Awake the site's activator gathers the parts below it that are active; a later state
 * change is passed on to each of them. If it gathered any, it also enables or disables the
 * Constructor and the saving component on its own object; if not, it switches just its own three
 * objects. The list is filled once, so a part activated after Awake is not reached.
 */
#include "game/construction/Activators.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/construction/Constructor.h"
#include "game/construction/saving/SaveableEntity.h"

namespace {
// An empty handle is skipped, so a site or part may leave any of its object slots unset.
void Show(const eng::Handle<eng::Object>& o, bool active) {
    if (eng::Object* obj = o.get()) obj->SetActive(active);
}
}  // namespace

void PartActivator::StateChanger(ActivationStatue activationStatue) {
    switch (activationStatue) {
        case ActivationStatue::Placed:
            Show(_constructor, false);
            Show(_placed, true);
            break;
        case ActivationStatue::Building:
            Show(_constructor, true);
            Show(_placed, false);
            break;
        case ActivationStatue::NotStarted:
            Show(_constructor, false);
            Show(_placed, false);
            break;
    }
}

void ConstructionActivator::Awake() {
    // The active parts only; judged by the objects' own flags, which hold even while this subtree
    // is still being activated.
    _partActivators.clear();
    for (PartActivator* part : object().GetComponentsInChildren<PartActivator>(true)) {
        bool active = part->enabled();
        // Climbs from the part to just below this object and stops at the first inactive one. This
        // object's own flag is left out, so an inactive site root does not empty the list.
        for (const eng::Object* o = &part->object(); o && o != &object() && active; o = o->parent())
            active = o->activeSelf();
        if (active) _partActivators.emplace_back(part);
    }
}

void ConstructionActivator::SetActivationStatue(ActivationStatue activationStatue) {
    if (object().name == "House 2 Floor") eng::Log::Info(std::to_string(_partActivators.size()));
    if (!_partActivators.empty()) {
        // NotStarted needs no case of its own here: it makes both this flag and the Placed test
        // false, which hides all three objects and turns the two components off.
        const bool building = activationStatue == ActivationStatue::Building;
        if (Constructor* constructor = GetComponent<Constructor>()) constructor->SetEnabled(building);
        if (auto* entity = GetComponent<Ardenvale::Saving::SaveableEntity>()) entity->SetEnabled(building);
        Show(_constructing, building);
        Show(_placed, activationStatue == ActivationStatue::Placed);
        Show(_cameraSetter, building);
        for (const auto& part : _partActivators)
            if (PartActivator* p = part.get()) p->StateChanger(activationStatue);
        return;
    }
    switch (activationStatue) {
        case ActivationStatue::Placed:
            Show(_cameraSetter, false);
            Show(_constructing, false);
            Show(_placed, true);
            break;
        case ActivationStatue::Building:
            Show(_cameraSetter, true);
            Show(_constructing, true);
            Show(_placed, false);
            break;
        case ActivationStatue::NotStarted:
            Show(_cameraSetter, false);
            Show(_constructing, false);
            Show(_placed, false);
            break;
    }
}

ConstructionCenter* ConstructionCenter::Instance() { return eng::StaticInstance<ConstructionCenter>::Get(); }
void ConstructionCenter::Awake() { eng::StaticInstance<ConstructionCenter>::Set(this); }
void ConstructionCenter::OnDestroy() { eng::StaticInstance<ConstructionCenter>::Clear(this); }

LL_ENUM(ActivationStatue, "ActivationStatue", Placed, Building, NotStarted)

LL_REFLECT_NAMED(PartActivator, "PartActivator") {
    r.Base<eng::Component>();
    r.Field("_constructor", &PartActivator::_constructor);
    r.Field("_placed", &PartActivator::_placed);
    // The number is cast without a check. A value outside 0 to 2 matches no case in StateChanger,
    // so the part stays as it was.
    r.Method("StateChanger", &PartActivator::StateChangerByNumber);
}
LL_REFLECT_NAMED(ConstructionActivator, "ConstructionActivator") {
    r.Base<eng::Component>();
    r.Field("_constructing", &ConstructionActivator::_constructing);
    r.Field("_placed", &ConstructionActivator::_placed);
    r.Field("_cameraSetter", &ConstructionActivator::_cameraSetter);
    r.Field("_partActivators", &ConstructionActivator::_partActivators);
    r.Method("SetActivationStatue", &ConstructionActivator::SetActivationStatueByNumber);
}
LL_REFLECT_NAMED(ConstructionCenter, "ConstructionCenter") { r.Base<eng::Component>(); }
