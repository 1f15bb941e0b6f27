// Hammer progression (run values, the hammer for the year, the displays) and the throw cycle (the
// pool, the hand, the flight, the strike and the return), on hammers built in code.
#include <vector>

#include "RunFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/common/DistanceChecker.h"
#include "game/common/IHitable.h"
#include "game/common/ObjectMover.h"
#include "game/common/ObjectRotator.h"
#include "game/common/TransformChanger.h"
#include "game/frame/Economy.h"
#include "game/frame/UpgradeManager.h"
#include "game/hammers/Hammer.h"
#include "game/hammers/HammerDisplays.h"
#include "game/hammers/HammerHolder.h"
#include "game/hammers/HammerManager.h"

using BaseAssets::BA;
using eng::Vec3;
using State = HammerHolder::State;

namespace {

class HitTarget : public eng::Component, public IHitable {
public:
    void OnHit(float damage) override { hits.push_back(damage); }
    void OnHit(float damage, Vec3) override { hits.push_back(damage); }
    std::vector<float> hits;
};

class HammersTest : public gametest::RunTest {
protected:
    // A hammer with a template throwable built like the shipped ones.
    Hammer* MakeHammer(int year, float power = 1, float range = 10, int pool = 2, float speed = 20) {
        eng::Object* h = Make("Hammer " + std::to_string(year), {0, 1, 0});
        auto* hammer = h->AddComponent<Hammer>();
        hammer->baseYear = year;
        hammer->basePower = power;
        hammer->baseRange = range;
        hammer->poolCount = pool;
        eng::Object* t = engine.CreateObject("Throwable", &h->transform());
        t->AddComponent<HammerHolder>();
        t->AddComponent<ObjectMover>()->_speed = speed;
        t->AddComponent<DistanceChecker>();
        t->AddComponent<TransformChanger>();
        t->AddComponent<ObjectRotator>()->speed = 720;
        auto* box = t->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.5f, 0.5f, 0.5f};
        box->SetEnabled(false);
        auto* body = t->AddComponent<eng::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        body->collisionDetectionMode = eng::CollisionDetectionMode::Continuous;  // as the shipped throwables
        engine.CreateObject("Model", &t->transform());
        engine.CreateObject("Trail", &t->transform())->AddComponent<eng::ParticleSystem>()->playOnAwake = false;
        return hammer;
    }
    // A manager over the hammers, created inactive so that its list is set before it wakes.
    HammerManager* MakeManager(const std::vector<Hammer*>& list, int year = 0, float yearMultiplier = 1) {
        eng::Object* o = Make("Hammers");
        o->SetActive(false);
        auto* m = o->AddComponent<HammerManager>();
        for (Hammer* h : list) m->hammers.emplace_back(h);
        m->year = year;
        m->yearMultiplier = yearMultiplier;
        o->SetActive(true);
        Step(1);
        return m;
    }
    HitTarget* MakeTarget(Vec3 at, Vec3 size = {3, 3, 0.2f}) {
        eng::Object* o = Make("Target", at);
        o->AddComponent<eng::BoxCollider>()->size = size;
        return o->AddComponent<HitTarget>();
    }
    static int Index(const HammerManager& m, const Hammer* h) {
        for (size_t i = 0; i < m.hammers.size(); ++i)
            if (m.hammers[i].get() == h) return int(i);
        return -1;
    }
};

