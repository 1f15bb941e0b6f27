#pragma once
// A tower of identical objects standing for a source's volume. The source reports the fraction
// that is gone; the tower breaks that many objects from the bottom and shows the next one cracked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

class TowerObject;

class SourceTower : public eng::Component {
public:
    std::vector<eng::Handle<TowerObject>> Objects;  // bottom first
    int towerHeight = 4;
    float towerHeightStep = 1;
    bool rotateOnEven = false;
    float rotation = 0;  // degrees about the vertical axis
    bool forceOthersOnBreak = false;
    eng::Vec3 gizmoSize{1, 1, 1};
    eng::Color gizmoColor{1, 1, 1, 0.5f};
    eng::Handle<TowerObject> objectTemplate;

    int Volume() const { return towerHeight; }

    void Start() override;

    void Break(float totalBreakPercent);
    void BreakedPiece(TowerObject* towerObject);

private:
    std::vector<eng::Vec3> CalculatePositions() const;
};
