// Contact messages: the collider pairs touching after a step, compared with those of the step
// before, give enter, stay and exit. Pairs are keyed by the colliders' registration numbers, so the
// order of messages does not depend on memory layout or Bullet's internal order.
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

// Solid contacts count within this gap (speculative points of resting bodies); triggers need overlap.
constexpr float kContactGap = 0.01f;

bool IsCompound(const btCollisionObject* co) {
    return co->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
}

uint32_t HighOf(uint64_t key) { return uint32_t(key >> 1) & 0xffffffffu; }

// Which kind of contact message a component handles. A class the reflection does not know may
// handle anything.
enum Listen : uint8_t { kListenTrigger = 1, kListenCollision = 2 };
uint8_t ListensTo(const Component& comp) {
    const ClassInfo* info = comp.GetClass();
    if (!info) return kListenTrigger | kListenCollision;
    return (info->hooks.trigger ? kListenTrigger : 0) | (info->hooks.collision ? kListenCollision : 0);
}

// The objects that hear a collider's contacts: its own and its body's.
template <class F>
void ForEachHearer(Collider& c, F&& visit) {
    Object& own = c.object();
    visit(own);
    if (Rigidbody* b = c.attachedRigidbody(); b && &b->object() != &own) visit(b->object());
}

// Whether anything hears this collider's messages of the given kind.
bool Hears(Collider& c, uint8_t kind) { return PhysicsBackend::HearingOf(c) & kind; }

template <class F>
void ForEachReceiver(Collider& c, uint8_t kind, F&& call) {
    ForEachHearer(c, [&](Object& o) {
        if (!o.activeInHierarchy()) return;
        // By index: a handler may add components.
        for (size_t i = 0; i < o.components().size(); ++i)
            if (Component* comp = o.components()[i].get(); comp && (ListensTo(*comp) & kind)) call(*comp);
    });
}

}  // namespace

uint8_t PhysicsBackend::HearingOf(Collider& c) {
    // Cached per collider: what its hearers handle changes only with their components, the body
    // they belong to and their activity, which the key and the body pointer follow.
    const Object& own = c.object();
    const Rigidbody* body = c.attachedRigidbody();
    const Object* bodyObject = body && &body->object() != &own ? &body->object() : nullptr;
    const uint32_t key = uint32_t(own.components().size() & 0x7fff) | (own.activeInHierarchy() ? 0x8000u : 0u) |
                         (bodyObject ? (uint32_t(bodyObject->components().size() & 0x7fff) << 16) |
                                           (bodyObject->activeInHierarchy() ? 0x80000000u : 0u)
                                     : 0u);
    // The newest component too: a removal and an addition between two steps keep the counts.
    const Object& newest = bodyObject ? *bodyObject : own;
    const Component* last = newest.components().empty() ? nullptr : newest.components().back().get();
    if (key == c.hearingKey_ && body == c.hearingBody_ && last == c.hearingLast_) return c.hearing_;
    uint8_t bits = 0;
    ForEachHearer(c, [&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& comp : o.components())
            if (comp) bits |= ListensTo(*comp);
    });
    c.hearingKey_ = key;
    c.hearingBody_ = body;
    c.hearingLast_ = last;
    c.hearing_ = bits;
    return bits;
}

bool HeardAsCollision(Collider& a, Collider& b) { return Hears(a, kListenCollision) || Hears(b, kListenCollision); }