TEST_F(HammersTest, RunValueChangesAreScaledTruncatedAndClampedAndAlwaysAnnounced) {
    struct Case {
        int year;
        float power, fireRate, range;
        int expectYear;
        float expectPower, expectRate, expectRange;
        const char* text;  // the floating year text, "" for none
    };
    // yearMultiplier 1.5: the scaled year change is truncated on its own before it is added.
    const Case cases[] = {
        {1, 0, 0, 0, 11, 2, 1, 3, "+1"},     {-1, 0, 0, 0, 9, 2, 1, 3, "-1"},      {3, 0, 0, 0, 14, 2, 1, 3, "+3"},
        {0, 0.5f, 0, 0, 10, 2.5f, 1, 3, ""}, {-20, -5, -5, -5, 0, 0, 0, 0, "-20"},
    };
    for (const Case& c : cases) {
        Hammer* h = MakeHammer(0);
        HammerManager* m = MakeManager({h}, 0, 1.5f);
        m->year = 10;
        m->power = 2;
        m->fireRate = 1;
        m->range = 3;
        m->lastYearText.clear();
        int announced = 0;
        m->OnYearChange.Add([&] { ++announced; });
        m->UpdateValues(c.year, c.power, c.fireRate, c.range);
        EXPECT_EQ(m->year, c.expectYear) << c.year;
        EXPECT_FLOAT_EQ(m->power, c.expectPower) << c.year;
        EXPECT_FLOAT_EQ(m->fireRate, c.expectRate) << c.year;
        EXPECT_FLOAT_EQ(m->range, c.expectRange) << c.year;
        EXPECT_EQ(m->lastYearText, c.text);
        EXPECT_EQ(announced, 1);
        m->object().SetActive(false);
        h->object().SetActive(false);
    }
}

TEST_F(HammersTest, TheYearPicksTheLastHammerItHasReachedAndTheFillShowsTheWayToTheNext) {
    Hammer* a = MakeHammer(0);
    Hammer* b = MakeHammer(5);
    Hammer* c = MakeHammer(10);
    HammerManager* m = MakeManager({a, b, c});
    struct Case {
        int year, current, next;
        float fill;
    };
    const Case cases[] = {{0, 0, 1, 0.0f}, {4, 0, 1, 0.8f},   {5, 1, 2, 0.0f},   {7, 1, 2, 0.4f},
                          {9, 1, 2, 0.8f}, {10, 2, -1, 1.0f}, {25, 2, -1, 1.0f}, {3, 0, 1, 0.6f}};
    for (const Case& k : cases) {
        m->UpdateValues(k.year - m->year, 0, 0, 0);
        ASSERT_EQ(m->year, k.year);
        EXPECT_EQ(Index(*m, m->CurrentHammer()), k.current) << "year " << k.year;
        EXPECT_EQ(m->NextHammer() ? Index(*m, m->NextHammer()) : -1, k.next) << "year " << k.year;
        EXPECT_FLOAT_EQ(YearFill::FillOf(*m), k.fill) << "year " << k.year;
        for (Hammer* h : {a, b, c}) EXPECT_EQ(h->object().activeSelf(), h == m->CurrentHammer()) << "year " << k.year;
    }
}

TEST_F(HammersTest, AListOutOfYearOrderPicksTheLastQualifyingEntryAndTheFillStaysInRange) {
    Hammer* late = MakeHammer(10);
    Hammer* early = MakeHammer(0);
    Hammer* mid = MakeHammer(5);
    HammerManager* m = MakeManager({late, early, mid}, 12);
    EXPECT_EQ(m->CurrentHammer(), mid);
    EXPECT_EQ(m->NextHammer(), nullptr);
    m->UpdateValues(-10, 0, 0, 0);  // year 2: only "early" qualifies; "mid" is next but lies before it
    EXPECT_EQ(m->CurrentHammer(), early);
    EXPECT_EQ(m->NextHammer(), mid);
    EXPECT_FLOAT_EQ(YearFill::FillOf(*m), 0.4f);
    // Below every activation year: the first hammer, whose next one has an earlier year.
    Hammer* x = MakeHammer(8);
    Hammer* y = MakeHammer(3);
    HammerManager* n = MakeManager({x, y}, 1);
    EXPECT_EQ(n->CurrentHammer(), x);
    const float fill = YearFill::FillOf(*n);
    EXPECT_GE(fill, 0.0f);
    EXPECT_LE(fill, 1.0f);
}

