/*
 * Takes a log slice from its drop back to full size. Drop clears what a reused piece was still
 * doing, runs the base drop, then lifts and rescales the slice. From there two things run side by
 * side: the curve push, whose end calls Break to release the splinters, and a routine that
 * restores the scale. Both use what Init gathered, so Drop calls Init first if it has not run.
 */
#include "game/sources/TreePiece.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/CurveMover.h"
#include "game/common/ForceScript.h"
#include "game/sources/SourceLinks.h"
#include "game/sources/SourceMath.h"
#include "game/sources/Tree.h"
#include "game/common/SoundManager.h"

void TreePiece::Init() {
    SourcePiece::Init();
    // The splinters' bodies, gathered whether or not the piece is showing yet (it has just been
    // hidden): those are the bodies that burst away when the push ends. The slice's own body is
    // not one of them; it stays kinematic for its flight.
    rbs.clear();
    if (eng::Object* p = parts.get()) {
        for (eng::Rigidbody* rb : p->GetComponentsInChildren<eng::Rigidbody>(true)) rbs.emplace_back(rb);
        forceScript = p->GetComponent<ForceScript>();
    }
    curveMover = GetComponent<CurveMover>();
}

void TreePiece::Drop(Source* source, float volume) { SourcePiece::Drop(source, volume); }

void TreePiece::Drop(Tree* source, float volume, int index, int maxIndex) {
    if (!initialized) Init();
    // Whatever a reused piece was still doing belongs to its last drop.
    if (CurveMover* m = curveMover.get()) m->StopCurve();
    // A leftover BackToOriginalSize would otherwise keep writing its scale over the one set below.
    StopAllRoutines();
    locateDelay = authoredLocateDelay + sources::SliceExtraDelay(index, maxIndex);
    SourcePiece::Drop(source, volume);
    SoundManager::Play(SoundManager::SoundEffect::TreeFall);

    const eng::Vec3 pos = transform().position();
    const float side = sources::PushSide(pos.x);
    // Without a tree the sizes fall back to 1 and 5, the same defaults Tree has.
    const float logWidth = source ? source->logWidth : 1;
    const float logHeight = source ? source->logHeight : 5;
    // The lift comes before the push reads its start point, so each slice is pushed at its own
    // height.
    transform().SetPosition(pos + eng::Vec3{0, sources::SliceRise(index, logWidth, logHeight), 0});
    startScale = sources::SliceScale(logWidth, logHeight, volume);
    transform().SetLocalScale(startScale);

    if (CurveMover* m = curveMover.get()) {
        const eng::Vec3 from = transform().position();
        eng::Handle<TreePiece> self(this);
        // The push is diagonal and level: with side -1 and pushDistance 1.5, a slice at x = 2 ends
        // at x = 0.5 and 1.5 further along z. The callback goes through a handle, as the piece may
        // be gone by the time the push ends.
        m->StartCurve(&transform(), from, 0, from + eng::Vec3{side * pushDistance, 0, pushDistance}, pushSpeed, true,
                      false, [self](eng::Object* obj) {
                          if (TreePiece* p = self.get()) p->Break(obj);
                      });
    }
    StartRoutine(BackToOriginalSize());
}

void TreePiece::Break(eng::Object*) {
    eng::Object* p = parts.get();
    if (!p) return;
    // Once detached, the splinters no longer follow the slice as it grows and flies to the band.
    p->transform().SetParent(sources::Junks(), true);
    // The bodies must stop being kinematic before the force is applied, since a kinematic body
    // does not respond to forces.
    for (const auto& h : rbs)
        if (eng::Rigidbody* rb = h.get()) rb->isKinematic = false;
    if (ForceScript* f = forceScript.get()) f->ApplyForce();
}

// Holds the dropped scale for one second, then blends to full size over half a second. A scale of
// 0.2 on one axis is 0.6 after 0.25 s. The clamp keeps a long last frame from overshooting 1.
eng::Routine TreePiece::BackToOriginalSize() {
    co_await eng::WaitSeconds{1};
    const eng::Vec3 one{1, 1, 1};
    float e = 0;
    while (e < 0.5f) {
        e += eng::Time::deltaTime();
        transform().SetLocalScale(startScale + (one - startScale) * std::clamp(e / 0.5f, 0.0f, 1.0f));
        co_await eng::NextFrame{};
    }
    transform().SetLocalScale(one);
}

LL_REFLECT_NAMED(TreePiece, "TreePiece") {
    r.Base<SourcePiece>();
    r.Field("pushDistance", &TreePiece::pushDistance);
    r.Field("pushSpeed", &TreePiece::pushSpeed);
    r.Field("parts", &TreePiece::parts);
    r.Field("startScale", &TreePiece::startScale);
    r.Field("rbs", &TreePiece::rbs);
    r.Field("forceScript", &TreePiece::forceScript);
    r.Field("curveMover", &TreePiece::curveMover);
}
