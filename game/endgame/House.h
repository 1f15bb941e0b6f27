#pragma once
// The house a level builds. It starts as a transparent preview of all its pieces; past the finish,
// while the finger is held, it places one piece at a time (each costs one unit of its material
// and pays a little money half a second later). A complete house wins, a hold with nothing to
// place loses. Progress is kept in the save record, so a lost level continues the same house.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "game/endgame/HouseNeeds.h"
#include "game/frame/CallbackList.h"
#include "game/runner/IHouse.h"
#include "game/sources/SourcePiece.h"

namespace eng {
class Animator;
class Renderer;
}  // namespace eng
class HousePieceParent;

class House : public eng::Component, public IHouse {
public:
    static House* Instance();

    float placeInterval = 0.025f;
    std::vector<eng::Handle<HousePieceParent>> pieceParents;
    BaseAssets::CallbackList<> UpdateNeedUIs;
    std::vector<int> levelArray;
    HouseNeeds totalNeeds;
    eng::AssetRef<eng::Material> transparentMaterial;
    bool _canBuild = false;
    bool allInitialized = false;
    float lastPlaceTime = 0;
    int totalPieceCount = 0;
    int placedCount = 0;
    int initializeIndex = 0;
    // Set by StartBuilding, won or lost: the house's UI shows from then on.
    bool buildingStarted = false;

    const HouseNeeds& TotalNeeds() const { return totalNeeds; }
    eng::Material* TransparentMaterial() const { return transparentMaterial.get(); }
    bool IsBuilding() const { return _canBuild; }
    // 0 to 1; in ordered building it counts the groups' placed pieces.
    float BuildPercent() const;
    // Whether this level places pieces in group order (the run director's switch).
    static bool OrderedBuild();

    void StartBuilding() override;
    // A piece entered set-up: returns its number in the house, from 1.
    int AddPiece(HousePiece* piece);
    // A piece was placed (or restored).
    void RemovePiece(HousePiece* piece);

    void OnValidate() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool TimeCheck() const;
    HousePieceParent* CheckAllGroups();
    HousePiece* CheckAllPieces();
    void Placed();
    void NeedsChanged();
};

class HousePieceParent : public eng::Component {
public:
    std::vector<eng::Handle<HousePiece>> Pieces;
    eng::Handle<HousePieceParent> Next;
    HouseNeeds LocalNeeds;
    std::vector<eng::Handle<HousePieceParent>> waitTargets;  // groups that must be complete first
    int _order = 0;
    int _index = 0;

    float PlaceCount() const { return float(_index); }
    bool Completed() const { return _index >= int(Pieces.size()); }
    HousePiece* CurrentPiece() const;
    bool Afford() const;
    bool WaitTargetCompleted() const;
    // Not complete, wait targets complete, and the current piece affordable (asked in that order).
    bool Check() const;

    void Init(int order, HousePieceParent* nextParent);
    void PlacePiece();
};

class HousePiece : public eng::Component {
public:
    static constexpr float _jumpTime = 0.5f;

    SourcePiece::Types _sourceType = SourcePiece::Types::Tree;
    eng::Handle<HousePieceParent> pieceParent;
    eng::AssetRef<eng::Material> originalMaterial;
    eng::Handle<eng::Renderer> rndr;
    int index = 0;
    eng::Handle<eng::Animator> _animator;
    bool placed = false;

    Value::Type SourceType() const;
    // A material's value kind: its number + 1, with anything unknown counted as wood.
    static Value::Type ValueTypeOf(SourcePiece::Types material);
    bool CanBePlaced() const;

    void Init();
    // Shows the piece jumping out of the hole point into its place; with consume it costs one
    // unit of its material and pays half a second later.
    void Place(bool consume);

private:
    void Animate(bool earn);
    eng::Routine AnimateLater(bool earn);
};