TEST_F(HammersTest, TwoHammersOfOneYearGiveAFullFillInsteadOfNoValue) {
    // Below both activation years the first hammer is used and the next has the same year.
    Hammer* a = MakeHammer(5);
    Hammer* b = MakeHammer(5);
    HammerManager* m = MakeManager({a, b}, 0);
    ASSERT_EQ(m->CurrentHammer(), a);
    ASSERT_EQ(m->NextHammer(), b);
    EXPECT_FLOAT_EQ(YearFill::FillOf(*m), 1.0f);
}

TEST_F(HammersTest, DroppingBackFromTheLastHammerReactivatesTheEarlierOneAndShowsTheIconAgain) {
    Hammer* a = MakeHammer(0);
    Hammer* b = MakeHammer(5);
    HammerManager* m = MakeManager({a, b}, 0);
    eng::Object* ui = Make("Icon");
    auto* image = ui->AddComponent<eng::Image>();
    auto* icon = ui->AddComponent<HammerIcon>();
    icon->iconType = HammerIcon::IconType::Next;
    Step(2);
    EXPECT_TRUE(image->enabled());
    m->UpdateValues(6, 0, 0, 0);
    EXPECT_EQ(m->CurrentHammer(), b);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_FALSE(image->enabled());
    m->UpdateValues(-3, 0, 0, 0);
    EXPECT_EQ(m->CurrentHammer(), a);
    EXPECT_TRUE(a->object().activeSelf());
    EXPECT_FALSE(b->object().activeSelf());
    EXPECT_TRUE(image->enabled());
}

TEST_F(HammersTest, PowerOnlyChangesChooseNoHammerAndShowNoText) {
    Hammer* a = MakeHammer(0);
    Hammer* b = MakeHammer(5);
    HammerManager* m = MakeManager({a, b}, 0);
    // Behind the manager's back the year passes b's: only a year change chooses again.
    m->year = 7;
    m->lastYearText.clear();
    m->UpdateValues(0, 0.5f, 0, 0);
    EXPECT_EQ(m->CurrentHammer(), a);
    EXPECT_EQ(m->lastYearText, "");
    EXPECT_FLOAT_EQ(a->Power(), 1.5f);
}

// An economy with no money: the upgrade buttons need one to price themselves.
class NoMoney : public BaseAssets::Economy {
public:
    float GetCurrent(Value::Type) const override { return 0; }
    void UpdateValue(Value::Type, float) override {}
    void WriteLiveValues() override {}
    BaseAssets::CallbackList<>& Changed() override { return changed; }
    BaseAssets::CallbackList<> changed;
};

