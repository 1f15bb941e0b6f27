#pragma once
// A tree: each hit chops log slices off the trunk (one per unit of volume taken, plus a partial
// one) which fly to the band; the last hit leaves the broken crown behind.
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "game/frame/BA.h"
#include "game/sources/Source.h"

class ForceScript;
class TreePiece;

class Tree : public Source {
public:
    float logHeight = 5;
    float logWidth = 1;
    eng::Handle<eng::Transform> log;       // the trunk; its pivot is at its top so it shortens from below
    eng::Handle<eng::Transform> branches;  // the crown
    eng::Handle<ForceScript> forceScript;
    eng::Handle<eng::Object> fracturedBranches;
    int poolCount = 8;
    eng::Handle<TreePiece> treePieceTemplate;
    BaseAssets::BA::Pool<TreePiece> pieces;
    float currentHeight = 5;

    eng::Vec2 LogSize() const { return {logWidth, logHeight}; }
    float BaseVolume() const { return logWidth * logHeight; }

    void OnValidate() override;
    void Start() override;
    void OnHit(float damage) override;
    using Source::OnHit;

protected:
    void Break() override;

private:
    void InitPiece(TreePiece* piece);
    void DropPiece(float amount, int index, int maxIndex);
    void ResizeLog();
};
