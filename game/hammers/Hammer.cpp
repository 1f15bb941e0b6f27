/*
 * Moves a hammer's throwables between the pool, the hand and flight, and adds the HammerManager's
 * run values to the base stats. Init must come first, as it finds the template and fills the pool.
 * Play and Reload then put a throwable into throwedHolder, Release empties that slot and lets it
 * fly, and GetBack returns it to the pool. hammerHolders is the working pool; SyncPoolView copies
 * it to the reflected list after changes.
 */
#include "game/hammers/Hammer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/hammers/HammerHolder.h"
#include "game/hammers/HammerManager.h"
#include "game/common/SoundManager.h"

namespace {
// Takes a pointer to member so that the three stats share one lookup. With no HammerManager the
// bonus is 0 and the base stat stands alone.
float Bonus(float HammerManager::*field) {
    HammerManager* m = HammerManager::Instance();
    return m ? m->*field : 0.0f;
}
}  // namespace

float Hammer::Power() const { return basePower + Bonus(&HammerManager::power); }
float Hammer::FireRate() const { return baseFireRate + Bonus(&HammerManager::fireRate); }
float Hammer::Range() const { return baseRange + Bonus(&HammerManager::range); }
HammerHolder* Hammer::ThrowedHolder() const { return throwedHolder.get(); }

void Hammer::OnValidate() {
    const auto check = [this](const char* field, float v) {
        // NaN fails every comparison, so !(v >= 0) catches it together with negative numbers,
        // where v < 0 would not; isfinite also turns away infinity.
        if (!(v >= 0) || !std::isfinite(v))
            eng::FailContent(*this, field, "a base stat of 0 or more, not " + eng::ShownNumber(v));
    };
    check("basePower", basePower);
    check("baseFireRate", baseFireRate);
    check("baseRange", baseRange);
}

void Hammer::Init() {
    // Looked up before the pool is filled, so the template found cannot be one of this hammer's
    // own pooled copies.
    hammerHolderTemplate = GetComponentInChildren<HammerHolder>(false);
    eng::Object* magObject = eng::Engine::Current().CreateObject("Mag", &transform());
    eng::Transform& m = magObject->transform();
    m.SetLocalPosition({0, 0, 0});
    m.SetLocalRotation(eng::Quat::Identity());
    m.SetLocalScale({1, 1, 1});
    mag = &m;
    if (HammerHolder* t = hammerHolderTemplate.get())
        BaseAssets::BA::CreatePool<HammerHolder>(t, poolCount, &m, hammerHolders,
                                                 [this](HammerHolder* h) { OnCreate(h); });
    SyncPoolView();
}

// Passed as the creation callback by both Init and Play, so a throwable made during a run also
// gets its owner and its entry in holders.
void Hammer::OnCreate(HammerHolder* holder) {
    holder->Init(this);
    holders.emplace_back(holder);
}

void Hammer::Activate() {
    if (BaseAssets::BA::gameStatus == BaseAssets::GameStatus::Playing) Play();
    object().SetActive(true);
}

void Hammer::Deactivate() { object().SetActive(false); }

// Returns null when the pool is empty; Reload depends on that to leave the hand empty.
HammerHolder* Hammer::TakeFromPool() {
    if (hammerHolders.empty()) return nullptr;
    HammerHolder* h = BaseAssets::BA::GetPoolObject(hammerHolders);
    SyncPoolView();
    return h;
}

void Hammer::Play() {
    if (HammerHolder* t = hammerHolderTemplate.get()) t->object().SetActive(false);
    // Coming back to this hammer during a run: the throwable still in the hand is the one to use;
    // taking another would leave it in the hand, untracked, for the rest of the level.
    if (throwedHolder) return;
    HammerHolder* holder = nullptr;
    if (!hammerHolders.empty()) {
        holder = TakeFromPool();
    }
    // Unlike Reload, Play does not settle for an empty pool: if there is a template it asks for a
    // throwable through GetPoolObjectSafe, so coming to this hammer does not depend on an earlier
    // throw being back.
    if (!holder && hammerHolderTemplate) {
        holder = BaseAssets::BA::GetPoolObjectSafe<HammerHolder>(hammerHolderTemplate.get(), mag.get(), hammerHolders,
                                                                 [this](HammerHolder* h) { OnCreate(h); });
    }
    SyncPoolView();
    if (!holder) return;
    throwedHolder = holder;
    holder->GetReady();
}

void Hammer::Release() {
    HammerHolder* holder = throwedHolder.get();
    if (!holder) return;
    // Cleared before Fly, because GetBack ignores the throwable that is still in throwedHolder and
    // would drop a return made while the slot was set.
    throwedHolder.reset();
    holder->Fly();
    SoundManager::Play(SoundManager::SoundEffect::Throw);
}

void Hammer::Reload() {
    if (throwedHolder) return;
    // Never creates: with every throwable out, the hand stays empty until one is back.
    HammerHolder* holder = TakeFromPool();
    if (!holder) return;
    throwedHolder = holder;
    holder->GetReady();
}

bool Hammer::InPool(const HammerHolder* holder) const {
    return std::find(hammerHolders.begin(), hammerHolders.end(), holder) != hammerHolders.end();
}

void Hammer::GetBack(HammerHolder* holder) {
    // One return per flight: a second return would put the same throwable in the pool twice, and
    // two reloads would then hand out one object.
    if (!holder || InPool(holder) || throwedHolder.get() == holder) return;
    BaseAssets::BA::PutPoolObject(holder, hammerHolders);
    SyncPoolView();
}

void Hammer::SyncPoolView() { pool.assign(hammerHolders.begin(), hammerHolders.end()); }

LL_REFLECT_NAMED(Hammer, "Hammer") {
    r.Base<eng::Component>();
    r.Field("baseYear", &Hammer::baseYear);
    r.Field("basePower", &Hammer::basePower);
    r.Field("baseFireRate", &Hammer::baseFireRate);
    r.Field("baseRange", &Hammer::baseRange);
    r.Field("poolCount", &Hammer::poolCount);
    r.Field("icon", &Hammer::icon);
    // The name "hammerHolders" is bound to the handle copy, not to the member of that name, so the
    // reflected list is only current after SyncPoolView.
    r.Field("hammerHolders", &Hammer::pool);
    r.Field("hammerHolderTemplate", &Hammer::hammerHolderTemplate);
    r.Field("mag", &Hammer::mag);
    r.Field("throwedHolder", &Hammer::throwedHolder);
    r.Field("holders", &Hammer::holders);
    r.Method("Play", &Hammer::Play);
    r.Method("Release", &Hammer::Release);
    r.Method("Reload", &Hammer::Reload);
}
