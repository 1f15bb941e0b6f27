#pragma once
// The band's visible object: scrolls its texture, and tells where the band lies. Pieces broken from
// the sources ride it from BandStart to BandEnd at bandSpeed.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace eng {
class MeshRenderer;
class Material;
}  // namespace eng
class RoadGenerator;
class BandGenerator;

class Band : public eng::Component {
public:
    static Band* Instance();

    float BandStart() const;
    float BandEnd() const;
    eng::Vec3 BandPosition() const;
    float BandSpeed() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Handle<eng::MeshRenderer> rndr;
    eng::Handle<eng::Material> mat;
    // The scrolled texture offset of mat, as the dump shows it.
    eng::Vec2 textureOffset{};
    eng::Handle<RoadGenerator> roadGenerator;
    eng::Handle<BandGenerator> bandGenerator;
};
