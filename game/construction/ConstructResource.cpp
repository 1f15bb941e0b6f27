/*
 * Takes a building piece from hidden to shown and, at the final stage, to rubble. Start hides the
 * renderers of a piece that belongs to a site and prepares a kinematic body; ActivateRenderers and
 * PlayAnimation reveal it when it is placed. While enabled, the piece listens to
 * Constructor::OnFinal, which under the Demolished variant starts Demolish and lets that body
 * fall.
 */
#include "game/construction/ConstructResource.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/ABTest.h"
#include "game/construction/Constructor.h"
#include "game/construction/Floor.h"

eng::Transform& ConstructResource::JumpTarget() const {
    eng::Transform* t = _jumpTarget.get();
    return t ? *t : transform();
}

void ConstructResource::ActivateRenderers() {
    for (const auto& r : _renderers)
        if (eng::Renderer* renderer = r.get()) renderer->SetEnabled(true);
}

void ConstructResource::PlayAnimation() {
    if (eng::Animator* a = _animator.get()) a->SetEnabled(true);
    ActivateRenderers();
}

void ConstructResource::Start() {
    // Both a Floor and a Constructor must be found above the piece; with only one of them it
    // counts as placed and its renderers are left alone.
    const bool inSite = object().GetComponentInParent<Floor>(true) && object().GetComponentInParent<Constructor>(true);
    _isItPlaced = !inSite;
    if (!_isItPlaced)
        for (const auto& r : _renderers)
            if (eng::Renderer* renderer = r.get()) renderer->SetEnabled(false);
    if (!IsDemolishable(_resourceType)) return;
    eng::Rigidbody* body = GetComponent<eng::Rigidbody>();
    if (!body) body = object().AddComponent<eng::Rigidbody>();
    // Physics must not move the piece before the final stage, so the body stays kinematic until
    // Demolish releases it.
    body->isKinematic = true;
    _rigidbody = body;
    if (!GetComponent<eng::Collider>())
        if (eng::MeshFilter* filter = object().GetComponentInChildren<eng::MeshFilter>(true))
            filter->object().AddComponent<eng::BoxCollider>();
}

void ConstructResource::OnEnable() {
    // The callback keeps a handle instead of a raw pointer, so a destroyed piece is skipped. The
    // variant is read when the event fires, not when the piece subscribes.
    eng::Handle<ConstructResource> self(this);
    finalToken_ = Constructor::OnFinal.AddWithToken([self] {
        ConstructResource* piece = self.get();
        if (piece && ABTest::BalancingVariant == ABTest::BalancingVariants::Demolished)
            piece->StartRoutine(piece->Demolish());
    });
}

void ConstructResource::OnDisable() {
    Constructor::OnFinal.Remove(finalToken_);
    finalToken_ = nullptr;
}

eng::Routine ConstructResource::Demolish() {
    co_await eng::WaitSeconds{1};
    if (!IsDemolishable(_resourceType)) {
        object().SetActive(false);
        co_return;
    }
    // A running animator would keep writing the pose and work against the falling body.
    if (eng::Animator* a = _animator.get()) a->SetEnabled(false);
    eng::Rigidbody* body = _rigidbody.get();
    if (!body) co_return;
    body->object().layer = 0;
    body->isKinematic = false;
    co_await eng::WaitSeconds{2};
    // The body is fetched again because it may have been destroyed during the wait; kinematic once
    // more, the rubble stops where it lies.
    if (eng::Rigidbody* still = _rigidbody.get()) still->isKinematic = true;
}

LL_REFLECT_NAMED(ConstructResource, "ConstructResource") {
    r.Base<eng::Component>();
    r.Field("_renderers", &ConstructResource::_renderers);
    r.Field("_resourceType", &ConstructResource::_resourceType);
    r.Field("_jumpTarget", &ConstructResource::_jumpTarget);
    r.Field("_animator", &ConstructResource::_animator);
    r.Field("_rigidbody", &ConstructResource::_rigidbody);
    r.Field("_isItPlaced", &ConstructResource::_isItPlaced);
    r.Method("ActivateRenderers", &ConstructResource::ActivateRenderers);
    r.Method("PlayAnimation", &ConstructResource::PlayAnimation);
}
