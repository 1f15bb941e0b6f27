/*
 * Copies each entry's effect template poolCount times in Start, then answers every PlayParticle
 * call with the next copy of the requested kind. Next picks the copy, the caller places it in the
 * world, and Play activates, restarts and optionally reparents it. Each entry keeps its own turn
 * counter, so kinds do not disturb each other, and a kind without copies is skipped silently.
 */
#include "game/common/ParticleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticInstance.h"
#include "engine/render/ParticleSystem.h"

using ParticleManagerSlot = eng::StaticInstance<ParticleManager>;

ParticleManager* ParticleManager::scr() { return ParticleManagerSlot::Get(); }

void ParticleManager::OnValidate() {
    const eng::EnumDesc* names = eng::Reflection::FindEnum(typeid(ParticleType));
    for (auto& entry : particleClasses)
        if (const std::string* n = names ? names->NameOf(int64_t(entry.particleType)) : nullptr) entry.name = *n;
}

void ParticleManager::Awake() { ParticleManagerSlot::Set(this); }

void ParticleManager::OnDestroy() { ParticleManagerSlot::Clear(this); }

void ParticleManager::Start() {
    eng::Object* holder = eng::Engine::Current().CreateObject("Particles", &transform());
    for (auto& entry : particleClasses) {
        entry.particles.clear();
        entry.i = 0;
        if (!entry.particle) {
            eng::Log::Warning("ParticleManager: the " + entry.name + " entry has no effect template");
            // Only this entry stays empty; the remaining kinds still get their pools.
            continue;
        }
        for (int n = 0; n < entry.poolCount; ++n) {
            eng::Object* copy = eng::Instantiate(entry.particle->root(), &holder->transform());
            eng::ParticleSystem* effect = copy->GetComponent<eng::ParticleSystem>();
            // The effect may sit below the template's root. The pool then holds that child, and
            // later moves and reparenting act on the child's object, not on the root of the copy.
            if (!effect) effect = copy->GetComponentInChildren<eng::ParticleSystem>(true);
            if (!effect) {
                eng::Log::Warning("ParticleManager: the " + entry.name + " template has no particle system");
                break;
            }
            entry.particles.emplace_back(effect);
        }
    }
}

eng::ParticleSystem* ParticleManager::Next(ParticleType particleType) {
    for (auto& entry : particleClasses) {
        if (entry.particleType != particleType) continue;
        // Only the first entry of a kind plays; an empty one plays nothing.
        if (entry.particles.empty()) return nullptr;
        // Brings a counter outside the pool back to 0 before it is used as a subscript; i is a
        // reflected field, so its value need not come from the line below.
        if (entry.i >= int(entry.particles.size()) || entry.i < 0) entry.i = 0;
        eng::ParticleSystem* effect = entry.particles[size_t(entry.i)].get();
        // With 3 copies the counter runs 0, 1, 2, 0. It advances even if the handle turns out
        // null, so the next call tries another copy.
        entry.i = (entry.i + 1) % int(entry.particles.size());
        return effect;
    }
    return nullptr;
}

void ParticleManager::Play(eng::ParticleSystem& effect, eng::Transform* parent) {
    // A copy still playing is moved and started again from the beginning.
    effect.object().SetActive(true);
    effect.Restart();
    // Without a parent argument the copy stays under whatever parent it has from an earlier play.
    if (parent) effect.transform().SetParent(parent, true);
}

void ParticleManager::PlayParticle(ParticleType particleType, eng::Vec3 worldPosition, eng::Transform* parent) {
    eng::ParticleSystem* effect = Next(particleType);
    if (!effect) return;
    // Placed before Play, so the restart happens at the new position and SetParent has the right
    // world position to keep. The rotation is left as it was.
    effect->transform().SetPosition(worldPosition);
    Play(*effect, parent);
}

void ParticleManager::PlayParticle(ParticleType particleType, eng::Vec3 worldPosition, eng::Quat worldRotation,
                                   eng::Transform* parent) {
    eng::ParticleSystem* effect = Next(particleType);
    if (!effect) return;
    effect->transform().SetPositionAndRotation(worldPosition, worldRotation);
    Play(*effect, parent);
}

ParticleManager::ParticleType ParticleManager::GibletOf(int pieceType) {
    // Relies on the enum order: 1 + 2 gives GibletStone and 4 + 2 gives GibletBrick, while 0 or 5
    // falls back to GibletTree.
    return pieceType >= 1 && pieceType <= 4 ? ParticleType(pieceType + 2) : ParticleType::GibletTree;
}

LL_REFLECT_NAMED(ParticleManager::ParticleClass, "ParticleManager.ParticleClass") {
    r.Field("name", &ParticleManager::ParticleClass::name);
    r.Field("particleType", &ParticleManager::ParticleClass::particleType);
    r.Field("particle", &ParticleManager::ParticleClass::particle);
    r.Field("poolCount", &ParticleManager::ParticleClass::poolCount);
    // Start rebuilds particles and resets i, so values loaded for these two do not last.
    r.Field("particles", &ParticleManager::ParticleClass::particles);
    r.Field("i", &ParticleManager::ParticleClass::i);
}

LL_REFLECT_NAMED(ParticleManager, "ParticleManager") {
    r.Base<eng::Component>();
    r.Field("particleClasses", &ParticleManager::particleClasses);
}

LL_ENUM(ParticleManager::ParticleType, "ParticleManager.ParticleType", HammerThrow, HammerHit, GibletTree, GibletStone,
        GibletGlass, GibletMetal, GibletBrick)
