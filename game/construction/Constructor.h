#pragma once
// The root of a construction site. While the finger is held it places pieces one per frame, floor
// by floor, in the order of its resource queue and as far as the stock allows; every piece jumps
// from the hole point into its place. The placed counts per kind are its saved state.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "game/construction/ResourcePrice.h"
#include "game/construction/ResourceQueue.h"
#include "game/construction/saving/ISaveable.h"
#include "game/frame/CallbackList.h"
#include "game/saves/OrderedMap.h"

class Floor;
class ConstructResource;

class Constructor : public eng::Component, public Ardenvale::Saving::ISaveable {
public:
    using SaveData = ConstructorSaveData;
    using Counts = OrderedMap<Pellwick::ResourceType, std::int32_t>;

    static Constructor* Instance();
    // Final-stage subscribers (pieces, the camera shifter).
    static BaseAssets::CallbackList<> OnFinal;

    static constexpr float _waitMultiplierConst = 1.0f;
    static constexpr float _jumpTime = 0.5f;

    bool _isItDebugMode = false;
    eng::Handle<Floor> _roofFloor;
    std::int32_t _roofIndex = 0;
    eng::AssetRef<Pellwick::ResourceQueue> _resourceQueue;
    eng::AssetRef<Pellwick::ResourcePrice> _resourcePrice;
    float _camDelay = 3;
    bool _isThereAnyBrick = true;
    eng::Handle<eng::Object> _population;
    std::vector<eng::Handle<Floor>> _floorResourceDicts;
    Counts _placedResourceCount;
    Counts _earlierFloorGaper;
    float _waitMultiplier = _waitMultiplierConst;
    std::int32_t _totalResourceCount = 0;
    std::int32_t _startResourceCount = 0;
    std::int32_t _currentResourceCount = 0;
    bool _canWeStartBuilding = false;
    bool _areWeStartBuilding = false;
    bool _isItFinalized = false;
    eng::RoutineId _constructCoroutine;
    bool _shouldWeDeleteSave = false;
    bool _isItLoaded = false;
    // Set once the requirements are known and the saved pieces are shown (start-up step 3), so a
    // feeder can stock the site for what is still to be built.
    bool _isItRestored = false;

    float CamDelay() const { return _camDelay; }
    eng::Object* Population() const { return _population.get(); }
    std::int32_t CurrentResourceCount() const { return _currentResourceCount; }
    bool CanWeStartBuilding() const { return _canWeStartBuilding; }
    bool IsItFinalized() const { return _isItFinalized; }

    // The queue's kinds, or none without a queue.
    const std::vector<Pellwick::ResourceType>& Queue() const;
    // Pieces of the kind over the whole building, roof included.
    std::int32_t PiecesOf(Pellwick::ResourceType type) const;
    std::int32_t PlacedOf(Pellwick::ResourceType type) const;

    void ResetData();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Ardenvale::Saving::ComponentState CaptureState() override;
    void RestoreState(const Ardenvale::Saving::ComponentState& state) override;

private:
    eng::Routine StartUp();
    eng::Routine Construct();
    eng::Routine Wait(Pellwick::ResourceType resourceType);
    eng::Routine AnimateLater(eng::Handle<ConstructResource> piece);
    // Places the next piece of the kind from the list and counts it.
    void PlaceNext(Pellwick::ResourceType type, const std::vector<eng::Handle<ConstructResource>>& list, bool roof);
    void PlaceResource(ConstructResource& piece);
    void RemoveResource(Pellwick::ResourceType type, int count);
    void RestoreLoadedConstruction();
    void Debuger(const std::string& text) const;
    std::vector<Floor*> AllFloors() const;
};
