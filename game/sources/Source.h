#pragma once
// Something on the road that hammers break for material: every hit takes volume out of it; the
// hit that empties it breaks it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "game/common/IHitable.h"
#include "game/sources/SourcePiece.h"

namespace eng {
class Collider;
}

class Source : public eng::Component, public IHitable {
public:
    SourcePiece::Types pieceType = SourcePiece::Types::Tree;
    float multiplier = 1;  // volume taken per point of hammer damage
    eng::Handle<eng::Collider> col;
    float currentVolume = 0;

    SourcePiece::Types PieceType() const { return pieceType; }

    void Start() override;
    void OnHit(float damage) override;
    // Only the giblets, where the hammer struck; no volume is taken.
    void OnHit(float damage, eng::Vec3 hitPosition) override;

protected:
    virtual void Break();

private:
    int ParticleType() const;
};
