/*
 * Hands each piece that touches the trigger over to the piece's own flight code and keeps the
 * running weight. The weight grows only later, when the piece calls AddGarbage on being dropped.
 */
#include "game/hammers/gates/Garbage.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/hammers/gates/GarbageCollector.h"

void Garbage::AddGarbage(float amount) {
    totalWeight += amount;
    // Listeners get the new total, not the amount added: 2 and then 3 sends 2 and then 5.
    OnWeightChanged.Invoke(totalWeight);
}

void Garbage::OnTriggerEnter(eng::Collider& other) {
    if (GarbageCollector* piece = other.object().GetComponent<GarbageCollector>()) piece->Collect(this, usePipe);
}

LL_REFLECT_NAMED(Garbage, "Garbage") {
    r.Base<eng::Component>();
    r.Field("entry", &Garbage::entry);
    r.Field("pipeStart", &Garbage::pipeStart);
    r.Field("pipeEnd", &Garbage::pipeEnd);
    r.Field("collectSpeed", &Garbage::collectSpeed);
    r.Field("collectHeight", &Garbage::collectHeight);
    r.Field("pipeSpeed", &Garbage::pipeSpeed);
    r.Field("usePipe", &Garbage::usePipe);
    r.Field("totalWeight", &Garbage::totalWeight);
}
