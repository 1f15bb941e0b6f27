#include "game/runner/ForceBackOnTouch.h"

#include <cmath>

#include "engine/core/ContentCheck.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/common/CurveMover.h"
#include "game/runner/IForceable.h"

void ForceBackOnTouch::OnValidate() {
    // The throw is the mover's curve, and only its end lets the thrown character run again.
    if (!GetComponent<CurveMover>())
        eng::FailContent(*this, "curveMover",
                         "a CurveMover on the same object (the knock-back throws with it; without one the "
                         "character stops before the obstacle and never runs again)");
    // The throw moves at this speed along its curve: at 0 or below it never lands.
    if (!(flySpeed > 0) || !std::isfinite(flySpeed))
        eng::FailContent(*this, "flySpeed", "a throw speed above 0, not " + eng::ShownNumber(flySpeed));
}

void ForceBackOnTouch::Awake() { enable = true; }

void ForceBackOnTouch::Start() { curveMover = GetComponent<CurveMover>(); }

void ForceBackOnTouch::OnTriggerEnter(eng::Collider& other) {
    if (!enable || (workOnce && worked)) return;
    eng::Object& o = other.object();
    IForceable* forceable = o.GetComponent<IForceable>();
    if (!forceable) return;
    // No mover, no throw: stopping the character with nothing to end the throw would freeze the run.
    CurveMover* mover = curveMover.get();
    if (!mover) return;
    eng::Transform& t = o.transform();
    const eng::Vec3 from = t.position();
    eng::Handle<eng::Object> thrown(&o);
    mover->StartCurve(&t, from, flyHeight, from - eng::Vec3{0, 0, 1} * flyDistance, flySpeed, true, false,
                      [thrown](eng::Object*) {
                          eng::Object* target = thrown.get();
                          if (!target) return;
                          if (IForceable* f = target->GetComponent<IForceable>()) f->OnForceEnded(target);
                      });
    forceable->OnForce(flyDistance, flySpeed);
    worked = true;
}

LL_REFLECT_NAMED(ForceBackOnTouch, "ForceBackOnTouch") {
    r.Base<eng::Component>();
    r.Field("flyDistance", &ForceBackOnTouch::flyDistance);
    r.Field("flyHeight", &ForceBackOnTouch::flyHeight);
    r.Field("flySpeed", &ForceBackOnTouch::flySpeed);
    r.Field("curveMover", &ForceBackOnTouch::curveMover);
    r.Field("workOnce", &ForceBackOnTouch::workOnce);
    r.Field("worked", &ForceBackOnTouch::worked);
    r.Field("Enable", &ForceBackOnTouch::enable);
}
