#pragma once
// One hammer generation carried by the character: its base stats and a small pool of throwables.
// One throwable is in the hand during a run; the throw animation releases it and reloads another.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/BA.h"
#include "game/frame/Sprite.h"

class HammerHolder;

class Hammer : public eng::Component {
public:
    // A base stat below 0 cannot work (a negative range sends every throw back at once).
    void OnValidate() override;
    // Builds the "Mag" and the pool; HammerManager calls it once per level.
    void Init();
    // During a run, Play first; then show the hammer.
    void Activate();
    void Deactivate();
    // Puts a throwable in the hand (the run starts, or this hammer was chosen during the run).
    void Play();
    // Throws the throwable in the hand, if any.
    void Release();
    // Puts a pooled throwable in the hand if the hand is empty.
    void Reload();
    // A throwable is back from its flight.
    void GetBack(HammerHolder* holder);

    int ActivationYear() const { return baseYear; }
    float Power() const;
    float FireRate() const;
    float Range() const;
    const BaseAssets::SpriteRef& Icon() const { return icon; }
    HammerHolder* ThrowedHolder() const;
    int PoolSize() const { return int(hammerHolders.size()); }
    bool InPool(const HammerHolder* holder) const;

    int baseYear = 0;
    float basePower = 1;
    float baseFireRate = 1;
    float baseRange = 10;
    int poolCount = 4;
    BaseAssets::SpriteRef icon;
    BaseAssets::BA::Pool<HammerHolder> hammerHolders;
    // The pool as handles, for the dump (kept in step with hammerHolders).
    std::vector<eng::Handle<HammerHolder>> pool;
    eng::Handle<HammerHolder> hammerHolderTemplate;
    eng::Handle<eng::Transform> mag;
    eng::Handle<HammerHolder> throwedHolder;
    // Throwables this hammer created (pool, hand and flight): the dump lists them by handle.
    std::vector<eng::Handle<HammerHolder>> holders;

private:
    void OnCreate(HammerHolder* holder);
    HammerHolder* TakeFromPool();
    void SyncPoolView();
};
