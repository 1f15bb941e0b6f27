#pragma once
// The physics system of an engine: a Bullet world mirrored from the scene's colliders, bodies and
// joints. Each fixed step: bring Bullet up to date with the scene (moved transforms, changed
// fields, forces, joints), run one Bullet step, write dynamic poses back to transforms (parents
// first), then gather contacts (adding what the sweeps of continuous bodies touched) and send
// enter/stay/exit messages, ordered by the colliders' registration numbers, to the components
// that handle them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"

namespace eng {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld final : public System {
public:
    // Reads the project's settings file (assets/physics.json) when there is one.
    PhysicsWorld();
    ~PhysicsWorld() override;

    static constexpr int kSystemOrder = SystemOrder::Physics;
    static PhysicsWorld& Instance() { return Engine::Current().GetSystem<PhysicsWorld>(); }

    void FixedStep(float dt) override;
    // Applies added and removed colliders and bodies, moved transforms and changed fields now.
    void SyncTransforms();

    const PhysicsSettings& settings() const { return settings_; }
    void SetSettings(const PhysicsSettings& s);
    void SetGravity(Vec3 g);
    void SetLayersMeet(int a, int b, bool meet);
    void SetQueriesHitTriggers(bool hit) { settings_.queriesHitTriggers = hit; }

    // Queries (Physics:: forwards here). Hits and overlaps are filtered per collider by layer.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                 RaycastHit* nearest, std::vector<RaycastHit>* all);
    bool ShapeCast(const CastShape& shape, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q,
                   RaycastHit* nearest, std::vector<RaycastHit>* all);
    void OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggerInteraction q,
                       std::vector<Collider*>& out);
    void OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, int layerMask, QueryTriggerInteraction q,
                    std::vector<Collider*>& out);

    // Counts, for tests and tools.
    int colliderCount() const { return int(colliders_.size()); }
    int bodyCount() const { return int(bodies_.size()); }
    int jointCount() const { return int(joints_.size()); }
    int contactPairCount() const;
    int manifoldCount() const;
    // Candidate pairs the broadphase has offered since the world began: pairs of colliders whose
    // boxes overlap and that the layer table and contact rules may let meet.
    uint64_t broadphasePairsOffered() const;
    // The tree levels the broadphase's inserts have walked since the world began.
    uint64_t broadphaseInsertDepth() const;
    // Contact points gathered in the last step (only solid pairs that a handler hears get any).
    int gatheredPointCount() const { return int(points_.size()); }

    // Used by the components as they are enabled and disabled.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Add(Joint& j);
    void Remove(Joint& j);
    Bounds BoundsOf(const Collider& c) const;

private:
    struct Bullet;
    struct Pair {
        uint64_t key;  // lower seq << 33 | higher seq << 1 | trigger
        Collider* a;   // the lower seq
        Collider* b;
        bool dead;  // ended by a removal; its exit was sent then
    };
    // A collider pair seen in this step's manifolds (several for compound bodies).
    struct Touch {
        uint64_t key;
        Collider* a;
        Collider* b;
        uint32_t first, count;  // range in points_
    };
    struct PointRec {
        Vec3 point;
        Vec3 normal;  // from b towards a
        float separation;
        float impulse;
    };
    enum Phase : uint8_t { kEnter, kStay, kExit };
    struct Message {
        Collider* a;
        Collider* b;
        uint32_t seqA, seqB;
        bool trigger;
        Phase phase;
        uint32_t touchBegin, touchEnd;  // range in touches_ (enter and stay)
    };

    // Sync (PhysicsSync.cpp).
    void Flush(bool stepping, float dt);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void RebuildBody(Rigidbody& b);
    void RebuildShape(Collider& c);
    void PlaceOwn(Collider& c);
    void UpdateOwnFlags(Collider& c);
    void ApplyBodyFields(Rigidbody& b, float dt, bool force);
    void ApplyForces(Rigidbody& b);
    void WriteBack();
    uint32_t MaskOf(uint32_t layerBits) const;
    void RefreshAllFilters();
    // Joints (PhysicsJoints.cpp).
    void BuildJoints();
    void ProjectHinges();
    void DropJoint(Joint& j);
    void DropJointsOf(const Rigidbody& b);
    // Sweeps of continuous bodies (PhysicsSweep.cpp).
    void RecordSweepStarts();
    void RecordJoin(Collider& c);
    void GatherSweeps(size_t manifoldTouches);
    // Contacts (PhysicsContacts.cpp).
    void GatherContacts();
    void Dispatch();
    void EndPairsOf(Collider& c);
    void Send(const Message& m);

    PhysicsSettings settings_;
    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<Collider*> pendingAttach_;
    uint32_t nextSeq_ = 1;
    bool filtersDirty_ = false;
    float lastDt_ = 0.02f;
    // Contact state.
    std::vector<Pair> pairs_;       // sorted by key: the pairs touching after the last step
    std::vector<uint32_t> byHigh_;  // indices into pairs_ sorted by the higher seq (built on demand)
    bool byHighValid_ = false;
    std::vector<Touch> touches_;
    std::vector<PointRec> points_;
    std::vector<Message> messages_;
    std::vector<Pair> nextPairs_;
    bool dispatching_ = false;
    std::vector<std::unique_ptr<Collision>> scratch_;
    size_t sendDepth_ = 0;
};

}  // namespace eng
