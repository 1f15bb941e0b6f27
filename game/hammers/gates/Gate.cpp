/*
 * Runs a gate from setup to pickup. Strikes enter through OnHit, which passes them to the planks
 * while the gate is locked and otherwise changes value, starts the reactions and tells the
 * CheckChanges listeners. Collect pays value out once, to the HammerManager or as money through
 * the ValueManager. Update slides the gate from side to side and pauses while the reacting flag
 * shows that a reaction flight is moving the transform.
 */
#include "game/hammers/gates/Gate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/cameras/CameraShakeRig.h"
#include "game/common/CurveMover.h"
#include "game/common/ScaleAnimation.h"
#include "game/frame/BA.h"
#include "game/hammers/HammerManager.h"
#include "game/hammers/gates/IGateInfo.h"
#include "game/hammers/gates/PlankManager.h"
#include "game/values/ValueManager.h"
#include "game/common/SoundManager.h"

namespace {
constexpr int kMoneyIcons = 5;

// Holds a sum at the int limits: 2147483647 plus 5 stays 2147483647 instead of wrapping to a
// negative number.
int ClampToInt(int64_t n) {
    return int(std::clamp<int64_t>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

std::string Gate::HeaderOf(Kind s) {
    switch (s) {
        case Kind::Power:
            return "POWER";
        case Kind::FireRate:
            return "FIRE RATE";
        case Kind::Range:
            return "RANGE";
        case Kind::Year:
            return "YEAR";
        case Kind::Money:
            return "Money";
    }
    // Reached when the stored kind matches no enumerator; running off the end without a return
    // value would be undefined.
    return "";
}

std::string Gate::Header() const { return HeaderOf(kind); }

// An obstacle without a plank manager counts as open, so it can be struck and collected.
bool Gate::Locked() const {
    const PlankManager* planks = plankManager.get();
    return obstacle && planks && planks->HavePlanks();
}

void Gate::FindParts() {
    curveMover = GetComponent<CurveMover>();
    plankManager = object().GetComponentInChildren<PlankManager>(true);
}

void Gate::OnValidate() {
    // What the editor would have stored: the displays show the authored number, and the planks
    // stand exactly when the gate is an obstacle.
    for (IGateInfo* info : object().GetComponentsInChildren<IGateInfo>(true)) info->Refresh(*this);
    // The planks are shown or hidden through their object. If the manager sits on the gate's own
    // object, switching that off would hide the whole gate, so it is left alone.
    if (PlankManager* planks = object().GetComponentInChildren<PlankManager>(true))
        if (&planks->object() != &object()) planks->object().SetActive(obstacle);
}

void Gate::Start() {
    FindParts();
    // Gives listeners that have already subscribed the authored number. The parts are found first,
    // so a listener that asks Locked gets an answer based on the planks.
    CheckChanges.Invoke(*this);
}

// With addition 2 and damage 3.7 a multiplying gate gives 2 * 3 = 6, and a damage of 0.9 gives 0.
// Without multiplying, the result is 2 whatever the damage.
int Gate::StrikeChange(float damage) const {
    int64_t times = 1;
    if (multiplyValueWithDamage) {
        // Truncated towards zero; a damage beyond the integers counts as the nearest one.
        if (!std::isfinite(damage)) return 0;
        // Clamped as a double before the cast, because casting a value too large for the integer
        // type is undefined. A float could not hold 2147483647 exactly.
        const double d = std::trunc(double(damage));
        times =
            int64_t(std::clamp(d, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    }
    // Both factors lie within the int range, so the product is at most 2^62 in size and fits in 64
    // bits.
    return ClampToInt(int64_t(addition) * times);
}

void Gate::OnHit(float damage) {
    // The strike is spent on the planks: value and reactionCounter stay as they are. The handle
    // needs no test here, since Locked is true only with a live plank manager.
    if (Locked()) {
        plankManager->GetHit();
        return;
    }
    SoundManager::Play(SoundManager::SoundEffect::GateHit);
    value = ClampToInt(int64_t(value) + StrikeChange(damage));
    if (ScaleAnimation* pop = popUp.get()) pop->Run();
    reactionCounter += 1;
    // Later strikes still change the number but no longer move the gate: with maxReactionCount 3,
    // the fourth one leaves it in place.
    if (reactionCounter <= maxReactionCount) React();
    CheckChanges.Invoke(*this);
    CameraShakeRig::ShakeCurrent(CameraShakeRig::ShakeTypes::Light);
    BaseAssets::BA::PlayHaptic(BaseAssets::HapticTypes::LightImpact);
}

void Gate::OnHit(float, eng::Vec3) {}

void Gate::React() {
    CurveMover* mover = curveMover.get();
    if (!mover || hitReaction == HitReaction::None) return;
    // A strike during a reaction starts from where the gate is at that moment, so an unfinished
    // step is not completed first.
    const eng::Vec3 from = transform().position();
    const bool closer = hitReaction == HitReaction::GetCloser;
    // Closer means a smaller z: from z = 10 with step 2 the gate goes to 8, and MoveAway takes it
    // to 12.
    const eng::Vec3 to = from + eng::Vec3{0, 0, closer ? -step : step};
    // Set before the flight starts, so that a callback clearing it cannot be overwritten
    // afterwards.
    reacting = true;
    eng::Handle<Gate> self(this);
    mover->StartCurve(&transform(), from, closer ? height : 0, to, reactionSpeed, true, false, [self](eng::Object*) {
        if (Gate* g = self.get()) g->reacting = false;
    });
}

void Gate::Update() {
    if (!move || reacting || BaseAssets::BA::gameStatus != BaseAssets::BA::GameStatus::Playing) return;
    // Read anew each frame so that a reaction's shift along z is kept. The sweep sets x around 0
    // and puts y at 0.
    const float z = transform().position().z;
    leftTarget = {-distance / 2, 0, z};
    rightTarget = {distance / 2, 0, z};
    // t runs from 0 at the left end to 1 at the right, so moveSpeed is sweeps per second: 0.5
    // takes two seconds a side. With distance 6, t = 0.25 gives x = -3 + 6 * 0.25 = -1.5.
    t += (increase ? 1 : -1) * moveSpeed * eng::Time::deltaTime();
    if (t >= 1)
        increase = false;
    else if (t < 0)
        increase = true;
    // t can overshoot an end, say to 1.02, before the direction turns; the clamp keeps the gate at
    // the edge meanwhile.
    transform().SetPosition(leftTarget + (rightTarget - leftTarget) * std::clamp(t, 0.0f, 1.0f));
}

void Gate::Collect() {
    // A locked gate returns before collected is set, so it can still pay once its planks are gone.
    if (Locked() || collected) return;
    collected = true;
    // A value of 0 counts as bad here.
    SoundManager::Play(value > 0 ? SoundManager::SoundEffect::GateGood : SoundManager::SoundEffect::GateBad);
    HammerManager* hammers = HammerManager::Instance();
    switch (kind) {
        case Kind::Power:
            if (hammers) hammers->UpdateValues(0, float(value), 0, 0);
            break;
        case Kind::FireRate:
            if (hammers) hammers->UpdateValues(0, 0, float(value), 0);
            break;
        case Kind::Range:
            if (hammers) hammers->UpdateValues(0, 0, 0, float(value));
            break;
        case Kind::Year:
            if (hammers) hammers->UpdateValues(value, 0, 0, 0);
            break;
        case Kind::Money:
            if (ValueManager* values = ValueManager::Instance())
                values->UpdateValue(Value::Type::Money, float(value), transform().position() + eng::Vec3{0, 1, 0}, true,
                                    kMoneyIcons);
            break;
    }
    if (ScaleAnimation* down = scaleDown.get()) down->Run();
}

LL_REFLECT_NAMED(Gate, "Gate") {
    r.Base<eng::Component>();
    r.Field("kind", &Gate::kind);
    r.Field("value", &Gate::value);
    r.Field("addition", &Gate::addition);
    r.Field("multiplyValueWithDamage", &Gate::multiplyValueWithDamage);
    r.Field("hitReaction", &Gate::hitReaction);
    r.Field("step", &Gate::step);
    r.Field("height", &Gate::height);
    r.Field("reactionSpeed", &Gate::reactionSpeed);
    r.Field("maxReactionCount", &Gate::maxReactionCount);
    r.Field("move", &Gate::move);
    r.Field("distance", &Gate::distance);
    r.Field("moveSpeed", &Gate::moveSpeed);
    r.Field("obstacle", &Gate::obstacle);
    r.Field("scaleDown", &Gate::scaleDown);
    r.Field("popUp", &Gate::popUp);
    r.Field("plankManager", &Gate::plankManager);
    r.Field("curveMover", &Gate::curveMover);
    r.Field("leftTarget", &Gate::leftTarget);
    r.Field("rightTarget", &Gate::rightTarget);
    r.Field("t", &Gate::t);
    r.Field("increase", &Gate::increase);
    r.Field("reactionCounter", &Gate::reactionCounter);
    r.Field("reacting", &Gate::reacting);
    r.Field("collected", &Gate::collected);
    r.Method("Collect", &Gate::Collect);
}

LL_ENUM(Gate::Kind, "Gate.Kind", Power, FireRate, Range, Year, Money)
LL_ENUM(Gate::HitReaction, "Gate.HitReaction", None, GetCloser, MoveAway)
