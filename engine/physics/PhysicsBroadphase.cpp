// The world's broadphase: one tree per class of proxies that may meet (see PhysicsBullet.h).
#include <algorithm>
#include <new>
#include <vector>

#include "engine/physics/PhysicsBullet.h"

namespace eng {

struct ClassedBroadphase::Proxy : btBroadphaseProxy {
    Proxy(const btVector3& mn, const btVector3& mx, void* user, int group, int mask)
        : btBroadphaseProxy(mn, mx, user, group, mask) {}
    btDbvtNode* leaf = nullptr;  // null while the proxy waits to enter its tree
    btDbvtVolume volume;         // the widened box it enters with
    int cls = 0;
    int pending = -1;  // its place among the waiting proxies, -1 once in its tree
};

struct ClassedBroadphase::Class {
    int group, mask, flags;
    // No filter bit (a body with no solid collider of its own): nothing can meet or find it, so its
    // proxies stay out of every tree.
    bool inert = false;
    btDbvt tree;
    std::vector<int> meets;  // the classes (this one too, when it meets itself) its proxies may pair with
};

namespace {

// Bullet's tree sends a new leaf down towards the child whose centre is nearer; leaves with exactly
// the same box (colliders stacked at one point) always take the same branch, and the tree becomes a
// list that every insert walks. Each leaf's box is widened a little, by amounts that differ from one
// proxy to the next, so that such ties break both ways. A wider box only lets a pair be considered a
// little sooner; the narrow phase decides contact.
btDbvtVolume Widened(const btVector3& mn, const btVector3& mx, int id) {
    uint32_t h = uint32_t(id) * 2654435761u;
    btVector3 lo = mn, hi = mx;
    for (int axis = 0; axis < 3; ++axis) {
        // Bounded, so that an unbounded box stays unbounded instead of turning into NaN.
        const btScalar size = std::clamp(mx[axis] - mn[axis], btScalar(0.01), btScalar(1e4));
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        lo[axis] -= size * btScalar(1e-3) * btScalar(h & 0xffff) / btScalar(0x10000);
        hi[axis] += size * btScalar(1e-3) * btScalar(h >> 16) / btScalar(0x10000);
    }
    return btDbvtVolume::FromMM(lo, hi);
}

bool ClassesMeet(int groupA, int maskA, int flagsA, int groupB, int maskB, int flagsB) {
    return (groupA & maskB) && (groupB & maskA) && FlagsMayMeet(flagsA, flagsB);
}

// Offers every leaf it is handed as a pair with one proxy.
struct PairOffer : btDbvt::ICollide {
    btOverlappingPairCache& pairs;
    btBroadphaseProxy* proxy;
    uint64_t& offered;
    int& newPairs;
    PairOffer(btOverlappingPairCache& p, btBroadphaseProxy* self, uint64_t& o, int& n)
        : pairs(p), proxy(self), offered(o), newPairs(n) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btBroadphaseProxy*>(static_cast<ClassedBroadphase::Proxy*>(leaf->data));
        if (other == proxy) return;
        // Proxies entering together: of two that meet, the later one offers the pair.
        if (static_cast<ClassedBroadphase::Proxy*>(other)->pending >
            static_cast<ClassedBroadphase::Proxy*>(proxy)->pending)
            return;
        pairs.addOverlappingPair(proxy, other);
        ++offered;
        ++newPairs;
    }
};

struct RayVisit : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit RayVisit(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<ClassedBroadphase::Proxy*>(leaf->data));
    }
};

struct AabbVisit : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit AabbVisit(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<ClassedBroadphase::Proxy*>(leaf->data));
    }
};

// Building a tree in one go from many leaves: each node splits its leaves in two halves at the
// median of their centres along the axis where the centres spread most, so the tree is balanced
// whatever the boxes (all at one point, or in a row along a road) and the build costs n log n.
// Bullet's own rebuild finishes groups of up to 128 leaves by pairing the closest two again and
// again, which costs the cube of the group for every group: more than the inserts it replaces.
}  // namespace

struct ClassedBroadphase::BuildItem {
    btVector3 centre;
    btDbvtNode* leaf;
};

