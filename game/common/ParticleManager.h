#pragma once
// Plays pooled particle effects of a few fixed kinds (hammer hits, breakage giblets) at a world
// position. The copies are made once, on the first tick, and reused in turn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace eng {
class ParticleSystem;
class Transform;
}  // namespace eng

class ParticleManager : public eng::Component {
public:
    enum class ParticleType : std::int32_t {
        HammerThrow = 0,
        HammerHit = 1,
        GibletTree = 2,
        GibletStone = 3,
        GibletGlass = 4,
        GibletMetal = 5,
        GibletBrick = 6,
    };

    struct ParticleClass {
        std::string name;
        ParticleType particleType = ParticleType::HammerThrow;
        eng::AssetRef<eng::Template> particle;  // the effect copied into the pool
        int poolCount = 0;
        std::vector<eng::Handle<eng::ParticleSystem>> particles;
        int i = 0;
    };

    static ParticleManager* scr();

    std::vector<ParticleClass> particleClasses;

    void OnValidate() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The parent, when given, keeps the effect's world position.
    void PlayParticle(ParticleType particleType, eng::Vec3 worldPosition, eng::Transform* parent = nullptr);
    void PlayParticle(ParticleType particleType, eng::Vec3 worldPosition, eng::Quat worldRotation,
                      eng::Transform* parent = nullptr);

    // The giblet of a source's material (tree, stone, glass, metal, brick by number); any
    // other number gives the tree's.
    static ParticleType GibletOf(int pieceType);

private:
    eng::ParticleSystem* Next(ParticleType particleType);
    void Play(eng::ParticleSystem& effect, eng::Transform* parent);
};
