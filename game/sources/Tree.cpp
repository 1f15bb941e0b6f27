/*
 * Turns hits on a tree into falling log slices and a shorter trunk. Volume is height times width:
 * Start sets it and prepares a pool of slices from the SourceManager's template, and OnHit drops
 * the planned slices, then derives the trunk's height from the volume left. Break hides the tree
 * and leaves the broken crown in the scene. The pool's serializer lets the waiting slices be
 * dumped and copied along with the tree.
 */
#include "game/sources/Tree.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Colliders.h"
#include "game/common/ForceScript.h"
#include "game/sources/SourceLinks.h"
#include "game/sources/SourceManager.h"
#include "game/sources/SourceMath.h"
#include "game/sources/TreePiece.h"

using BaseAssets::BA;

// The pool shows in the dump as the list of pieces still waiting; a copied tree gets copies of
// its waiting pieces. Content never lists them: the pool is made on first tick.
template <>
struct eng::Serializer<BA::Pool<TreePiece>> {
    static std::string Name() { return "list of references"; }
    static void Read(const json& j, BA::Pool<TreePiece>& v, ReadContext& cx) {
        if (!j.is_array() || !j.empty()) cx.Fail("an empty list: the pool is made when the tree starts");
        v.clear();
    }
    static json Write(const BA::Pool<TreePiece>& v, const WriteContext&) {
        json out = json::array();
        for (TreePiece* p : v) out.push_back(WriteReference(p));
        return out;
    }
    // Each pointer goes through the copy's map, so the new pool refers to the copied slices and
    // not to those of the original tree.
    static void Copy(const BA::Pool<TreePiece>& src, BA::Pool<TreePiece>& dst, const CopyContext& cx) {
        dst.clear();
        for (TreePiece* p : src) dst.push_back(static_cast<TreePiece*>(cx.Map(p)));
    }
};

// Fits the collider, trunk and crown to the authored size. The crown sits at the full height and
// scales evenly with the width; the collider's height stays 2 whatever the log's height.
void Tree::OnValidate() {
    currentVolume = logHeight * logWidth;
    currentHeight = logHeight;
    if (auto* box = GetComponent<eng::BoxCollider>()) box->size = {logWidth, 2, logWidth};
    ResizeLog();
    if (eng::Transform* crown = branches.get()) {
        crown->SetLocalPosition({0, logHeight, 0});
        crown->SetLocalScale({logWidth, logWidth, logWidth});
    }
}

void Tree::Start() {
    Source::Start();
    currentVolume = logHeight * logWidth;
    currentHeight = logHeight;
    SourceManager* manager = SourceManager::Instance();
    SourcePiece* piece = manager ? manager->GetPieceTemplate(SourcePiece::Types::Tree) : nullptr;
    // Without a manager or a matching template the handle stays empty, no pool is made, and
    // DropPiece returns early.
    treePieceTemplate = piece ? piece->GetComponent<TreePiece>() : nullptr;
    if (TreePiece* t = treePieceTemplate.get())
        BA::CreatePool<TreePiece>(t, poolCount, &transform(), pieces, [this](TreePiece* p) { InitPiece(p); });
}

void Tree::OnHit(float damage) {
    Source::OnHit(damage);
    for (const sources::SliceDrop& s : sources::PlanSlices(multiplier, damage))
        DropPiece(s.amount, s.index, s.maxIndex);
    // currentVolume is read after Source::OnHit has handled the hit. With a width of 2 and a
    // volume of 6 left, the trunk becomes 3 high; a width of 0 gives height 0 instead of a
    // division by zero.
    currentHeight = logWidth > 0 ? currentVolume / logWidth : 0;
    ResizeLog();
    if (ForceScript* f = forceScript.get()) f->ApplyForce();
}

void Tree::InitPiece(TreePiece* piece) { piece->Init(); }

void Tree::DropPiece(float amount, int index, int maxIndex) {
    TreePiece* t = treePieceTemplate.get();
    if (!t) return;  // no slice template in the scene: the tree earns nothing
    TreePiece* piece =
        BA::GetPoolObjectSafe<TreePiece>(t, &transform(), pieces, [this](TreePiece* p) { InitPiece(p); });
    piece->Drop(this, amount, index, maxIndex);
}

void Tree::ResizeLog() {
    eng::Transform* trunk = log.get();
    if (!trunk) return;
    trunk->SetLocalScale({logWidth, currentHeight, logWidth});
    // The position uses the full logHeight, not currentHeight, so the top stays under the crown
    // while the scale shrinks.
    trunk->SetLocalPosition({0, logHeight, 0});
}

void Tree::Break() {
    Source::Break();
    object().SetActive(false);
    if (eng::Object* crown = fracturedBranches.get()) {
        crown->SetActive(true);
        crown->transform().SetParent(sources::Junks(), true);  // out of the hidden tree
    }
}

LL_REFLECT_NAMED(Tree, "Tree") {
    r.Base<Source>();
    r.Field("logHeight", &Tree::logHeight);
    r.Field("logWidth", &Tree::logWidth);
    r.Field("log", &Tree::log);
    r.Field("branches", &Tree::branches);
    r.Field("forceScript", &Tree::forceScript);
    r.Field("fracturedBranches", &Tree::fracturedBranches);
    r.Field("poolCount", &Tree::poolCount);
    r.Field("treePieceTemplate", &Tree::treePieceTemplate);
    r.Field("pieces", &Tree::pieces);
    r.Field("currentHeight", &Tree::currentHeight);
}