TEST_F(HammersTest, TheRunValuesStartFromTheUpgradesAndKeepTheirOwnValueWhereNoneIsBought) {
    NoMoney economy;
    BaseAssets::Economy::Set(&economy);
    gametest::WriteFile(gametest::TestRoot() / "assets/UI/RunTestUpgradeButton.json",
                        R"({"template": {"name": "Upgrade", "components": [{"type": "UpgradeButton"}]}})");
    // Year and power only.
    gametest::WriteFile(gametest::TestRoot() / "assets/UpgradeSettings.json",
                        R"({"type": "UpgradeSettings", "fields": {"upgrades": [
        {"saveName": "Year", "header": "YEAR", "maxLevel": 10, "startValue": 1980, "valueIncrement": 5,
         "valueIncrementCurve": [[0, 1], [1, 1]], "startCost": 10, "costIncrement": 1, "costIncrementCurve": [[0, 1], [1, 1]]},
        {"saveName": "Power", "header": "POWER", "maxLevel": 10, "startValue": 4, "valueIncrement": 1,
         "valueIncrementCurve": [[0, 1], [1, 1]], "startCost": 10, "costIncrement": 1, "costIncrementCurve": [[0, 1], [1, 1]]}
    ]}})");
    Build(
        R"({"name": "Upgrades", "components": [{"type": "UpgradeManager", "fields": {"buttonTemplate": "UI/RunTestUpgradeButton"}}],
              "children": [{"name": "Buttons"}]})");
    ASSERT_NE(BaseAssets::UpgradeManager::Instance(), nullptr);
    Hammer* old = MakeHammer(1950);
    Hammer* modern = MakeHammer(1980);
    eng::Object* o = Make("Hammers");
    o->SetActive(false);
    auto* m = o->AddComponent<HammerManager>();
    m->hammers = {old, modern};
    m->fireRate = 0.25f;  // authored: no upgrade of that name
    m->range = 3;
    int announced = 0;
    m->OnYearChange.Add([&] { ++announced; });
    o->SetActive(true);
    Step(1);
    EXPECT_EQ(m->year, 1980);
    EXPECT_FLOAT_EQ(m->power, 4);
    EXPECT_FLOAT_EQ(m->fireRate, 0.25f);
    EXPECT_FLOAT_EQ(m->range, 3);
    EXPECT_EQ(m->CurrentHammer(), modern);
    EXPECT_EQ(announced, 1);
    // A purchase reloads: the values are replaced, not added to.
    BaseAssets::UpgradeManager::Instance()->OnUpgrade.Invoke();
    EXPECT_FLOAT_EQ(m->power, 4);
    EXPECT_EQ(announced, 2);
    BaseAssets::Economy::Clear(&economy);
}

class ThrowTest : public HammersTest {
protected:
    void SetUp() override {
        HammersTest::SetUp();
        BA::gameStatus = BA::GameStatus::Playing;
    }
    static HammerHolder* Holder(Hammer* h) { return h->ThrowedHolder(); }
};

TEST_F(ThrowTest, AThrowFliesToItsRangeAndReturnsToThePoolAfterAQuarterSecond) {
    Hammer* h = MakeHammer(0, 1, 4, 2, 20);
    MakeManager({h});
    h->Play();
    HammerHolder* thrown = Holder(h);
    ASSERT_NE(thrown, nullptr);
    EXPECT_FALSE(h->hammerHolderTemplate->object().activeSelf());
    EXPECT_EQ(h->PoolSize(), 1);
    Step(20);  // the pop-in settles at the authored scale within a quarter second
    EXPECT_EQ(thrown->transform().localScale(), (Vec3{1, 1, 1}));
    h->Release();
    EXPECT_EQ(Holder(h), nullptr);
    EXPECT_EQ(thrown->state, State::Flying);
    EXPECT_EQ(thrown->transform().parent(), nullptr);
    EXPECT_TRUE(thrown->col->enabled());
    const float startZ = thrown->transform().position().z;
    int frames = 0;
    while (thrown->state == State::Flying && frames < 120) Step(1), ++frames;
    EXPECT_EQ(thrown->state, State::Returning);
    EXPECT_GE(thrown->transform().position().z - startZ, 4.0f);
    EXPECT_LT(thrown->transform().position().z - startZ, 4.0f + 20 * 0.02f + 1e-3f);
    EXPECT_TRUE(thrown->col->enabled());  // still on while it waits to return
    Step(14);                             // 0.233 s
    EXPECT_EQ(thrown->state, State::Returning);
    Step(2);
    EXPECT_EQ(thrown->state, State::Pooled);
    EXPECT_EQ(h->PoolSize(), 2);
    EXPECT_EQ(thrown->transform().parent(), h->mag.get());
    EXPECT_FALSE(thrown->col->enabled());
    h->Reload();
    EXPECT_NE(Holder(h), nullptr);
    EXPECT_EQ(Holder(h)->transform().localScale(), (Vec3{0, 0, 0}));  // pops in from nothing
}

