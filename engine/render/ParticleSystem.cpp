/*
 * Emits, moves and retires particles on the CPU. Simulate is the per-frame step: it advances the
 * cycle clock, lets bursts and the steady rate call Spawn, then integrates and ages everything in
 * particles_. Play, Stop, Clear and Restart go through ForEach, which applies the matching ...One
 * method to this system and, on request, to those below it. OnEnable registers the system with
 * RenderWorld, which calls Simulate until OnDisable takes it out again.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/RenderWorld.h"

namespace eng {

// A fixed range returns without drawing from r, so only real ranges advance the random sequence.
float MinMax::Sample(Random& r) const { return min == max ? min : r.Range(min, max); }

// Starts the search at the children, so another system on this same object is not touched.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    // Children that are inactive are not part of the effect now; they start on their own when shown.
    for (const auto& child : object().children())
        for (ParticleSystem* p : child->GetComponentsInChildren<ParticleSystem>()) f(*p);
}

// A stopped system still counts while it has particles left. This repeats the walk of ForEach so
// that it can be const and return at the first living system.
bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (const auto& child : object().children())
        for (const ParticleSystem* p : child->GetComponentsInChildren<ParticleSystem>())
            if (p->playing_ || !p->particles_.empty()) return true;
    return false;
}

// Does nothing while playing, so the clock, the carried fraction and the burst flags survive a
// repeated Play. Particles left from an earlier cycle are kept.
void ParticleSystem::PlayOne() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    burstDone_.assign(bursts.size(), false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.StopOne(); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.ClearOne(); });
}

void ParticleSystem::Restart(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // StopOne has to come first: PlayOne returns at once on a playing system and the cycle
        // would not rewind.
        p.StopOne();
        p.ClearOne();
        p.PlayOne();
    });
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    const Transform& t = transform();
    const bool world = simulationSpace == ParticleSpace::World;
    // In world space the pose is baked in at birth, so moving the object later leaves old
    // particles behind. In local space positions stay relative to the object.
    const Quat rot = world ? t.rotation() : Quat::Identity();
    const Vec3 origin = world ? t.position() : Vec3{};
    // Particles over the cap are dropped, not queued: with 495 alive and a cap of 500, a count of
    // 10 makes 5.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Vec3 dir{0, 0, 1}, offset{};
        switch (shape) {
            case EmitShape::Sphere: {
                // Uniform direction on the sphere.
                const float z = random_.Range(-1.0f, 1.0f), a = random_.Range(0.0f, Mathf::PI * 2);
                // The max keeps rounding from handing sqrt a negative number when z is near 1 or
                // -1.
                const float r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = {r * std::cos(a), r * std::sin(a), z};
                offset = dir * shapeRadius * random_.Range(0.0f, 1.0f);
                break;
            }
            case EmitShape::Cone: {
                const float a = random_.Range(0.0f, Mathf::PI * 2);
                // The square root spreads particles evenly over the disc instead of crowding its
                // centre. At 25 degrees the tangent is about 0.466; a draw of 0.25 halves it to
                // 0.233, a tilt of about 13 degrees.
                const float spread = std::tan(shapeAngle * Mathf::Deg2Rad) * std::sqrt(random_.Range(0.0f, 1.0f));
                dir = Vec3{std::cos(a) * spread, std::sin(a) * spread, 1}.Normalized();
                const float rr = shapeRadius * std::sqrt(random_.Range(0.0f, 1.0f));
                // Reuses the angle of the direction, so particles lean outwards from where they
                // start on the base.
                offset = {std::cos(a) * rr, std::sin(a) * rr, 0};
                break;
            }
            case EmitShape::Point:
                break;
        }
        Particle p;
        p.position = origin + rot * offset;
        p.velocity = rot * dir * startSpeed.Sample(random_);
        // The floor keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(0.001f, startLifetime.Sample(random_));
        p.size = startSize.Sample(random_);
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Emission.
    if (playing_) {
        const float before = time_;
        time_ += dt;
        for (size_t i = 0; i < bursts.size(); ++i)
            if (!burstDone_[i] && bursts[i].time <= time_) {
                Spawn(bursts[i].count);
                burstDone_[i] = true;
            }
        // Counts only the part of the step inside the cycle: with duration 1, a step from 0.95 to
        // 1.05 gives 0.05.
        const float span = std::min(time_, duration) - std::min(before, duration);
        emitCarry_ += rateOverTime * std::max(0.0f, span);
        // Whole particles are emitted and the fraction is carried. At rate 10 and steps of 0.04
        // the carry runs 0.4, 0.8, 1.2; the third step emits one and keeps 0.2.
        const int n = int(emitCarry_);
        emitCarry_ -= float(n);
        Spawn(n);
        if (time_ >= duration) {
            if (loop) {
                // Keeps the overshoot so the loop does not drift: 1.05 becomes 0.05, and bursts
                // due by then fire in this same step.
                time_ -= duration;
                burstDone_.assign(bursts.size(), false);
                for (size_t i = 0; i < bursts.size(); ++i)
                    if (bursts[i].time <= time_) {
                        Spawn(bursts[i].count);
                        burstDone_[i] = true;
                    }
            } else {
                // Living particles go on moving and ageing below in later steps.
                playing_ = false;
            }
        }
    }
    // Motion and ageing.
    const Vec3 g = Vec3{0, -9.81f, 0} * gravityModifier;
    // Velocity changes before position, and particles spawned in this step also get the full dt.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
}

void ParticleSystem::Start() {
    // Each system of an effect plays on awake by its own flag.
    if (playOnAwake && !startedOnce_) PlayOne();
    // From now on OnEnable does the automatic start; until then it leaves it to this method.
    startedOnce_ = true;
}

void ParticleSystem::OnEnable() {
    RenderWorld::Add(RenderWorld::Instance().particleSystems, this);
    // Re-enabled systems that play on awake start again, as pooled effects expect.
    if (startedOnce_ && playOnAwake) Restart(false);
}

void ParticleSystem::OnDisable() {
    RenderWorld::Remove(RenderWorld::Instance().particleSystems, this);
    StopOne();
    ClearOne();
}

}  // namespace eng
