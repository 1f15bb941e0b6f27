#pragma once
// Pays for building from the runs: when the site opens, the stock is filled from the materials the
// player collected (the economy's Tree, Stone, Glass, Metal, Brick; paint bought with money at its
// price), as far as the building still needs them. Nothing leaves the economy then; a placed
// piece's cost leaves it once the site's file that holds the piece is on the disk.
//
// Keeping the two files consistent across a quit at any moment: each site save carries a sequence
// number and the pieces placed since the previous save (the pending charge). Right after that file
// is written, the charge is taken from the progress record, the record is stamped with the same
// number and written. When the site opens and the record carries the number before the file's, the
// record missed the last charge (a quit between the two writes): it is charged then. A record that
// carries the file's number was charged already; pieces not yet in a site file were never charged.
#include <cstdint>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/construction/ResourcePrice.h"
#include "game/construction/saving/ISaveable.h"
#include "game/saves/OrderedMap.h"
#include "game/saves/ValueData.h"

class SiteFeeder : public eng::Component, public Ardenvale::Saving::ISaveable {
public:
    using Counts = OrderedMap<Pellwick::ResourceType, std::int32_t>;
    // Where the progress record keeps the number of the last site save it was charged for.
    static constexpr const char* ChargeKey = "SiteChargeSequence";

    eng::AssetRef<Pellwick::ResourcePrice> _resourcePrice;

    // Run-time.
    std::int32_t _sequence = 0;  // of the site file as loaded or last saved
    Counts _pendingCharge;       // that file's charge
    Counts _chargedPlaced;       // placed counts whose cost is accounted for
    std::int32_t _proposedSequence = 0;
    Counts _proposedPlaced;
    Counts _proposedCharge;
    bool _isItFed = false;

    // The economy's kind for a site kind; Paint has none (it is bought with money).
    static bool EconomyKind(Pellwick::ResourceType type, Value::Type& out);
    // Money for one unit of paint, from the price asset (0 when not priced).
    std::int32_t PaintPrice() const;
    // How many units of the kind the record can pay for now.
    int Affordable(Pellwick::ResourceType type) const;
    // Takes the cost of `pieces` of each kind out of the progress record (not below 0).
    void Charge(const Counts& pieces) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Ardenvale::Saving::ComponentState CaptureState() override;
    void RestoreState(const Ardenvale::Saving::ComponentState& state) override;

private:
    eng::Routine Feed();
    void Reconcile();
    void OnSaved();
    const void* savedToken_ = nullptr;
};