void PhysicsWorld::GatherContacts() {
    touches_.clear();
    points_.clear();
    btCollisionDispatcher& disp = bt_->parts.dispatcher;
    const int n = disp.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = disp.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Only compound bodies can name a different collider per point.
        const bool perPoint = IsCompound(o0) || IsCompound(o1);
        Collider* c0 = perPoint ? nullptr : PhysicsBackend::ColliderAt(o0, -1);
        Collider* c1 = perPoint ? nullptr : PhysicsBackend::ColliderAt(o1, -1);
        Touch* last = nullptr;
        bool wantPoints = false;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (perPoint) {
                c0 = PhysicsBackend::ColliderAt(o0, pt.m_index0);
                c1 = PhysicsBackend::ColliderAt(o1, pt.m_index1);
            }
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->appliedTrigger_ || c1->appliedTrigger_;
            if (pt.getDistance() > (trigger ? 0.0f : kContactGap)) continue;
            const bool swap = c1->seq_ < c0->seq_;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            const uint64_t key = PairKey(a->seq_, b->seq_, trigger);
            if (!last || last->key != key) {
                // The pair rules, per collider (a compound body's parts may sit on other layers).
                if (!settings_.Meet(a->appliedLayer_, b->appliedLayer_)) continue;
                if (trigger ? !(a->body_ || b->body_)
                            : !((a->body_ && !a->body_->isKinematic) || (b->body_ && !b->body_->isKinematic)))
                    continue;
                touches_.push_back(Touch{key, a, b, uint32_t(points_.size()), 0});
                last = &touches_.back();
                // Points only for a solid pair someone handles: trigger messages carry none.
                wantPoints = !trigger && HeardAsCollision(*a, *b);
            }
            if (!wantPoints) continue;
            // Bullet's normal points from body 1 towards body 0; ours from b towards a.
            const btVector3 nrm = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            points_.push_back(PointRec{FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                       FromBt(nrm), pt.getDistance(), pt.getAppliedImpulse()});
            ++last->count;
        }
    }
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    GatherSweeps(touches_.size());

    // Compare with the pairs of the last step: both lists are sorted by key.
    messages_.clear();
    nextPairs_.clear();
    size_t i = 0, k = 0;
    while (i < touches_.size() || k < pairs_.size()) {
        if (k < pairs_.size() && pairs_[k].dead) {
            ++k;
            continue;
        }
        const uint64_t tk = i < touches_.size() ? touches_[i].key : ~uint64_t(0);
        const uint64_t pk = k < pairs_.size() ? pairs_[k].key : ~uint64_t(0);
        if (pk < tk) {
            Pair& p = pairs_[k++];
            --p.a->contactCount_;
            --p.b->contactCount_;
            messages_.push_back(Message{p.a, p.b, p.a->seq_, p.b->seq_, bool(p.key & 1), kExit, 0, 0});
            continue;
        }
        size_t j = i + 1;
        while (j < touches_.size() && touches_[j].key == tk) ++j;
        const Touch& t = touches_[i];
        Phase phase = kStay;
        if (pk == tk) {
            ++k;
        } else {
            phase = kEnter;
            ++t.a->contactCount_;
            ++t.b->contactCount_;
        }
        nextPairs_.push_back(Pair{tk, t.a, t.b, false});
        messages_.push_back(Message{t.a, t.b, t.a->seq_, t.b->seq_, bool(tk & 1), phase, uint32_t(i), uint32_t(j)});
        i = j;
    }
    pairs_.swap(nextPairs_);
    byHighValid_ = false;
}

void PhysicsWorld::Dispatch() {
    dispatching_ = true;
    for (size_t i = 0; i < messages_.size(); ++i) {
        const Message& m = messages_[i];
        // A handler may have taken either collider out of the world; its exit has been sent then.
        if (m.phase != kExit &&
            (m.a->world_ != this || m.a->seq_ != m.seqA || m.b->world_ != this || m.b->seq_ != m.seqB))
            continue;
        Send(m);
    }
    dispatching_ = false;
}