TEST_F(ThrowTest, ARangeOfZeroReturnsOnTheFirstFrameOfFlight) {
    Hammer* h = MakeHammer(0, 1, 0);
    MakeManager({h});
    h->Play();
    HammerHolder* thrown = Holder(h);
    h->Release();
    Step(1);
    EXPECT_EQ(thrown->state, State::Returning);
}

TEST_F(ThrowTest, WithEveryThrowableOutTheHandStaysEmptyAndAReleaseThrowsNothing) {
    Hammer* h = MakeHammer(0, 1, 50, 1);
    MakeManager({h});
    h->Play();  // the only pooled one goes to the hand
    EXPECT_EQ(h->PoolSize(), 0);
    h->Release();
    h->Reload();
    EXPECT_EQ(Holder(h), nullptr);
    h->Release();  // nothing to throw
    EXPECT_EQ(h->holders.size(), 1u);
}

TEST_F(ThrowTest, AStrikeUsesThePowerAtContactAndCountsOncePerFlight) {
    Hammer* h = MakeHammer(0, 2, 30);
    HammerManager* m = MakeManager({h});
    HitTarget* first = MakeTarget({0, 1, 3});
    HitTarget* second = MakeTarget({0, 1, 3.2f});  // touched during the wait after the first strike
    h->Play();
    HammerHolder* thrown = Holder(h);
    h->Release();
    m->UpdateValues(0, 5, 0, 0);  // a power gate collected while the hammer flies
    Step(60);
    EXPECT_EQ(first->hits, (std::vector<float>{7}));
    EXPECT_TRUE(second->hits.empty());
    EXPECT_EQ(thrown->state, State::Pooled);
    // Returned once: the pool holds it once.
    EXPECT_EQ(h->PoolSize(), 2);
    EXPECT_EQ(std::count(h->hammerHolders.begin(), h->hammerHolders.end(), thrown), 1);
    thrown->Deactivate();  // a stray second return changes nothing
    EXPECT_EQ(h->PoolSize(), 2);
}

TEST_F(ThrowTest, AThinTargetIsStruckAtAnySpeed) {
    // From the shipped speed to one that crosses several units a step: the sweep finds the target.
    for (float speed : {26.0f, 120.0f, 400.0f}) {
        Hammer* h = MakeHammer(0, 1, 60, 2, speed);
        MakeManager({h});
        HitTarget* thin = MakeTarget({0, 1, 8}, {3, 3, 0.02f});
        h->Play();
        h->Release();
        Step(90);
        EXPECT_EQ(thin->hits.size(), 1u) << "speed " << speed;
        h->object().SetActive(false);
        thin->object().SetActive(false);
        Step(1);
    }
}

TEST_F(ThrowTest, SwitchingHammersKeepsTheHandThrowableAndFlightsReturnToTheirOwnHammer) {
    Hammer* a = MakeHammer(0, 1, 6);
    Hammer* b = MakeHammer(5, 1, 6);
    HammerManager* m = MakeManager({a, b});
    a->Play();
    HammerHolder* inHandA = Holder(a);
    a->Reload();
    a->Release();  // a's first throwable flies
    HammerHolder* flying = inHandA;
    a->Reload();
    HammerHolder* nextA = Holder(a);
    ASSERT_NE(nextA, nullptr);
    m->UpdateValues(5, 0, 0, 0);  // to b: a throwable in b's hand at once
    EXPECT_NE(Holder(b), nullptr);
    m->UpdateValues(-5, 0, 0, 0);  // back to a: the one still in its hand is used again
    EXPECT_EQ(Holder(a), nextA);
    Step(120);
    EXPECT_EQ(flying->state, State::Pooled);
    EXPECT_TRUE(a->InPool(flying));
    EXPECT_FALSE(b->InPool(flying));
    // Every throwable a made is either in its pool or in its hand, each once.
    EXPECT_EQ(a->PoolSize() + 1, int(a->holders.size()));
}

}  // namespace