namespace {

using BuildItem = ClassedBroadphase::BuildItem;

btDbvtNode* NewNode(btDbvtNode* parent) {
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = node->childs[1] = nullptr;
    return node;
}

// Takes the leaves of a tree out of it, freeing its inner nodes the way the tree frees them.
void TakeLeaves(btDbvtNode* node, std::vector<BuildItem>& out) {
    if (node->isleaf()) {
        out.push_back({node->volume.Center(), node});
        return;
    }
    TakeLeaves(node->childs[0], out);
    TakeLeaves(node->childs[1], out);
    node->~btDbvtNode();
    btAlignedFree(node);
}

btDbvtNode* BuildRange(BuildItem* items, size_t count, btDbvtNode* parent, uint64_t depth, uint64_t& depthSum) {
    if (count == 1) {
        items[0].leaf->parent = parent;
        // Only the entering leaves count towards the walk of inserts, as they would have been inserted.
        if (static_cast<ClassedBroadphase::Proxy*>(items[0].leaf->data)->pending >= 0) depthSum += depth;
        return items[0].leaf;
    }
    btVector3 lo = items[0].centre, hi = items[0].centre;
    for (size_t i = 1; i < count; ++i) {
        lo.setMin(items[i].centre);
        hi.setMax(items[i].centre);
    }
    const int axis = (hi - lo).maxAxis();
    const size_t half = count / 2;
    std::nth_element(items, items + half, items + count,
                     [axis](const BuildItem& a, const BuildItem& b) { return a.centre[axis] < b.centre[axis]; });
    btDbvtNode* node = NewNode(parent);
    node->childs[0] = BuildRange(items, half, node, depth + 1, depthSum);
    node->childs[1] = BuildRange(items + half, count - half, node, depth + 1, depthSum);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

}  // namespace

ClassedBroadphase::ClassedBroadphase()
    : pairs_(new (btAlignedAlloc(sizeof(btHashedOverlappingPairCache), 16)) btHashedOverlappingPairCache()) {}

ClassedBroadphase::~ClassedBroadphase() {
    classes_.clear();
    pairs_->~btOverlappingPairCache();
    btAlignedFree(pairs_);
}

int ClassedBroadphase::ClassFor(int group, int mask, int flags) {
    for (size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i]->group == group && classes_[i]->mask == mask && classes_[i]->flags == flags) return int(i);
    const int id = int(classes_.size());
    auto c = std::make_unique<Class>();
    c->group = group;
    c->mask = mask;
    c->flags = flags;
    c->inert = group == 0;
    for (size_t i = 0; i < classes_.size(); ++i) {
        Class& other = *classes_[i];
        if (!ClassesMeet(group, mask, flags, other.group, other.mask, other.flags)) continue;
        c->meets.push_back(int(i));
        other.meets.push_back(id);
    }
    if (ClassesMeet(group, mask, flags, group, mask, flags)) c->meets.push_back(id);
    classes_.push_back(std::move(c));
    return id;
}

void ClassedBroadphase::Search(Proxy& proxy) {
    PairOffer offer(*pairs_, &proxy, offered_, newPairs_);
    for (int k : classes_[size_t(proxy.cls)]->meets) {
        const btDbvt& tree = classes_[size_t(k)]->tree;
        if (tree.m_root) tree.collideTV(tree.m_root, proxy.leaf->volume, offer);
    }
}

btBroadphaseProxy* ClassedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                                  int group, int mask, btDispatcher*) {
    auto* proxy = new (btAlignedAlloc(sizeof(Proxy), 16)) Proxy(aabbMin, aabbMax, userPtr, group, mask);
    proxy->m_uniqueId = ++nextId_;
    // The world hands its collision objects in; their flags say which contact rules apply. The class
    // is fixed for the proxy's life: the engine re-adds an object whenever its filter changes.
    const int flags = userPtr ? static_cast<const btCollisionObject*>(userPtr)->getUserIndex2() : -1;
    proxy->cls = ClassFor(group, mask, flags);
    proxy->volume = Widened(aabbMin, aabbMax, proxy->m_uniqueId);
    proxy->pending = int(pending_.size());
    pending_.push_back(proxy);
    return proxy;
}

void ClassedBroadphase::Rebuild(btDbvt& tree, const std::vector<Proxy*>& entering) {
    build_.clear();
    build_.reserve(size_t(tree.m_leaves) + entering.size());
    if (tree.m_root) TakeLeaves(tree.m_root, build_);
    for (Proxy* p : entering) {
        p->leaf = NewNode(nullptr);
        p->leaf->volume = p->volume;
        p->leaf->data = p;
        build_.push_back({p->volume.Center(), p->leaf});
    }
    tree.m_root = BuildRange(build_.data(), build_.size(), nullptr, 0, insertDepth_);
    tree.m_leaves = int(build_.size());
    build_.clear();
}

void ClassedBroadphase::Settle() {
    if (pending_.empty()) return;
    std::erase(pending_, nullptr);
    for (size_t i = 0; i < pending_.size(); ++i) pending_[i]->pending = int(i);
    // By class, in a shuffled order: Bullet's tree sends a new leaf towards the nearer child and
    // never rebalances, so colliders made in a row along a road, entered in that order, would
    // chain the tree into a list that every later insert walks to its end.
    std::vector<std::vector<Proxy*>> entering(classes_.size());
    for (Proxy* p : pending_) entering[size_t(p->cls)].push_back(p);
    uint32_t seed = 0x9e3779b9u;
    for (size_t k = 0; k < entering.size(); ++k) {
        std::vector<Proxy*>& list = entering[k];
        if (list.empty()) continue;
        btDbvt& tree = classes_[k]->tree;
        for (size_t i = list.size(); i > 1; --i) {
            seed = seed * 1664525u + 1013904223u;
            std::swap(list[i - 1], list[size_t((uint64_t(seed >> 8) * i) >> 24)]);
        }
        if (classes_[k]->inert) continue;  // shuffled all the same, so that the other classes' orders stay
        // As many entering as there already are: one balanced build of them all with what is there
        // costs no more than the inserts, and a tree grown badly over many frames starts even.
        if (int(list.size()) >= tree.m_leaves && int(list.size()) + tree.m_leaves > kBuildAtLeast) {
            Rebuild(tree, list);
            continue;
        }
        for (Proxy* p : list) {
            p->leaf = tree.insert(p->volume, p);
            for (const btDbvtNode* n = p->leaf; n->parent; n = n->parent) ++insertDepth_;
        }
    }
    // Their pairs in the order they were made, each with the proxies before it and those already in.
    for (Proxy* p : pending_)
        if (p->leaf) Search(*p);
    for (Proxy* p : pending_) p->pending = -1;
    pending_.clear();
}

void ClassedBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(base);
    if (proxy->pending >= 0)
        pending_[size_t(proxy->pending)] = nullptr;
    else if (proxy->leaf)
        classes_[size_t(proxy->cls)]->tree.remove(proxy->leaf);
    pairs_->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    proxy->~Proxy();
    btAlignedFree(proxy);
    needCleanup_ = true;
}

void ClassedBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
    auto* proxy = static_cast<Proxy*>(base);
    // The world hands every active object's box in again at each step, moved or not.
    if (proxy->m_aabbMin == aabbMin && proxy->m_aabbMax == aabbMax) return;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    const Class& cls = *classes_[size_t(proxy->cls)];
    btDbvtVolume volume = Widened(aabbMin, aabbMax, proxy->m_uniqueId);
    if (proxy->pending >= 0) {
        // Not in its tree yet: it enters with the new box, and searches then.
        proxy->volume = volume;
        return;
    }
    if (cls.inert) {
        // No tree, but the box it would have there is kept as a leaf would keep it, so that the
        // sweep of parted pairs below runs on the same steps as if it were in one.
        if (Intersect(proxy->volume, volume)) {
            if (proxy->volume.Contain(volume)) return;
            volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        }
        proxy->volume = volume;
        needCleanup_ = true;
        return;
    }
    btDbvt& tree = classes_[size_t(proxy->cls)]->tree;
    bool moved = true;
    if (Intersect(proxy->leaf->volume, volume))
        // False while the leaf still holds it; otherwise the leaf takes it with Bullet's margin
        // around, so that a body creeping along is searched again only once it has left that.
        moved = tree.update(proxy->leaf, volume, btVector3(0, 0, 0), gDbvtMargin);
    else
        tree.update(proxy->leaf, volume);  // a jump: the leaf takes the new box as it is
    if (!moved) return;
    needCleanup_ = true;
    Search(*proxy);
}

void ClassedBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void ClassedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    Settle();
    RayVisit visit(callback);
    for (const auto& c : classes_)
        if (c->tree.m_root)
            c->tree.rayTestInternal(c->tree.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                                    callback.m_lambda_max, aabbMin, aabbMax, rayStack_, visit);
}

void ClassedBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    Settle();
    AabbVisit visit(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (const auto& c : classes_)
        if (c->tree.m_root) c->tree.collideTV(c->tree.m_root, bounds, visit);
}

void ClassedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Settle();
    for (const auto& c : classes_)
        if (c->tree.m_root) c->tree.optimizeIncremental(1);
    // Pairs are found when a proxy moves; those whose boxes have parted are dropped a share at a
    // time, at least as many as were offered since the last step.
    if (needCleanup_) {
        btBroadphasePairArray& all = pairs_->getOverlappingPairArray();
        if (all.size() > 0) {
            int n = std::min(all.size(), std::max(newPairs_, all.size() / 10));
            for (int i = 0; i < n; ++i) {
                btBroadphasePair& p = all[(cleanupCursor_ + i) % all.size()];
                auto* a = static_cast<Proxy*>(p.m_pProxy0);
                auto* b = static_cast<Proxy*>(p.m_pProxy1);
                if (!Intersect(a->leaf->volume, b->leaf->volume)) {
                    // The last pair takes this one's place: look at the same index again.
                    pairs_->removeOverlappingPair(a, b, dispatcher);
                    --n;
                    --i;
                }
            }
            cleanupCursor_ = all.size() > 0 ? (cleanupCursor_ + n) % all.size() : 0;
        }
    }
    newPairs_ = 1;
    needCleanup_ = false;
}

void ClassedBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    for (const auto& c : classes_) {
        if (!c->tree.m_root) continue;
        if (any) {
            const btDbvtVolume sofar = bounds;
            Merge(sofar, c->tree.m_root->volume, bounds);
        } else {
            bounds = c->tree.m_root->volume;
        }
        any = true;
    }
    for (const Proxy* p : pending_) {
        if (!p || classes_[size_t(p->cls)]->inert) continue;
        if (any) {
            const btDbvtVolume sofar = bounds;
            Merge(sofar, p->volume, bounds);
        } else {
            bounds = p->volume;
        }
        any = true;
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace eng
