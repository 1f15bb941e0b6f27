/*
 * Builds a pool of hidden icons at Start and lends them out in rotation. StartMove goes to
 * StartOnPool directly or through a timed routine, and StartOnPool hands the flight to the next
 * mover. Update then advances the movers, which have no update of their own.
 */
#include "game/values/UIMoveManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "game/values/UIMover.h"

UIMoveManager* UIMoveManager::Instance() { return eng::StaticInstance<UIMoveManager>::Get(); }

void UIMoveManager::Awake() { eng::StaticInstance<UIMoveManager>::Set(this); }

void UIMoveManager::OnDestroy() { eng::StaticInstance<UIMoveManager>::Clear(this); }

void UIMoveManager::Start() {
    if (!prefObject) {
        eng::Log::Warning("UIMoveManager has no icon template");
        return;
    }
    for (int i = 0; i < count; ++i) {
        eng::Object* clone = eng::Instantiate(prefObject->root());
        clone->SetActive(false);
        UIMover* mover = clone->GetComponent<UIMover>();
        if (!mover) {
            eng::Log::Warning("The icon template has no UIMover");
            eng::Destroy(clone);
            // Ends the filling, since further clones of the same template would lack the mover
            // too. With an empty pool, StartOnPool reports each arrival at once.
            return;
        }
        mover->Init();
        clone->transform().SetParent(&transform(), true);
        clone->transform().SetLocalScale({1, 1, 1});
        movers.emplace_back(mover);
    }
}

void UIMoveManager::Update() {
    for (const auto& h : movers)
        if (UIMover* m = h.get()) m->Move();
}

void UIMoveManager::StartMove(eng::Vec3 start, eng::Vec3 end, float duration, float delay,
                              std::shared_ptr<eng::Sprite> icon, std::function<void()> onReached) {
    if (delay == 0)
        StartOnPool(start, end, duration, std::move(icon), std::move(onReached));
    else
        StartRoutine(DelayedStart(start, end, duration, delay, std::move(icon), std::move(onReached)));
}

// The arguments are taken by value because the routine outlives the caller's frame. The wait uses
// real time, as the flight itself does, so slowed game time does not hold it up.
eng::Routine UIMoveManager::DelayedStart(eng::Vec3 start, eng::Vec3 end, float duration, float delay,
                                         std::shared_ptr<eng::Sprite> icon, std::function<void()> onReached) {
    co_await eng::WaitRealSeconds{delay};
    StartOnPool(start, end, duration, std::move(icon), std::move(onReached));
}

void UIMoveManager::StartOnPool(eng::Vec3 start, eng::Vec3 end, float duration, std::shared_ptr<eng::Sprite> icon,
                                std::function<void()> onReached) {
    if (movers.empty()) {
        // No icons to show: the arrival still comes, at once, so no earning is lost.
        if (onReached) onReached();
        return;
    }
    // The index keeps counting up and the remainder picks the mover: with 10 movers, index 12
    // takes mover 2.
    UIMover* mover = movers[size_t(index % int(movers.size()))].get();
    if (mover) mover->StartMove(start, end, duration, std::move(icon), std::move(onReached));
    index += 1;
}

// A count of 0 or less gives an empty list, which also avoids a remainder by zero; a value of 0 or
// less gives all zeros. Splitting 10 over 4 gives 3, 3, 2, 2.
std::vector<int> UIMoveManager::SplitValue(int count, int value) {
    std::vector<int> out(size_t(count > 0 ? count : 0), 0);
    if (out.empty()) return out;
    for (int i = 0; i < value; ++i) out[size_t(i % count)] += 1;
    return out;
}

LL_REFLECT_NAMED(UIMoveManager, "UIMoveManager") {
    r.Base<eng::Component>();
    r.Field("prefObject", &UIMoveManager::prefObject);
    r.Field("count", &UIMoveManager::count);
    r.Field("movers", &UIMoveManager::movers);
    r.Field("index", &UIMoveManager::index);
}
