#pragma once
// A stat or money gate on the road. Hammer strikes change its number (after its planks, if it is
// an obstacle); running through it collects the number into the hammer's run values or as money.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/common/IHitable.h"
#include "game/frame/CallbackList.h"
#include "game/runner/ICollectable.h"

class CurveMover;
class PlankManager;
class ScaleAnimation;

class Gate : public eng::Component, public IHitable, public ICollectable {
public:
    enum class Kind : std::int32_t { Power = 0, FireRate = 1, Range = 2, Year = 3, Money = 4 };
    enum class HitReaction : std::int32_t { None = 0, GetCloser = 1, MoveAway = 2 };

    // What the gate gives.
    Kind kind = Kind::Power;
    // Value.
    int value = 0;
    int addition = 1;
    bool multiplyValueWithDamage = false;
    // Reaction.
    HitReaction hitReaction = HitReaction::None;
    float step = 0;
    float height = 0;
    float reactionSpeed = 1;
    int maxReactionCount = 3;
    // Movement.
    bool move = false;
    float distance = 0;
    float moveSpeed = 0;
    // Obstacle.
    bool obstacle = false;
    eng::Handle<ScaleAnimation> scaleDown, popUp;

    // Run time.
    BaseAssets::CallbackList<Gate&> CheckChanges;  // the number may have changed
    eng::Handle<PlankManager> plankManager;
    eng::Handle<CurveMover> curveMover;
    eng::Vec3 leftTarget{}, rightTarget{};
    float t = 0;
    bool increase = false;
    int reactionCounter = 0;
    bool reacting = false;
    bool collected = false;  // a gate pays once, however many contacts the pass makes

    float Value() const { return float(value); }
    float Addition() const { return float(addition); }
    // "POWER", "FIRE RATE", "RANGE", "YEAR", "Money"; empty for any other kind of gate.
    std::string Header() const;
    static std::string HeaderOf(Kind kind);
    // Locked: an obstacle whose planks still stand.
    bool Locked() const;

    void OnValidate() override;
    void Start() override;
    void Update() override;

    void OnHit(float damage) override;
    void OnHit(float damage, eng::Vec3 hitPosition) override;
    void Collect() override;
    bool IsGate() const override { return true; }

    // The number a strike of this damage adds.
    int StrikeChange(float damage) const;

private:
    void FindParts();
    void React();
};
