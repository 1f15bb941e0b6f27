#pragma once
// The end of the run: lays the numbered block field on the road's end section, places the house
// this level builds, and records the progress when the house is complete.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "game/frame/HouseScenes.h"
#include "game/runner/IHouse.h"

class EndGameItem;
class BoxFormation;
class RoadObject;
class House;

// Added at run time to the end section; builds the blocks on its first tick.
class EndGamePart : public eng::Component {
public:
    eng::Handle<RoadObject> roadObject;
    eng::Handle<BoxFormation> _formation;
    std::vector<eng::Vec3> _points;

    void Start() override;

private:
    void MakeCalculations();
    void CreateBlocks();
    void InstantiateBlock(eng::Vec3 pos, int index);
};

class EndGame : public eng::Component, public IEndGameField, public BaseAssets::IHouseScenes {
public:
    static EndGame* Instance();

    eng::Handle<EndGamePart> Part;
    eng::Handle<EndGameItem> endGameItem;  // the block template
    int _width = 3;
    eng::Vec2 _density{1, 1};
    eng::Vec3 _offset{0, 0, 0};
    int _blockHealthIncrease = 1;
    std::vector<eng::AssetRef<eng::Template>> houses;      // the first pass, in order
    std::vector<eng::AssetRef<eng::Template>> loopHouses;  // once the first pass is complete
    eng::Vec3 housePosition{0, 0, 0};
    // The house placed for this level (a clone of an entry of Houses).
    eng::Handle<House> house;

    int Width() const { return _width; }
    eng::Vec2 Density() const { return _density; }
    eng::Vec3 Offset() const { return _offset; }
    int BlockHealthIncrease() const { return _blockHealthIncrease; }
    const std::vector<eng::AssetRef<eng::Template>>& Houses() const;

    // Records the completed house in the save record, then wins the level.
    void CompleteHouse();

    void OnValidate() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    eng::Vec3 EndGamePosition() const override;
    bool HouseScenes(BaseAssets::HouseSceneFacts& facts, std::string& error) const override;

private:
    void CreateEndGame();
    void PlaceHouse();
};

// The save record's house progress after a completion: both build maps cleared, the repeat
// counter reset and, during the first pass, the next house (wrapping into the loop list).
void AdvanceHouseProgress(BaseAssets::SaveData& save, int firstPassCount);
