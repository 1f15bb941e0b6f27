/*
 * Gives the run's resource display and debris parent global access through SingleInstance slots,
 * filled in Awake and cleared in OnDestroy. Activate and Deactivate switch the layout object
 * rather than the component's own, and do nothing without one.
 */
#include "game/runner/RunDisplays.h"

#include "engine/core/Reflect.h"
#include "game/common/SingleInstance.h"

using ResourcesSlot = SingleInstance<ResourcesUI>;
using JunksSlot = SingleInstance<Junks>;

ResourcesUI* ResourcesUI::Instance() { return ResourcesSlot::Get(); }
void ResourcesUI::Awake() { ResourcesSlot::Set(this); }
void ResourcesUI::OnDestroy() { ResourcesSlot::Clear(this); }
void ResourcesUI::Activate() {
    if (eng::Object* o = layout.get()) o->SetActive(true);
}
void ResourcesUI::Deactivate() {
    if (eng::Object* o = layout.get()) o->SetActive(false);
}

Junks* Junks::Instance() { return JunksSlot::Get(); }
void Junks::Awake() { JunksSlot::Set(this); }
void Junks::OnDestroy() { JunksSlot::Clear(this); }

// Junks registers in Awake, so the lookup waits until Start. Without a Junks in the scene the
// object keeps its parent.
void JunkOnStart::Start() {
    if (Junks* j = Junks::Instance()) transform().SetParent(&j->transform(), true);
}

LL_REFLECT_NAMED(ResourcesUI, "ResourcesUI") {
    r.Base<eng::Component>();
    r.Field("layout", &ResourcesUI::layout);
    r.Method("Activate", &ResourcesUI::Activate);
    r.Method("Deactivate", &ResourcesUI::Deactivate);
}
LL_REFLECT_NAMED(Junks, "Junks") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(JunkOnStart, "JunkOnStart") { r.Base<eng::Component>(); }
LL_REFLECT_NAMED(UILocks, "UILocks") { r.Base<eng::Component>(); }
