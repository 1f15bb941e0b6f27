#pragma once
// Inside the physics module only: the Bullet objects of a world and the conversions.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Filter flags of the engine's collision objects, kept in their user index 2 (-1, Bullet's default,
// for objects the engine did not make: they may meet anything).
enum ObjectFlags : int { kFlagDynamic = 1, kFlagTrigger = 2, kFlagHasBody = 4 };

// The contact rules of the flags: triggers meet anything when one side has a body; solids only when
// one side is simulated.
inline bool FlagsMayMeet(int a, int b) {
    const int flags = a | b;
    return (flags & kFlagTrigger) ? (flags & kFlagHasBody) != 0 : (flags & kFlagDynamic) != 0;
}

// The broadphase of the world. Bullet's own tree broadphase keeps every proxy in one tree, so
// objects that can never meet (band riders on a layer that ignores itself, static props against
// static props) still find each other whenever they lie bunched, and the pair is rejected only
// afterwards. Here proxies are sorted into classes by what decides whether two of them may meet
// (filter group, mask and the engine's object flags), each class has a tree of its own, and a moved
// proxy searches only the trees of the classes it may meet.
class ClassedBroadphase final : public btBroadphaseInterface {
public:
    ClassedBroadphase();
    ~ClassedBroadphase() override;
    ClassedBroadphase(const ClassedBroadphase&) = delete;
    ClassedBroadphase& operator=(const ClassedBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    // For tests and benchmarks: how many classes (trees) there are, and how many leaf pairs the
    // searches have reported since the start (each one a pair offered to the pair cache).
    int classCount() const { return int(classes_.size()); }
    uint64_t pairsOffered() const { return offered_; }
    // How many tree levels the leaves entering the trees have been put below, summed: the walk of
    // their inserts.
    uint64_t insertDepth() const { return insertDepth_; }

    struct Proxy;
    struct BuildItem;

private:
    struct Class;
    int ClassFor(int group, int mask, int flags);
    // Offers the pairs of a proxy with every proxy of the classes its class meets.
    void Search(Proxy& proxy);
    // New proxies wait, with the box of their latest update, until the pairs are wanted or a query
    // looks into the trees; then they go in together and search.
    void Settle();
    // Puts the entering proxies into a tree together with the leaves already there, in one
    // balanced build.
    void Rebuild(btDbvt& tree, const std::vector<Proxy*>& entering);
    static constexpr int kBuildAtLeast = 128;  // below this many leaves in all, inserts are as cheap

    btOverlappingPairCache* pairs_;
    std::vector<std::unique_ptr<Class>> classes_;
    std::vector<Proxy*> pending_;  // in the order made; null where one went again before entering
    std::vector<BuildItem> build_;  // scratch of the balanced builds
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    int nextId_ = 0;
    int cleanupCursor_ = 0;
    int newPairs_ = 1;
    bool needCleanup_ = true;
    uint64_t offered_ = 0;
    uint64_t insertDepth_ = 0;
};

// A collider's Bullet side: its shape, and the collision object of its own when it is static or a
// trigger (a solid collider of a body is a part of the body's shape instead).
struct ColliderBackend {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> own;
};

// A body's Bullet side.
struct BodyBackend {
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // when the body has more than one solid, or an offset one
};

// The Bullet shape for a collider's description.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& d);

// From Bullet objects back to the scene.
struct PhysicsBackend {
    // The collider a Bullet object (with a child index for a compound body) stands for.
    static Collider* ColliderAt(const btCollisionObject* co, int childIndex);
    // The body a Bullet object belongs to, if any.
    static Rigidbody* BodyOf(const btCollisionObject* co);
    // Which contact messages (trigger 1, collision 2) the components hearing a collider handle.
    static uint8_t HearingOf(Collider& c);
};

// The key of a contact pair: lower registration number << 33 | higher << 1 | trigger.
inline uint64_t PairKey(uint32_t lo, uint32_t hi, bool trigger) {
    return (uint64_t(lo) << 33) | (uint64_t(hi) << 1) | (trigger ? 1u : 0u);
}

// What a Bullet collision object stands for; kept in its user index.
enum ObjectKind : int { kKindCollider = 1, kKindBody = 2 };

// Bullet's world, but the boxes of kinematic objects are left as the engine set them: the engine
// places those objects itself (a kinematic body when its transform moved, a trigger of a body when
// code or the body's step moved it) and hands their boxes in then, so the step need not compute
// them again for every one, moved or not. Objects Bullet moves, dynamic bodies, are updated as ever.
class EngineDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* co = m_collisionObjects[i];
            if (co->isActive() && !(co->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT))
                updateSingleAabb(co);
        }
    }
};

// Solver and world settings shared with the bare-Bullet benchmark, so the two compare like for like.
// Bullet fills its pools of contact manifolds and pair algorithms when the world is made (4096 of each
// by default, 4.4 MB touched at once); a level keeps a few hundred pairs in contact, and past the pool
// Bullet allocates one by one, so the smaller pools change nothing but the memory.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct BulletWorldParts {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    ClassedBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    EngineDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    BulletWorldParts() { world.setForceUpdateAllAabbs(false); }
};
constexpr float kLinearSleepThreshold = 0.1f;
constexpr float kAngularSleepThreshold = 0.1f;

// Which layers' pairs may meet, and the contact rules: a pair needs a body, a solid pair a dynamic body,
// and the colliders of one body never meet each other.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Surfaces: a collision object whose colliders all lack a material gets the default surface through
// Bullet's own product rule; one with a material asks for the combine rules at each new point.
void ApplySurface(btCollisionObject& co, bool hasMaterial);
bool CombineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                     const btCollisionObjectWrapper* w1, int part1, int index1);

// Whether a handler on either side of a solid pair takes collision messages, which carry points.
bool HeardAsCollision(Collider& a, Collider& b);

// Where a collider of a continuous body stood before the step: the start of its sweep.
struct SweepStart {
    Collider* collider;
    uint32_t seq;  // the collider's registration number then: a different one means it left the world
    btTransform from;
};

struct PhysicsWorld::Bullet {
    BulletWorldParts parts;
    LayerFilter filter;
    std::vector<SweepStart> sweeps;
    struct Write {
        Rigidbody* body;
        int depth;  // in the transform hierarchy
    };
    std::vector<Write> writes;                                    // bodies whose pose the step's write-back sets
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;  // one per joint, by the joint's slot
    btDiscreteDynamicsWorld& world() { return parts.world; }
};

}  // namespace eng
