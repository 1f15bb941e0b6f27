// Hierarchy, transforms, finds in hierarchy order, Instantiate with reference remapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "tests/core/TestComponents.h"

using namespace eng;
using coretest::Linker;
using coretest::Recorder;

namespace {

// A small family for finds by class: a reflected base, a reflected child, an unreflected grandchild,
// and an interface beside Component.
struct Clickable {
    // This type has no Component base, so a find for it has to cross from a Component pointer to a
    // sibling base, as the dynamic_cast in ByCast does.
    virtual ~Clickable() = default;
};
struct FindBase : Component {};
struct FindChild : FindBase, Clickable {};
struct FindGrandchild : FindChild {};  // not reflected: matched by the C++ type system each time
struct FindOther : Component, Clickable {};
LL_REFLECT_NAMED(FindBase, "FindBase") { r.Base<Component>(); }
// FindBase is the one base declared here. Clickable is not, so a find for Clickable cannot be
// answered from the reflected bases alone.
LL_REFLECT_NAMED(FindChild, "FindChild") { r.Base<FindBase>(); }
LL_REFLECT_NAMED(FindOther, "FindOther") { r.Base<Component>(); }

// The reference answer for finds by class: it visits the root and its descendants, inactive ones
// too, and tries dynamic_cast on each component. Results come in walk order and, within an object,
// in component order, so comparing with it checks order as well as membership.
template <class T>
std::vector<T*> ByCast(const Object& root) {
    std::vector<T*> out;
    root.Walk(true, [&](const Object& o) {
        for (const auto& c : o.components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and no
// objects left from another.
struct Objects : ::testing::Test {
    Objects() { Log::SetEcho(false); }
    Engine engine;
    Object* Make(const char* name, Object* parent = nullptr) {
        return engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    }
};

// Rotations go through sines and cosines, so components are compared within 1e-4 and not exactly.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The child's local (0,0,1) is scaled by 2 to (0,0,2), turned by 90 degrees about y to (2,0,0),
// then moved by the parent's (1,0,0) to (3,0,0). Scale comes first, then rotation, then
// translation.
TEST_F(Objects, WorldAndLocalPlacementThroughTheHierarchy) {
    Object* a = Make("a");
    Object* b = Make("b", a);
    a->transform().SetLocalPosition({1, 0, 0});
    a->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    a->transform().SetLocalScale({2, 2, 2});
    b->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(b->transform().position(), {3, 0, 0});  // forward turned to +x, doubled
    ExpectNear(b->transform().forward(), {1, 0, 0});
    // The inverse path: (1,0,4) less the parent's position is (0,0,4), turned back it is (-4,0,0),
    // and halved it is (-2,0,0).
    b->transform().SetPosition({1, 0, 4});
    ExpectNear(b->transform().localPosition(), {-2, 0, 0});
    // Moving the parent moves the cached child.
    a->transform().SetLocalPosition({0, 5, 0});
    // The child's local place is still (-2,0,0). Scaled and turned it is (0,0,4), and the parent's
    // new position adds 5 in y.
    ExpectNear(b->transform().position(), {0, 5, 4});
}

TEST_F(Objects, SetParentWithAndWithoutKeepingWorldPlacement) {
    Object* p = Make("p");
    p->transform().SetLocalPosition({10, 0, 0});
    Object* c = Make("c");
    c->transform().SetLocalPosition({1, 2, 3});
    // True keeps the world placement, so the local position is rewritten: (1,2,3) less (10,0,0) is
    // (-9,2,3).
    c->transform().SetParent(&p->transform(), true);
    ExpectNear(c->transform().position(), {1, 2, 3});
    ExpectNear(c->transform().localPosition(), {-9, 2, 3});
    // False keeps the local numbers, so (-9,2,3) now reads as the world position. Going back under
    // p in the same way adds 10 to x again.
    c->transform().SetParent(nullptr, false);
    ExpectNear(c->transform().position(), {-9, 2, 3});
    c->transform().SetParent(&p->transform(), false);
    ExpectNear(c->transform().position(), {1, 2, 3});
    // A parent cannot become its own descendant's child.
    p->transform().SetParent(&c->transform());
    // c is under p at this point, so the call would close a loop. It leaves p as a root.
    EXPECT_EQ(p->transform().parent(), nullptr);
}

// FindChild takes a path below the object it is called on and leaves out that object's own name,
// while Path and Engine::Find begin at the root's name. The lookups run after the reorder, so they
// must not depend on sibling positions.
TEST_F(Objects, SiblingOrderAndPaths) {
    Object* root = Make("Canvas");
    Object* menu = Make("Menu", root);
    Make("Play", menu);
    Object* settings = Make("Settings", menu);
    EXPECT_EQ(settings->transform().GetSiblingIndex(), 1);
    settings->transform().SetAsFirstSibling();
    EXPECT_EQ(menu->transform().GetChild(0)->object().name, "Settings");
    EXPECT_EQ(root->FindChild("Menu/Play")->Path(), "Canvas/Menu/Play");
    EXPECT_EQ(engine.Find("Canvas/Menu/Play")->name, "Play");
    EXPECT_EQ(engine.Find("Canvas/Nope"), nullptr);
}

// Labels are joined into one string, so a single comparison checks both which components were
// found and their order. The order is depth first with a parent ahead of its children: with
// inactive ones included it is "abcdfe", and without them d drops out together with f beneath it.
TEST_F(Objects, FindsFollowHierarchyOrderWithAndWithoutInactive) {
    // a(b(c), d), e  with d inactive and its child f
    Object* a = Make("a");
    Object* b = Make("b", a);
    Object* c = Make("c", b);
    Object* d = Make("d", a);
    Object* f = Make("f", d);
    Object* e = Make("e");
    for (Object* o : {a, b, c, d, f, e}) o->AddComponent<Recorder>()->label = o->name;
    d->SetActive(false);
    auto names = [](const std::vector<Recorder*>& rs) {
        std::string s;
        for (auto* r : rs) s += r->label;
        return s;
    };
    EXPECT_EQ(names(engine.FindObjectsOfType<Recorder>()), "abce");
    EXPECT_EQ(names(engine.FindObjectsOfType<Recorder>(true)), "abcdfe");
    EXPECT_EQ(names(a->GetComponentsInChildren<Recorder>()), "abc");
    EXPECT_EQ(names(a->GetComponentsInChildren<Recorder>(true)), "abcdf");
    // d itself is inactive and so is f by inheritance, which leaves nothing to return unless
    // inactive objects are asked for.
    EXPECT_EQ(d->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(d->GetComponentInChildren<Recorder>(true)->label, "d");
    // The search upward begins at the object itself, so c finds its own component before that of b
    // or a.
    EXPECT_EQ(c->GetComponentInParent<Recorder>()->label, "c");
    EXPECT_EQ(f->GetComponentInParent<Recorder>(true)->label, "f");
    EXPECT_EQ(engine.FindObjectOfType<Linker>(), nullptr);
}

TEST_F(Objects, FindsByClassMatchTheTypeSystemInOrder) {
    // Every kind of component on every object, in varying orders, twice over so that remembered
    // answers are used as well as first ones.
    Object* root = Make("root");
    root->AddComponent<FindOther>();
    root->AddComponent<FindChild>();
    for (int i = 0; i < 4; ++i) {
        Object* o = Make("o", root);
        // Odd objects get the grandchild ahead of its own base classes, and object 2 has no
        // FindChild, so neither position nor presence can be assumed from one object to the next.
        if (i % 2) o->AddComponent<FindGrandchild>();
        o->AddComponent<FindBase>();
        if (i != 2) o->AddComponent<FindChild>();
        o->AddComponent<Recorder>();
        if (i == 3) o->AddComponent<FindOther>();
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(root->GetComponentsInChildren<FindBase>(true), ByCast<FindBase>(*root));
        EXPECT_EQ(root->GetComponentsInChildren<FindChild>(true), ByCast<FindChild>(*root));
        EXPECT_EQ(root->GetComponentsInChildren<FindGrandchild>(true), ByCast<FindGrandchild>(*root));
        EXPECT_EQ(root->GetComponentsInChildren<Clickable>(true), ByCast<Clickable>(*root));
        EXPECT_EQ(root->GetComponentsInChildren<Component>(true), ByCast<Component>(*root));
        // root is the only root object here, so an engine-wide find must equal a find below it.
        EXPECT_EQ(engine.FindObjectsOfType<FindChild>(true), ByCast<FindChild>(*root));
        // Ten components are a FindBase: one on root, then two, three, one and three on the four
        // children, counting FindChild and FindGrandchild as well.
        EXPECT_EQ(root->GetComponentsInChildren<FindBase>(true).size(), 10u);
        EXPECT_EQ(root->GetComponentInChildren<FindGrandchild>(), ByCast<FindGrandchild>(*root).front());
        // Index 0 holds the transform that an object is created with, so FindOther is at 1 and
        // FindChild at 2. Both FindOther and FindChild are Clickable, and the earlier one must
        // win.
        EXPECT_EQ(root->GetComponent<Clickable>(), dynamic_cast<Clickable*>(root->components()[1].get()));
        EXPECT_EQ(root->GetComponent<FindBase>(), root->components()[2].get());
    }
}

// Components of several sizes, each filling its payload with its own mark.
template <size_t N>
struct Payload : Component {
    // Filled to the last byte, so a neighbour writing into this storage changes at least one byte
    // away from the mark.
    unsigned char bytes[N];
    unsigned char mark = 0;
    void Fill(unsigned char m) {
        mark = m;
        std::fill(std::begin(bytes), std::end(bytes), m);
    }
    bool Intact() const {
        return std::all_of(std::begin(bytes), std::end(bytes), [&](unsigned char b) { return b == mark; });
    }
};

// Three payload sizes are used, so that freed storage of one size is on offer when components of
// another are made. The 120 marks run from 1 to 120 without wrapping, which gives each component a
// value of its own.
TEST_F(Objects, StorageOfDestroyedComponentsIsReusedWithoutOverlap) {
    // Made, destroyed and made again in a mixed order of sizes: every live component keeps its own
    // bytes, whichever freed storage the later ones were given.
    std::vector<Handle<Component>> live;
    std::vector<std::function<bool()>> checks;
    unsigned char next = 1;
    auto make = [&](int kind) {
        Object* o = Make("p");
        const unsigned char m = next++;
        auto add = [&](auto* c) {
            c->Fill(m);
            Handle<Component> h(c);
            live.push_back(h);
            // The handle is tested first because c dangles once the component is destroyed. A dead
            // component counts as passing, and only live ones have their bytes read.
            checks.push_back([h, c] { return !h || c->Intact(); });
        };
        if (kind % 3 == 0) add(o->AddComponent<Payload<8>>());
        if (kind % 3 == 1) add(o->AddComponent<Payload<100>>());
        if (kind % 3 == 2) add(o->AddComponent<Payload<700>>());
    };
    for (int i = 0; i < 60; ++i) make(i * 7);
    for (size_t i = 0; i < live.size(); i += 2) engine.Destroy(&live[i]->object());
    // Destruction happens at the end of a frame, so without this step the second batch would be
    // made while the old components still held their storage.
    engine.Step(0.02f);
    // i * 5 + 1 visits the three sizes in another order than i * 7 did, so new components do not
    // simply retrace the first batch.
    for (int i = 0; i < 60; ++i) make(i * 5 + 1);
    int alive = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_TRUE(checks[i]()) << "component " << i;
        alive += bool(live[i]);
    }
    // 60 made, the 30 at even indexes destroyed, and 60 more made leaves 90.
    EXPECT_EQ(alive, 90);
}

TEST_F(Objects, TransformsKeepTheirOwnPlacementThroughManyObjectsAndReuse) {
    // Enough objects to fill several blocks of transform storage, some destroyed and their storage
    // given to new ones: each transform reads back its own placement and change flag, and a new
    // one starts at rest and changed.
    auto placeOf = [](int i) { return Vec3{float(i), float(i % 7), -float(i % 13)}; };
    auto turnOf = [](int i) { return Quat::Euler({0, float(i % 90), 0}); };
    std::vector<Object*> objects;
    for (int i = 0; i < 1200; ++i) {
        Object* o = Make("t");
        o->transform().SetLocalPosition(placeOf(i));
        o->transform().SetLocalRotation(turnOf(i));
        objects.push_back(o);
    }
    // Every third object goes, 400 of the 1200, and the same number is then created, so the freed
    // storage can be taken up again.
    for (size_t i = 0; i < objects.size(); i += 3) engine.Destroy(objects[i]);
    engine.Step(0.02f);
    std::vector<Object*> fresh;
    for (int i = 0; i < 400; ++i) fresh.push_back(Make("n"));
    for (Object* o : fresh) {
        ExpectNear(o->transform().localPosition(), Vec3{});
        ExpectNear(o->transform().position(), Vec3{});
        EXPECT_TRUE(o->transform().hasChanged);
        o->transform().hasChanged = false;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        // These were destroyed above, and their pointers must not be followed.
        if (i % 3 == 0) continue;
        const Transform& t = objects[i]->transform();
        ExpectNear(t.localPosition(), placeOf(int(i)));
        ExpectNear(t.position(), placeOf(int(i)));
        ExpectNear(t.forward(), turnOf(int(i)) * Vec3::forward);
    }
    // Clearing one flag leaves the others; a move sets it again, on the children too.
    Transform& parent = fresh[10]->transform();
    Object* child = Make("c", fresh[10]);
    child->transform().position();  // clean
    child->transform().hasChanged = false;
    // The flags of fresh[10] and fresh[11] were cleared in the loop above. Gaining a child must
    // not have set the parent's again.
    EXPECT_TRUE(!fresh[11]->transform().hasChanged && !parent.hasChanged && !child->transform().hasChanged);
    parent.SetLocalPosition({0, 2, 0});
    EXPECT_TRUE(parent.hasChanged && child->transform().hasChanged);
    EXPECT_FALSE(fresh[11]->transform().hasChanged);
    // The child's world position was already read once before the move, so a cached value that was
    // not refreshed would still say (0,0,0).
    ExpectNear(child->transform().position(), {0, 2, 0});
}

// The template holds references of both sorts. Those to objects or components inside the copied
// tree must lead to their counterparts in the copy, and those to anything outside must stay as
// they are.
TEST_F(Objects, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    Object* outside = Make("outside");
    Object* tpl = Make("tpl");
    Object* child = Make("child", tpl);
    auto* rec = child->AddComponent<Recorder>();
    rec->label = "copied";
    auto* link = tpl->AddComponent<Linker>();
    link->other = child;
    link->recorder = rec;
    link->target = &outside->transform();
    // One entry points at the template itself and one outside it, so the rule is checked inside a
    // list as well as on single handles.
    link->list = {Handle<Object>(tpl), Handle<Object>(outside)};
    link->weight = 3;
    tpl->transform().SetLocalPosition({1, 2, 3});

    Object* copy = engine.Instantiate(*tpl);
    auto* l2 = copy->GetComponent<Linker>();
    ASSERT_NE(l2, nullptr);
    Object* child2 = copy->FindChild("child");
    ASSERT_NE(child2, nullptr);
    EXPECT_NE(child2, child);
    EXPECT_EQ(l2->other.get(), child2);
    EXPECT_EQ(l2->recorder.get(), child2->GetComponent<Recorder>());
    EXPECT_EQ(child2->GetComponent<Recorder>()->label, "copied");
    EXPECT_EQ(l2->target.get(), &outside->transform());
    EXPECT_EQ(l2->list[0].get(), copy);
    EXPECT_EQ(l2->list[1].get(), outside);
    EXPECT_EQ(l2->weight, 3);
    ExpectNear(copy->transform().position(), {1, 2, 3});

    // Under a parent: local placement by default, world placement when asked.
    Object* holder = Make("holder");
    holder->transform().SetLocalPosition({10, 0, 0});
    // The template's local (1,2,3) is kept below the holder at (10,0,0), which gives (11,2,3) in
    // the world.
    ExpectNear(engine.Instantiate(*tpl, &holder->transform())->transform().position(), {11, 2, 3});
    ExpectNear(engine.Instantiate(*tpl, &holder->transform(), true)->transform().position(), {1, 2, 3});
    // This overload replaces the template's own position with the one passed in.
    ExpectNear(engine.Instantiate(*tpl, Vec3{0, 0, 9}, Quat::Identity())->transform().position(), {0, 0, 9});
}

TEST_F(Objects, InstantiateOfAnInactiveTemplateStaysInactiveAndWakesWhenActivated) {
    coretest::Journal().clear();
    Object* tpl = Make("tpl");
    tpl->AddComponent<Recorder>();
    tpl->SetActive(false);
    // Adding the component to an active object and then switching that object off wrote hooks to
    // the journal. Clearing it again leaves room for the copy's entries only.
    coretest::Journal().clear();
    Object* copy = engine.Instantiate(*tpl);
    // The copy takes over the template's own active flag, so its Awake waits for the SetActive
    // below.
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(coretest::Journal().empty());
    copy->SetActive(true);
    EXPECT_EQ(coretest::Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(Objects, DestroyAComponentLeavesItsObject) {
    Object* o = Make("o");
    Handle<Recorder> r = o->AddComponent<Recorder>();
    engine.Destroy(r.get());
    engine.Destroy(&o->transform());  // refused with an error
    engine.Step(0.016f);
    EXPECT_FALSE(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    // The one component left is the transform, which an object cannot lose on its own.
    EXPECT_EQ(o->components().size(), 1u);
}

}  // namespace