void PhysicsWorld::EndPairsOf(Collider& c) {
    if (c.contactCount_ == 0) return;
    const uint32_t seq = c.seq_;
    std::vector<Message> ending;
    auto end = [&](Pair& p) {
        if (p.dead) return;
        p.dead = true;
        --p.a->contactCount_;
        --p.b->contactCount_;
        ending.push_back(Message{p.a, p.b, p.a->seq_, p.b->seq_, bool(p.key & 1), kExit, 0, 0});
    };
    // Pairs where c has the lower number are contiguous; for the others use the index by higher number.
    auto lo = std::lower_bound(pairs_.begin(), pairs_.end(), uint64_t(seq) << 33,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    for (; lo != pairs_.end() && (lo->key >> 33) == seq; ++lo) end(*lo);
    if (!byHighValid_) {
        byHigh_.resize(pairs_.size());
        for (size_t i = 0; i < pairs_.size(); ++i) byHigh_[i] = uint32_t(i);
        std::stable_sort(byHigh_.begin(), byHigh_.end(),
                         [&](uint32_t x, uint32_t y) { return HighOf(pairs_[x].key) < HighOf(pairs_[y].key); });
        byHighValid_ = true;
    }
    auto hi = std::lower_bound(byHigh_.begin(), byHigh_.end(), seq,
                               [&](uint32_t idx, uint32_t s) { return HighOf(pairs_[idx].key) < s; });
    for (; hi != byHigh_.end() && HighOf(pairs_[*hi].key) == seq; ++hi) end(pairs_[*hi]);
    for (const Message& m : ending) Send(m);
}

void PhysicsWorld::Send(const Message& m) {
    Collider& a = *m.a;
    Collider& b = *m.b;
    if (m.trigger) {
        switch (m.phase) {
            case kEnter:
                ForEachReceiver(a, kListenTrigger, [&](Component& r) { r.OnTriggerEnter(b); });
                ForEachReceiver(b, kListenTrigger, [&](Component& r) { r.OnTriggerEnter(a); });
                break;
            case kStay:
                ForEachReceiver(a, kListenTrigger, [&](Component& r) { r.OnTriggerStay(b); });
                ForEachReceiver(b, kListenTrigger, [&](Component& r) { r.OnTriggerStay(a); });
                break;
            case kExit:
                ForEachReceiver(a, kListenTrigger, [&](Component& r) { r.OnTriggerExit(b); });
                ForEachReceiver(b, kListenTrigger, [&](Component& r) { r.OnTriggerExit(a); });
                break;
        }
        return;
    }
    auto velocityOf = [](const Collider& c) {
        const Rigidbody* body = c.attachedRigidbody();
        return body && body->bk_->rb ? body->stepStartVelocity_ : Vec3{};
    };
    // Records are reused so their contact lists keep their capacity; one per nesting level, since a
    // handler may end other contacts (and so send messages) while its own record is in use.
    if (sendDepth_ >= scratch_.size()) scratch_.push_back(std::make_unique<Collision>());
    Collision& col = *scratch_[sendDepth_];
    struct Depth {
        size_t& d;
        explicit Depth(size_t& d) : d(d) { ++d; }
        ~Depth() { --d; }
    } depth(sendDepth_);
    auto fill = [&](Collider& self, Collider& other, bool selfIsA) {
        col.collider = &other;
        col.thisCollider = &self;
        col.rigidbody = other.attachedRigidbody();
        col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
        col.gameObject = &other.object();
        col.relativeVelocity = velocityOf(other) - velocityOf(self);
        col.contacts.clear();
        col.impulse = Vec3{};
        if (m.phase == kExit) return;
        const float sign = selfIsA ? 1.0f : -1.0f;
        for (uint32_t t = m.touchBegin; t < m.touchEnd; ++t) {
            const Touch& touch = touches_[t];
            for (uint32_t p = touch.first; p < touch.first + touch.count; ++p) {
                const PointRec& rec = points_[p];
                const Vec3 normal = rec.normal * sign;
                col.contacts.push_back(ContactPoint{rec.point, normal, rec.separation, &self, &other});
                col.impulse += normal * rec.impulse;
            }
        }
    };
    auto deliver = [&](Collider& self) {
        switch (m.phase) {
            case kEnter:
                ForEachReceiver(self, kListenCollision, [&](Component& r) { r.OnCollisionEnter(col); });
                break;
            case kStay:
                ForEachReceiver(self, kListenCollision, [&](Component& r) { r.OnCollisionStay(col); });
                break;
            case kExit:
                ForEachReceiver(self, kListenCollision, [&](Component& r) { r.OnCollisionExit(col); });
                break;
        }
    };
    // Hearing is checked again for the second side: the first side's handlers may change it.
    if (Hears(a, kListenCollision)) {
        fill(a, b, true);
        deliver(a);
    }
    if (Hears(b, kListenCollision)) {
        fill(b, a, false);
        deliver(b);
    }
}

}  // namespace eng
