/*
 * Runs a throwable through its cycle of Pooled, InHand, Flying and Returning. Fly starts the
 * helper components and lets the collider strike; a hit or the range check then leads to Back,
 * whichever comes first. Back hides the model and schedules Deactivate, which restores the pose
 * and hands the object to its Hammer. The state guards keep this to one strike and one return per
 * flight.
 */
#include "game/hammers/HammerHolder.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/DistanceChecker.h"
#include "game/common/IHitable.h"
#include "game/common/ObjectMover.h"
#include "game/common/ObjectRotator.h"
#include "game/common/TransformChanger.h"
#include "game/hammers/AnimationPopup.h"
#include "game/hammers/Hammer.h"
#include "game/hammers/HitFeedback.h"

// Must run while the object sits under its pool parent, since that parent is recorded as the place
// to return to. The object is switched off before AnimationPopup is added, leaving the pop for
// GetReady's activation. The first child is taken as the model; without children there is simply
// nothing to hide.
void HammerHolder::Init(Hammer* owner) {
    object().SetActive(false);
    parent = transform().parent();
    objectMover = GetComponent<ObjectMover>();
    distanceChecker = GetComponent<DistanceChecker>();
    transformChanger = GetComponent<TransformChanger>();
    objectRotator = GetComponent<ObjectRotator>();
    if (!GetComponent<AnimationPopup>()) object().AddComponent<AnimationPopup>();
    col = GetComponent<eng::Collider>();
    particle = GetComponentInChildren<eng::ParticleSystem>(true);
    if (transform().childCount() > 0) model = &transform().GetChild(0)->object();
    if (eng::Collider* c = col.get()) c->SetEnabled(false);
    hammer = owner;
    state = State::Pooled;
}

void HammerHolder::GetReady() {
    state = State::InHand;
    object().SetActive(true);
}

// The range is read once at launch, so an upgrade made in mid-flight counts from the next throw.
// Power is read at the moment of contact instead.
void HammerHolder::Fly() {
    Hammer* h = hammer.get();
    if (!h) return;
    state = State::Flying;
    eng::Transform& t = transform();
    // Detached from the hand, so the character's own movement no longer carries it along.
    t.SetParent(nullptr, true);
    if (eng::Collider* c = col.get()) c->SetEnabled(true);
    // Straight down the road, whatever the character faces.
    if (ObjectMover* m = objectMover.get()) m->StartMove(&t, {0, 0, 1}, m->_speed);
    eng::Handle<HammerHolder> self(this);
    if (DistanceChecker* d = distanceChecker.get())
        d->StartChecking(&t, t.position(), h->Range(), [self] {
            if (HammerHolder* holder = self.get()) holder->Back();
        });
    if (TransformChanger* changer = transformChanger.get()) changer->Run();
    if (ObjectRotator* r = objectRotator.get()) r->Run();
    if (eng::ParticleSystem* p = particle.get()) p->Play();
}

void HammerHolder::OnTriggerEnter(eng::Collider& other) {
    // Only a flight strikes: once back from a strike the collider stays on for a moment, and a
    // second strike would damage again and return the throwable twice.
    if (state != State::Flying) return;
    // Anything without an IHitable is passed through: the flight goes on and can still strike
    // something behind it.
    IHitable* hitable = other.object().GetComponent<IHitable>();
    if (!hitable) return;
    Hammer* h = hammer.get();
    hitable->OnHit(h ? h->Power() : 0.0f);
    HitFeedback::HammerHit(transform().position());
    Back();
}

void HammerHolder::Back() {
    if (state != State::Flying) return;
    state = State::Returning;
    if (ObjectMover* m = objectMover.get()) m->Stop();
    if (ObjectRotator* r = objectRotator.get()) r->Stop();
    if (DistanceChecker* d = distanceChecker.get()) d->Stop();
    if (eng::ParticleSystem* p = particle.get()) p->Stop();
    if (eng::Object* m = model.get()) m->SetActive(false);
    // Called by name, so Deactivate must stay registered below under exactly this string. The
    // object itself stays active during the 0.25 s, with only the model hidden.
    Invoke("Deactivate", kReturnDelay);
}

// The hammer is told last, when the pose, model, collider and state are already reset, because a
// pooled throwable may be taken again at once. Scale is not reset here; AnimationPopup sets it on
// the next activation.
void HammerHolder::Deactivate() {
    object().SetActive(false);
    eng::Transform& t = transform();
    t.SetParent(parent.get(), false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(eng::Quat::Identity());
    if (eng::Object* m = model.get()) m->SetActive(true);
    if (eng::Collider* c = col.get()) c->SetEnabled(false);
    state = State::Pooled;
    if (Hammer* h = hammer.get()) h->GetBack(this);
}

// Listed in the order of the enum's values, 0 to 3.
LL_ENUM(HammerHolder::State, "HammerHolder.State", Pooled, InHand, Flying, Returning)

LL_REFLECT_NAMED(HammerHolder, "HammerHolder") {
    r.Base<eng::Component>();
    r.Field("objectMover", &HammerHolder::objectMover);
    r.Field("distanceChecker", &HammerHolder::distanceChecker);
    r.Field("transformChanger", &HammerHolder::transformChanger);
    r.Field("objectRotator", &HammerHolder::objectRotator);
    r.Field("col", &HammerHolder::col);
    r.Field("particle", &HammerHolder::particle);
    r.Field("parent", &HammerHolder::parent);
    r.Field("model", &HammerHolder::model);
    r.Field("hammer", &HammerHolder::hammer);
    r.Field("state", &HammerHolder::state);
    r.Method("Deactivate", &HammerHolder::Deactivate);
}
