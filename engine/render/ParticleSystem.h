#pragma once
// Particle emitters: bursts and a steady rate, start lifetime, speed, size and colour, size and
// colour over life, gravity; drawn as camera-facing quads. Simulated every frame (also headless)
// by the render world, in scaled time.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Random.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"

namespace eng {

struct ParticleBurst {
    float time = 0;  // seconds after the start of the cycle
    int count = 10;
};

struct MinMax {
    float min = 1, max = 1;
    float Sample(Random& r) const;
};

enum class ParticleSpace { Local, World };
enum class EmitShape { Sphere, Cone, Point };

struct Particle {
    Vec3 position, velocity;
    Color color;
    float size = 1, age = 0, lifetime = 1;
};

class ParticleSystem : public Component {
public:
    // Main.
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    MinMax startLifetime{1, 1};
    MinMax startSpeed{5, 5};
    MinMax startSize{0.2f, 0.2f};
    Color startColor = Color::white();
    float gravityModifier = 0;
    int maxParticles = 500;
    ParticleSpace simulationSpace = ParticleSpace::World;
    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape.
    EmitShape shape = EmitShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 0.1f;
    // Over life (curve and gradient sampled at age / lifetime; empty curve = constant 1).
    AnimationCurve sizeOverLifetime;
    Gradient colorOverLifetime;
    bool useColorOverLifetime = false;
    // Drawing.
    AssetRef<Material> material;

    // Play, Stop, Clear and Restart act on this system and, with children, on every system below
    // it that is active in the hierarchy (an effect is usually a root with child emitters).
    // Starts emitting (a stopped or finished system starts a new cycle; a playing one goes on).
    void Play(bool withChildren);
    // Stops emitting; living particles fade out on their own.
    void Stop(bool withChildren);
    // Stops emitting and removes every particle.
    void Clear(bool withChildren);
    // Clear, then Play from the start of a cycle (restarting a playing system).
    void Restart(bool withChildren);
    void Play() { Play(true); }
    void Stop() { Stop(true); }
    void Clear() { Clear(true); }
    void Restart() { Restart(true); }
    // Emits count particles at once from this system alone, playing or not (pooled one-shot effects).
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    // Playing or still showing particles; with children, any system of the effect is (a pooled
    // effect goes back to its pool once the whole effect has died out).
    bool IsAlive(bool withChildren) const;
    bool IsAlive() const { return IsAlive(true); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // Advances the simulation (called by the render world).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void PlayOne();
    void StopOne() { playing_ = false; }
    void ClearOne() { particles_.clear(); }
    void Spawn(int count);
    std::vector<Particle> particles_;
    std::vector<bool> burstDone_;
    float time_ = 0, emitCarry_ = 0;
    bool playing_ = false, startedOnce_ = false;
    Random random_{0x5eed};
};

}  // namespace eng
