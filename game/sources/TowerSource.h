#pragma once
// Stone, glass and metal (and brick) sources: their volume is the number of objects in the tower
// on the same object, and every hit tells the tower how much of it is gone.
#include "engine/core/Handle.h"
#include "game/sources/Source.h"

class SourceTower;

class TowerSource : public Source {
public:
    eng::Handle<SourceTower> sourceTower;
    float startVolume = 0;

    void Start() override;
    void OnHit(float damage) override;
    using Source::OnHit;

protected:
    void Break() override;
};

// The three kinds differ only in name, so a scene says which one it means.
class Stone final : public TowerSource {};
class Glass final : public TowerSource {};
class Metal final : public TowerSource {};
